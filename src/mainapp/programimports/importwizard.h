#pragma once

#include "imports/wizard/vnwizzarddialog.h"

#include <QString>
#include <QStringList>

class QLabel;
class FileChoiceRow;
class ProgramImportPage;
class QListView;
class QStringListModel;

// One import of another program's file into the active case: it reads the
// file (nothing changes yet), says what it would take over and what it
// refuses, and writes on the user's word.
class ProgramImportSource
{
public:
    virtual ~ProgramImportSource() = default;

    // The file types the file page offers.
    virtual QString fileFilter() const = 0;
    // Reads the file; empty when it can be taken over, else why not (then
    // nothing is kept of it). parent: for the questions reading asks (a
    // case file's password, a choice).
    virtual QString read(const QString& path, QWidget* parent) = 0;
    // What would be taken over, a line each.
    virtual QStringList summary() const = 0;
    // Entries of the file that cannot be taken over, a line each with its
    // reason; while there are any, nothing is taken over.
    virtual QStringList refusals() const { return {}; }
    // A page between the file and the summary where the user chooses what
    // to take; null when the import takes everything.
    virtual ProgramImportPage* choicePage(QWidget* /*wizard*/) { return nullptr; }
    // Writes into the active case and marks it changed; false (the case as
    // it was) when that failed. message: what the user is told.
    virtual bool write(QString* message) = 0;
    // What write changes is one undo step: only values of the case. An
    // import that writes more (a bookkeeping's tables) cannot be undone, and
    // its summary says so before the user confirms it.
    virtual bool undoable() const { return true; }
};

// The wizard of such an import: an introduction (when there is one), the
// file, the source's choice (when it has one) and the summary, which the
// user confirms with "Jetzt importieren". Pages 21551, 21552 and 21553
// (resources/wizards/pages.json); 21554 the parts of a profit determination.
class ProgramImportWizard : public vnWizzardDialog
{
    Q_OBJECT

public:
    enum ResId { IntroPage = 21551, FilePage = 21552, SummaryPage = 21553, ProfitPartsPage = 21554 };

    ProgramImportWizard(QWidget* parent, const QString& title, const QString& intro, ProgramImportSource& source);

    ProgramImportSource& source() const { return m_source; }
    // The file read; empty before.
    QString path;
    bool readOk = false;

private:
    ProgramImportSource& m_source;
};

// Runs the wizard and, when the user confirms, writes (one undo step, when
// the source is undoable) and tells the result. 16 when data were taken
// over, else 0.
int runProgramImport(QWidget* parent, const QString& title, const QString& intro, ProgramImportSource& source);

class ProgramImportPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    using kvoOverlayWizzardPage::kvoOverlayWizzardPage;
    ProgramImportWizard* importWizard() const { return static_cast<ProgramImportWizard*>(wizard()); }
};

class ProgramImportIntroPage : public ProgramImportPage
{
    Q_OBJECT

public:
    ProgramImportIntroPage(const QString& intro, QWidget* parent = nullptr);
};

class ProgramImportFilePage : public ProgramImportPage
{
    Q_OBJECT

public:
    ProgramImportFilePage(const QString& filter, QWidget* parent = nullptr);
    bool eingabeOk() override;

private:
    FileChoiceRow* m_file;
};

class ProgramImportSummaryPage : public ProgramImportPage
{
    Q_OBJECT

public:
    explicit ProgramImportSummaryPage(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;

private:
    QLabel* m_summary;
    QStringListModel* m_refusals;
    QListView* m_refusalView;
};
