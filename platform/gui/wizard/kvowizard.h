#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QStackedWidget;
class QVBoxLayout;

namespace KVO {

class Wizard;
class WizardDialogInterface;

// The direction of a move between steps, as a step's checkInput is asked:
// forward (also the finish button of the last visible step), back, and the
// fourth button, which goes forward as well (the step decides what it skips).
enum WizardStepDirections { WizardForward = 1, WizardBackward = 2, WizardFourthButton = 4 };

// The texts of the wizard's buttons. A step changes them on entry and puts
// the wizard's texts back when it is left. The fourth button shows while its
// text is not empty; so does the close button.
struct WizardNavigationButtonTexts
{
    QString forward = QStringLiteral("Weiter");
    QString finish = QStringLiteral("Fertig");
    QString back = QStringLiteral("Zurück");
    QString fourth;
    QString close;

    bool operator==(const WizardNavigationButtonTexts& o) const
    {
        return forward == o.forward && finish == o.finish && back == o.back && fourth == o.fourth && close == o.close;
    }
};

// The data object one run of a wizard works on; the wizard's set-up makes it
// and hands it to the wizard, which keeps it (and deletes it with itself).
class WizardStepsDataInterface : public QObject
{
    Q_OBJECT

public:
    explicit WizardStepsDataInterface(const QString& name) { setObjectName(name); }
    // Back to the state before the run.
    virtual void reset() {}
};

// One step of a wizard as the step list shows it: its id, its place, its
// title and its widget, and whether it is shown (a hidden step is passed
// over by every move) and may be entered.
class WizardStep
{
public:
    WizardStep(const QString& id, int number, int group, const QString& title, WizardDialogInterface* widget,
               bool visible, bool enabled, bool completed, bool current);

    QString id() const { return m_id; }
    QString title() const { return m_title; }
    WizardDialogInterface* stepWidget() const { return m_widget; }
    // Number in the step list, from 1, counting visible steps; -1 before the
    // wizard has the list.
    int number() const { return m_number; }
    // The group the step was made with, as given: the wizard does not read it.
    int group() const { return m_group; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    bool isCompleted() const { return m_completed; }
    bool isCurrent() const { return m_current; }

private:
    friend class Wizard;
    QString m_id;
    int m_number;
    int m_group;
    QString m_title;
    WizardDialogInterface* m_widget;
    bool m_visible;
    bool m_enabled;
    bool m_completed;
    bool m_current;
};

// A wizard: its steps one after another in the work area's page of its
// navigation node (navigationBasePath), with the step list and a widget of
// the current step on the left and the buttons back, fourth, forward or
// finish and close below. It owns its steps and its data object.
//
// A move asks the current step's checkInput with the direction (false keeps
// it), then deactivateStep of the current and activateStep of the next
// visible step in that direction, shows it and calls its afterShow. Finish
// (forward on the last visible step) asks checkInput(WizardForward) and then
// leaves the step and ends the wizard with the result 1; closing it
// otherwise (close button, another page of the work area) ends it with 0.
class Wizard : public QWidget
{
    Q_OBJECT

public:
    explicit Wizard(const QString& navigationBasePath, QWidget* parent = nullptr);
    ~Wizard() override;

    QString navigationBasePath() const { return m_navigationBasePath; }
    virtual QString getHelpPath() const { return QString(); }

    // Takes the data object over (the previous one is deleted).
    void setDataPointer(WizardStepsDataInterface* data);
    WizardStepsDataInterface* DataPointer() const { return m_data; }
    void addStyleSheet(const QString& styleSheet);

    // Binds the widget, its id and its title into the step record; the
    // wizard becomes the widget's wizard.
    void prepareWizardStep(WizardDialogInterface* widget, const QString& id, const QString& title, WizardStep& step);
    // The steps in display order; the wizard takes their widgets over.
    void setSteps(const QList<WizardStep>& steps);
    // The width the column left of the steps (the step list and the left
    // side, "wizardLeftColumn") takes at most.
    void setSpacerWidths(int width);
    void setStepVisible(const QString& id, bool visible);
    // Shows or hides the step list.
    void setStepWidgetVisible(bool visible);
    // Null for an unknown id.
    WizardStep* stepById(const QString& id);
    WizardStep* currentStep();

    // Enters the first visible step (once).
    void start();
    // The moves of the buttons; each answers whether the wizard moved (or,
    // for finish, ended).
    bool showNextStep();
    bool showPreviousStep();
    bool fourthButton();
    // Ends the wizard with result 0.
    void cancel();

    // Shows the wizard as the work area's page; it ends (result 0) when the
    // work area shows another page. When it ends on screen, the area shows
    // its dialogs again. False without a work area.
    bool showInWorkArea();

    // A widget shown left of the step, below the step list; the previous
    // one is handed back to the caller, who deletes it.
    QWidget* setLeftSideWidget(QWidget* widget);
    QWidget* leftSideWidget() const { return m_leftSide; }

    WizardNavigationButtonTexts navigationButtonTexts() const { return m_texts; }
    void setNavigationButtonTexts(const WizardNavigationButtonTexts& texts);

    // 1 after finish, 0 otherwise (also while it runs).
    int result() const { return m_result; }
    bool isFinished() const { return m_finished; }

    QPushButton* forwardButton() const { return m_forward; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* fourthButtonWidget() const { return m_fourth; }
    QPushButton* closeButton() const { return m_close; }

signals:
    // The wizard ended with its result; it deletes itself afterwards.
    void finished(int result);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The left column gives way to the current step where both do not fit
    // side by side (a small screen): the step keeps its whole width, and a
    // button at the edge shows the column again on demand.
    void fitLeftColumn();
    int neighbour(int from, int step) const;
    bool move(WizardStepDirections direction, int step);
    void enter(int index);
    void end(int result);
    void updateButtons();
    void updateStepList();

    QString m_navigationBasePath;
    QPointer<WizardStepsDataInterface> m_data;
    QList<WizardStep> m_steps;
    int m_current = -1;
    WizardNavigationButtonTexts m_texts;
    int m_result = 0;
    bool m_finished = false;
    bool m_moving = false;

    QWidget* m_stepList;
    QVBoxLayout* m_stepListLayout;
    QWidget* m_leftColumn;
    QVBoxLayout* m_leftLayout;
    QWidget* m_leftSide = nullptr;
    QToolButton* m_leftToggle;
    bool m_leftWanted = false;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_fourth;
    QPushButton* m_forward;
    QPushButton* m_close;
};

} // namespace KVO
