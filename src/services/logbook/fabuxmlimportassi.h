#pragma once

#include "core/model/datenbase.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvooverlaywizzardpage.h"
#include "kvoservices/message/messagetext.h"
#include "logbook/fabuxmlimport.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QLabel;
class FileChoiceRow;
class QRadioButton;
class QStringListModel;

// The choices of the mobile logbook's import between its pages: the file
// read against the active case's logbook, and how trips already there and
// the receipts are taken.
class FabuXmlImportAssi_ : public QObject, public DatenBase
{
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("FabuXmlImportAssi_"); }
    enum ResId {
        IntroPage = 21011,
        FilePage = 21012,
        SummaryPage = 21013,
        VehiclesPage = 21014,
        DriversPage = 21015,
        ConflictsPage = 21016,
        ReceiptsPage = 21017,
    };

    // Reads the file; empty when it can be taken, else why not.
    KvoServices::MessageText setDatei(const QString& path);
    // Writes into the active case's logbook; false when nothing was written.
    // message: what the user is told.
    bool import(QString& message);

    QString datei;
    FabuXmlImport daten;
    bool ersetzen = false;
    bool mitBelegen = false;  // only the receipts page offers them
};

class FabuXmlImportAssi : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    FabuXmlImportAssi(QWidget* parent, const QString& title);
};

class FabuXmlImportPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    using kvoOverlayWizzardPage::kvoOverlayWizzardPage;
    FabuXmlImportAssi_* data() const;
};

class FabuXmlImportEinleitungPage : public FabuXmlImportPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportEinleitungPage(QWidget* parent = nullptr);
};

class FabuXmlImportDateiwahlPage : public FabuXmlImportPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportDateiwahlPage(QWidget* parent = nullptr);
    bool eingabeOk() override;

private:
    FileChoiceRow* m_file;
};

// A page that lists what the file holds of one part (vehicles, drivers,
// receipts).
class FabuXmlImportListPage : public FabuXmlImportPage
{
    Q_OBJECT

public:
    using Lines = std::function<QStringList(const FabuXmlImport&)>;
    FabuXmlImportListPage(int resId, const QString& title, Lines lines, QWidget* parent = nullptr);
    void initBeforeShow() override;

protected:
    QStringListModel* m_lines;

private:
    Lines m_linesOf;
};

class FabuXmlImportFahrzeugePage : public FabuXmlImportListPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportFahrzeugePage(QWidget* parent = nullptr);
};

class FabuXmlImportFahrerPage : public FabuXmlImportListPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportFahrerPage(QWidget* parent = nullptr);
};

class FabuXmlImportKonfliktePage : public FabuXmlImportPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportKonfliktePage(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;

private:
    QLabel* m_count;
    QRadioButton* m_skip;
    QRadioButton* m_replace;
};

class FabuXmlImportBelegePage : public FabuXmlImportListPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportBelegePage(QWidget* parent = nullptr);
    bool eingabeOk() override;

private:
    QCheckBox* m_take;
};

class FabuXmlImportZusammenfassungPage : public FabuXmlImportPage
{
    Q_OBJECT

public:
    explicit FabuXmlImportZusammenfassungPage(QWidget* parent = nullptr);
    void initBeforeShow() override;

private:
    QLabel* m_summary;
};
