#pragma once

#include "core/project/programmode.h"
#include "kvoservices/dialog/darkenwidgetraii.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// The window from which the user chooses what to open, in its first form:
// one page, "Computer", whose button "Computer durchsuchen" leads to the
// file dialog of the main window (the start-page command
// "Backstage.Modi(<mode>).OeffnenWeitere", or ".DueWeitere" for a takeover).
// The recent files, the online storage, the sample cases and the takeover
// sources join it as pages later; kind 2 (sample cases) says that there
// are none yet. The dialog never opens a case itself; it deletes itself
// when it closes and darkens the main window while it lives.
class OpenDialog : public QDialog
{
    Q_OBJECT

public:
    // Kind 0 opens a case, 1 chooses a takeover source, 2 opens a sample case.
    OpenDialog(PROGRAM_MODE mode, int kind, QWidget* parent);
    ~OpenDialog() override;

    PROGRAM_MODE mode() const { return m_mode; }
    int kind() const { return m_kind; }
    // Selects the "Computer" entry when it is not the first one.
    void selectStartPage();

public slots:
    void changePage(QListWidgetItem* item);
    // Closes the dialog and lets the main window ask for the file.
    void closeUndOeffneWeitere();

private:
    QWidget* makeComputerPage();
    QWidget* makeSampleCasePage();
    QWidget* makeFooter();
    void addPage(const QString& title, QWidget* page);

    // First: the main window stays dark exactly as long as the dialog exists.
    KvoServices::DarkenWidgetRAII m_darkened;
    PROGRAM_MODE m_mode;
    int m_kind;
    int m_computerRow = -1;
    QListWidget* m_pages;
    QStackedWidget* m_stack;
};
