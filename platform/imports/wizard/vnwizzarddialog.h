#pragma once

#include "core/text/csvreader.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvooverlaywizzardpage.h"
#include "imports/booking/hbsqifbuchung.h"

class FileChoiceRow;
class QLineEdit;
class QStringListModel;
class QLabel;

// The import library's wizard: the overlay wizard with the finish button
// "Jetzt importieren".
class vnWizzardDialog : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    vnWizzardDialog(QWidget* parent, const QString& title);
};

// A booking import's wizard: the file, what reading it gave and the
// bookings it hands back when finished. Its pages reach it by wizard().
class vnImportWizzard : public vnWizzardDialog
{
    Q_OBJECT

public:
    vnImportWizzard(QWidget* parent, int importType);

    int importType() const { return m_importType; }
    QString path;
    HbsQifBuchungListe bookings;
    QVector<TextLineError> errors;

    // Runs the wizard; the bookings appended to the list (0: cancelled or
    // nothing read).
    int run(HbsQifBuchungListe& list);

    // What the result page says of a file read without errors: the number
    // of bookings, their period and sums.
    virtual QString summary() const;
    // That text of the bookings; a reader on a worker thread makes it there
    // (setSummary), since many bookings take a while.
    static QString bookingsSummary(const HbsQifBuchungListe& bookings);
    void setSummary(const QString& text) { m_summary = text; }
    // Forgets what was read, for the next reading.
    void clearRead();

private:
    int m_importType;
    QString m_summary;
};

// The pages of the import wizards. Page ids (resources/wizards/pages.json):
// 21541 file, 21542 CSV columns, 21543 result of the bookings; 21544 to
// 21546 the same of the invoices' CSV import, 21547 the columns of the
// invoice kinds.
class ImportWizardPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    using kvoOverlayWizzardPage::kvoOverlayWizzardPage;
    vnImportWizzard* importWizard() const { return static_cast<vnImportWizzard*>(wizard()); }
};

// The file to import. read checks and reads it (false: stay on the page,
// having told the user why).
class ImportFilePage : public ImportWizardPage
{
    Q_OBJECT

public:
    using Reader = std::function<bool(vnImportWizzard& wizard, QWidget* page)>;
    ImportFilePage(const QString& filter, Reader read, QWidget* parent = nullptr, int pageId = 21541);

    bool eingabeOk() override;
    QLineEdit* fileEdit() const;

private:
    FileChoiceRow* m_file;
    Reader m_read;
};

// What was read: the lines that failed with their reasons (then nothing is
// imported and the wizard cannot finish), or the wizard's summary.
class ImportResultPage : public ImportWizardPage
{
    Q_OBJECT

public:
    explicit ImportResultPage(QWidget* parent = nullptr, int pageId = 21543);

    void initBeforeShow() override;
    bool eingabeOk() override;

private:
    QLabel* m_summary;
    QStringListModel* m_errors;
};

// The lines of the errors as the user reads them ("Zeile 3: …").
QStringList errorLines(const QVector<TextLineError>& errors);
