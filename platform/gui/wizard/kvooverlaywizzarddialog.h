#pragma once

#include <QDialog>
#include <QList>
#include <QSet>

class DatenBase;
class QLabel;
class QPushButton;
class QStackedWidget;
class kvoOverlayWizzardPage;

// A modal wizard over the darkened program: its pages one after another,
// with the buttons Zurück, the forward button, the finish button and
// Abbrechen. Forward and finish first ask the page (eingabeOk); the last
// page that is not skipped carries the finish button instead of forward.
// It runs through the user-interaction seam, so a test drives it page by
// page (handleButtonAction, back, reject) and returns its result.
class kvoOverlayWizzardDialog : public QDialog
{
    Q_OBJECT

public:
    // The wizard state of showWizzard: 4 runs it; it answers 16 when it
    // was completed with the finish button, else 0.
    static constexpr int kShowState = 4;
    static constexpr int kCompleted = 16;
    // Button actions of handleButtonAction.
    static constexpr int kForwardAction = 933;

    // finishKey: the text key of the finish button's text.
    kvoOverlayWizzardDialog(QWidget* parent, const QString& title, Qt::WindowFlags flags, int wizardSize,
                            const QString& finishKey);

    void setProgressVisible(bool visible);
    // Takes the page over; pages show in the order they were appended.
    void appendPage(kvoOverlayWizzardPage* page);
    // skip: the page with the resource id is passed over (false: shown again).
    void overjumpPage(bool skip, int resId);
    void showCancelOnLastPage(bool show) { m_cancelOnLastPage = show; }
    void noReturnFromLastPage(bool noReturn) { m_noReturnFromLastPage = noReturn; }
    // Runs initDialog, then the wizard.
    int showWizzard(int state);
    // The state a page gives the wizard: 8 while the shown page is the
    // last one, 1 otherwise (the buttons follow the skipped pages).
    void setState(int state) { m_state = state; }
    int state() const { return m_state; }

    // The forward action (kForwardAction): on to the next page, or finish
    // on the last one.
    void handleButtonAction(int action);
    void back();

    QPushButton* forwardButton() const { return m_forward; }
    QPushButton* finishButton() const { return m_finish; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The text of the text key (macros expanded).
    static void setButtonKey(QPushButton* button, const QString& key);

    kvoOverlayWizzardPage* currentPage() const;
    QList<kvoOverlayWizzardPage*> pages() const { return m_pageList; }

    // The data object the pages edit (vnDialogFactory::buildDatenBasePtr); not owned.
    DatenBase* datenBase() const { return m_data; }
    void setDatenBase(DatenBase* data) { m_data = data; }

protected:
    // Before the first page shows; the base does nothing.
    virtual void initDialog();

private:
    // Opens at least as wide as its title and a readable line of its text.
    void fitWidthToTitleAndText();
    // The index of the next page in that direction that is not skipped; -1 for none.
    int neighbour(int from, int step) const;
    void showPage(int index);
    void updateButtons();
    bool pageAccepts();
    void forward();
    void finish();

    QLabel* m_progress;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    QList<kvoOverlayWizzardPage*> m_pageList;
    QSet<int> m_skipped;
    int m_current = -1;
    int m_state = 1;
    bool m_cancelOnLastPage = false;
    bool m_noReturnFromLastPage = false;
    bool m_asking = false;
    DatenBase* m_data = nullptr;
};
