#pragma once

#include "core/model/datenbase.h"
#include "gui/widgets/vntablemodel.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvooverlaywizzardpage.h"

#include <QObject>

struct GdpduExportSelection;
class QComboBox;
class QLabel;
class vnDirSelector;
class vnTableView;

// The choices of the export wizard between its pages, on the run's
// selection (not owned).
class GDPDUWizzardData : public QObject, public DatenBase
{
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("GDPDUWizzardData"); }
    enum ResId { WizardId = 31210, Page1Id = 31212, Page2Id = 31213 };

    GDPDUWizzardData() { init(); }
    void init();

    // Ticks every table (value other than 0) or none; the new state.
    bool setAllTables(int value);
    // Counts the ticked tables.
    int Rechnung();
    // The year chosen (text): a decimal number becomes year entry 1.
    void setExportYear(const QString& year);
    // The base directory chosen: the selection's targetDir.
    void setExportDir(const QString& folder);

    GdpduExportSelection* selection = nullptr;
    // The tables in the selection's order: the name and the tick (column 1).
    vnTableModel tables{QStringLiteral("Sb")};
    bool alleTabellenAnAbwaehlen = true;
    int tableSelectCount = 1;
    int showYearSelector = 1;
    QString exportYear;
    QString exportDir;
};

class GDPDUWizzardDialog : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    enum Result { NotShown = 0, Finished = 16, NotInitialised = 256 };

    explicit GDPDUWizzardDialog(QWidget* parent);
    GDPDUWizzardData* data() const;

    // Runs the wizard for the selection of the kind with the proposed base
    // directory (updated when the wizard finishes): 16 finished, 0 not shown
    // (another wizard of the export runs) or cancelled, 256 when the
    // selection cannot be initialised (no tax year).
    static int start(QWidget* parent, GdpduExportSelection* selection, int* kind, QString& directory);
};

class GDPDUWizzardPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    using kvoOverlayWizzardPage::kvoOverlayWizzardPage;
    GDPDUWizzardData* data() const;
};

// Tables and year.
class GDPDUWizzardPage01 : public GDPDUWizzardPage
{
    Q_OBJECT

public:
    explicit GDPDUWizzardPage01(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;
    QComboBox* yearSelector() const { return m_year; }

public slots:
    // "select:1" ticks every table, "select:0" none (the word in any case).
    void slot_doLink(const QString& link) override;

private:
    vnTableView* m_table;
    QLabel* m_yearLabel;
    QComboBox* m_year;
};

// The base directory and the checks of its "GDP_Export": refused when a
// link or a file, a question before an earlier export there.
class GDPDUWizzardPage02 : public GDPDUWizzardPage
{
    Q_OBJECT

public:
    explicit GDPDUWizzardPage02(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;
    vnDirSelector* target() const { return m_target; }

private:
    vnDirSelector* m_target;
};
