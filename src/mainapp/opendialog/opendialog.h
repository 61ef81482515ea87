#pragma once

#include "core/project/programmode.h"
#include "kvoservices/dialog/darkenwidgetraii.h"

#include <QDialog>

class CloudFilePage;
class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// The window from which the user chooses what to open: a list of pages on
// the left (recent files, "Computer", the online storage, sample cases,
// takeover sources; which ones by mode, kind, edition and switches:
// OpenDialogRules::pages) and the chosen page on the right, above a footer
// with a help link and "Abbrechen". The dialog never opens a case itself:
// its pages hand the choice to the main window (a property or an option,
// then a start-page command or one of the window's slots). It deletes
// itself when it closes, darkens the main window while it lives and keeps
// its geometry in the user's profile.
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

    QListWidget* pageList() const { return m_pages; }
    QStackedWidget* pageStack() const { return m_stack; }
    QAbstractButton* helpButton() const { return m_helpButton; }
    int loginPageIndex() const { return m_loginPageIndex; }
    // Null without the online storage's entry.
    CloudFilePage* cloudFilePage() const { return m_cloudFilePage; }

public slots:
    void changePage(QListWidgetItem* item);
    void closeUndOeffneWeitere();
    void closeUndOeffneAusCloud();
    void closeUndStapel();
    void loginToCloud();
    void openHelp();

private:
    void addPages();
    void addPage(const QString& text, const QString& icon, QWidget* page);
    QWidget* makeFooter(bool secondProductLine);
    void updateHelpButton();
    // The shared end of the closing slots.
    void closeAndSend(const QString& command);
    QString geometryKey() const;

    // First: the main window stays dark exactly as long as the dialog exists.
    KvoServices::DarkenWidgetRAII m_darkened;
    PROGRAM_MODE m_mode;
    int m_kind;
    int m_loginPageIndex = -1;
    int m_computerRow = -1;
    QListWidget* m_pages;
    QStackedWidget* m_stack;
    QAbstractButton* m_helpButton = nullptr;
    CloudFilePage* m_cloudFilePage = nullptr;
};
