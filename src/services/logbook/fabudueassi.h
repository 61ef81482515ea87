#pragma once

#include "core/model/datenbase.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvooverlaywizzardpage.h"
#include "logbook/fabuuebernahme.h"

#include <QObject>

#include <memory>

class QCheckBox;
class QLabel;
class FileChoiceRow;
class QLineEdit;

// The choices of the logbook's takeover assistant between its pages: the
// new case's name, last year's logbook (read into a spare slot while the
// assistant runs) and the parts to take.
class FabuDueassiDialog_ : public QObject, public DatenBase
{
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("FabuDueassiDialog_"); }
    enum ResId { NamePage = 21001, FilePage = 21002, PartsPage = 21003, SummaryPage = 21004 };

    // value: the launcher's; name: the case name given (a case file of last
    // year proposes itself as the file to take from).
    void setStart(int value, const QString& name);
    // Reads last year's logbook; empty when it can be taken from, else why
    // not (nothing changed).
    QString setDatei(const QString& path, QWidget* parent);
    // Takes the parts into the active case's logbook, names the case and
    // tells the user what went over (withMessage); false when nothing went
    // over.
    bool uebernahme(bool withMessage);

    int wert = 0;
    QString fallname;
    QString datei;
    FabuUebernahme::Teile teile;
    std::unique_ptr<FabuUebernahme> quelle;
};

class FabuDueassiDialog : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    enum Result { Finished = 16 };
    FabuDueassiDialog(QWidget* parent, const QString& title);
};

class FabuDueassiPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    using kvoOverlayWizzardPage::kvoOverlayWizzardPage;
    FabuDueassiDialog_* data() const;
};

// The new case's name.
class FabuDueassiPage00 : public FabuDueassiPage
{
    Q_OBJECT

public:
    explicit FabuDueassiPage00(QWidget* parent = nullptr);
    bool eingabeOk() override;

private:
    QLineEdit* m_name;
};

// Last year's logbook case file.
class FabuDueassiPage01 : public FabuDueassiPage
{
    Q_OBJECT

public:
    explicit FabuDueassiPage01(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;

private:
    FileChoiceRow* m_file;
};

// What to take.
class FabuDueassiPage02 : public FabuDueassiPage
{
    Q_OBJECT

public:
    explicit FabuDueassiPage02(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;

private:
    QVector<QPair<QCheckBox*, bool FabuUebernahme::Teile::*>> m_parts;
};

// What will be taken.
class FabuDueassiPage03 : public FabuDueassiPage
{
    Q_OBJECT

public:
    explicit FabuDueassiPage03(QWidget* parent = nullptr);
    void initBeforeShow() override;

private:
    QLabel* m_summary;
};
