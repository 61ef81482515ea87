/*
 * Runs a sequence of step widgets in a stack, with a numbered step list and buttons that follow
 * the current position. Button clicks end in one move routine, which finds the target, asks the
 * current step, and then either enters the target or ends the run. The step records are the shared
 * state: each change to them is followed by rebuilding the list and the buttons. Steps have to be
 * set before the start, and a finished wizard accepts no further move, since it is about to delete
 * itself.
 */
#include "gui/wizard/kvowizard.h"

#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/wizard/wizarddialoginterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace KVO {

WizardStep::WizardStep(const QString& id, int number, int group, const QString& title, WizardDialogInterface* widget,
                       bool visible, bool enabled, bool completed, bool current)
    : m_id(id), m_number(number), m_group(group), m_title(title), m_widget(widget), m_visible(visible),
      m_enabled(enabled), m_completed(completed), m_current(current)
{
}

// The layouts are built on the widgets initialised just before them, so the declaration order in
// the class has to keep m_stepList ahead of m_stepListLayout and m_leftColumn ahead of
// m_leftLayout.
Wizard::Wizard(const QString& navigationBasePath, QWidget* parent)
    : QWidget(parent),
      m_navigationBasePath(navigationBasePath),
      m_stepList(new QWidget(this)),
      m_stepListLayout(new QVBoxLayout(m_stepList)),
      m_leftColumn(new QWidget(this)),
      m_leftLayout(new QVBoxLayout(m_leftColumn)),
      m_leftToggle(new QToolButton(this)),
      m_stack(new QStackedWidget(this)),
      m_back(new QPushButton(this)),
      m_fourth(new QPushButton(this)),
      m_forward(new QPushButton(this)),
      m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("kvoWizard"));
    m_stepList->setObjectName(QStringLiteral("wizardStepList"));
    m_leftColumn->setObjectName(QStringLiteral("wizardLeftColumn"));
    m_leftColumn->setAttribute(Qt::WA_StyledBackground);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    m_fourth->setObjectName(QStringLiteral("wizardFourth"));
    m_forward->setObjectName(QStringLiteral("wizardForward"));
    m_close->setObjectName(QStringLiteral("wizardClose"));
    m_leftToggle->setObjectName(QStringLiteral("wizardLeftToggle"));
    m_leftToggle->setAutoRaise(true);
    m_leftToggle->hide();
    m_stepListLayout->setContentsMargins(10, 10, 10, 10);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->addWidget(m_stepList);
    m_leftLayout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_back);
    buttons->addWidget(m_fourth);
    buttons->addWidget(m_forward);
    auto* right = new QVBoxLayout;
    right->addWidget(m_stack, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_leftToggle, 0, Qt::AlignTop);
    layout->addWidget(m_leftColumn);
    layout->addLayout(right, 1);

    connect(m_forward, &QPushButton::clicked, this, &Wizard::showNextStep);
    connect(m_back, &QPushButton::clicked, this, &Wizard::showPreviousStep);
    connect(m_fourth, &QPushButton::clicked, this, &Wizard::fourthButton);
    connect(m_close, &QPushButton::clicked, this, &Wizard::cancel);
    connect(m_leftToggle, &QToolButton::clicked, this, [this] {
        // isVisibleTo tells whether the column itself is hidden, even while the wizard is not on
        // screen. The wish is kept in m_leftWanted, so later resizes and step changes respect it.
        m_leftWanted = !m_leftColumn->isVisibleTo(this);
        fitLeftColumn();
    });
    updateButtons();
}

Wizard::~Wizard()
{
    // The data object need not have a parent, so it is deleted here. The QPointer is null if
    // something else deleted it earlier, and the delete then does nothing.
    delete m_data;
}

void Wizard::setDataPointer(WizardStepsDataInterface* data)
{
    // Handing in the object already held must not delete it.
    if (m_data != data)
        delete m_data;
    m_data = data;
}

void Wizard::addStyleSheet(const QString& styleSheet)
{
    setStyleSheet(this->styleSheet() + styleSheet);
}

void Wizard::prepareWizardStep(WizardDialogInterface* widget, const QString& id, const QString& title,
                               WizardStep& step)
{
    // Fills the caller's record. setSteps copies the records, so preparing one after that call
    // does not reach the wizard's own.
    step.m_widget = widget;
    step.m_id = id;
    step.m_title = title;
    if (widget)
        widget->setWizard(this);
}

void Wizard::setSteps(const QList<WizardStep>& steps)
{
    // Replaces the records, so pointers from stepById or currentStep are invalid afterwards. A
    // step without a widget is still listed, but neighbour passes over it.
    m_steps = steps;
    for (const WizardStep& step : m_steps) {
        if (step.m_widget) {
            step.m_widget->setWizard(this);
            m_stack->addWidget(step.m_widget);
        }
    }
    updateStepList();
    updateButtons();
}

void Wizard::setSpacerWidths(int width)
{
    m_leftColumn->setMaximumWidth(width);
}

void Wizard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLeftColumn();
}

void Wizard::fitLeftColumn()
{
    const QWidget* step = m_stack->currentWidget();
    if (!step)
        return;
    // Compares size hints, not actual widths, so hiding the column does not change the answer and
    // cause flicker. Example: hints of 200 and 600 make a width of 750 tight, and 800 not.
    const bool tight = width() < m_leftColumn->sizeHint().width() + step->sizeHint().width();
    const bool shown = !tight || m_leftWanted;
    m_leftColumn->setVisible(shown);
    m_leftToggle->setVisible(tight);
    m_leftToggle->setText(shown ? QStringLiteral("«") : QStringLiteral("»"));
    m_leftToggle->setToolTip(shown ? QStringLiteral("Seitenleiste ausblenden") : QStringLiteral("Seitenleiste einblenden"));
}

void Wizard::setStepVisible(const QString& id, bool visible)
{
    if (WizardStep* step = stepById(id)) {
        step->m_visible = visible;
        updateStepList();
        updateButtons();
    }
}

void Wizard::setStepWidgetVisible(bool visible)
{
    m_stepList->setVisible(visible);
}

WizardStep* Wizard::stepById(const QString& id)
{
    for (WizardStep& step : m_steps) {
        if (step.m_id == id)
            return &step;
    }
    return nullptr;
}

WizardStep* Wizard::currentStep()
{
    // Null before the start; after the end it still gives the step the wizard ended on.
    return m_current >= 0 ? &m_steps[m_current] : nullptr;
}

int Wizard::neighbour(int from, int step) const
{
    // Begins beside from, so -1 with step 1 searches from the first step. With steps 0 to 3 and
    // step 2 hidden, neighbour(1, 1) gives 3 and neighbour(3, 1) gives -1.
    for (int index = from + step; index >= 0 && index < m_steps.size(); index += step) {
        if (m_steps.at(index).m_visible && m_steps.at(index).m_enabled && m_steps.at(index).m_widget)
            return index;
    }
    return -1;
}

void Wizard::start()
{
    if (m_current < 0 && !m_finished)
        enter(neighbour(-1, 1));
}

bool Wizard::showNextStep()
{
    return move(WizardForward, 1);
}

bool Wizard::showPreviousStep()
{
    return move(WizardBackward, -1);
}

bool Wizard::fourthButton()
{
    // Without a text the button is hidden, and a direct call is refused without asking the step.
    return !m_texts.fourth.isEmpty() && move(WizardFourthButton, 1);
}

bool Wizard::move(WizardStepDirections direction, int step)
{
    if (m_moving || m_finished || m_current < 0)
        return false;
    const int next = neighbour(m_current, step);
    const bool finishing = next < 0 && direction == WizardForward;
    // The fourth button of the last step is the step's own to answer.
    if (next < 0 && !finishing && direction != WizardFourthButton)
        return false;
    // A step's check may ask the user; a second click meanwhile is no move.
    m_moving = true;
    WizardDialogInterface* current = m_steps.at(m_current).m_widget;
    const bool accepted = current->checkInput(direction);
    m_moving = false;
    // The wizard may have been ended while the check ran, so m_finished is tested again. On the
    // last step the fourth button stops here whatever the check answered.
    if (!accepted || m_finished || (next < 0 && !finishing))
        return false;
    // Leaving by forward, fourth or finish marks the step completed; going back clears the mark.
    m_steps[m_current].m_completed = step > 0;
    if (finishing) {
        end(1);
        return true;
    }
    current->deactivateStep();
    m_steps[m_current].m_current = false;
    enter(next);
    return true;
}

void Wizard::enter(int index)
{
    if (index < 0)
        return;
    // The position is set before activateStep, so a step that changes the button texts there has
    // them applied for its own place. The stack switches after the activation, and fitLeftColumn
    // needs the new widget to be current.
    m_current = index;
    m_steps[index].m_current = true;
    WizardDialogInterface* widget = m_steps.at(index).m_widget;
    widget->activateStep();
    m_stack->setCurrentWidget(widget);
    fitLeftColumn();
    updateStepList();
    updateButtons();
    widget->afterShow();
}

void Wizard::cancel()
{
    // Closing does not ask checkInput, so a step cannot refuse it.
    end(0);
}

void Wizard::end(int result)
{
    if (m_finished)
        return;
    // Set before anything is called, so a cancel that comes back from deactivateStep or from a
    // finished handler returns at once and the result stays as first given.
    m_finished = true;
    m_result = result;
    if (m_current >= 0) {
        m_steps.at(m_current).m_widget->deactivateStep();
        m_steps[m_current].m_current = false;
    }
    // Emitted before hide, while the work area can still tell that this wizard is the page it
    // shows.
    emit finished(result);
    hide();
    deleteLater();
}

bool Wizard::showInWorkArea()
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    vnCentralWidget* area = factory ? factory->getCentralWidget() : nullptr;
    if (!area)
        return false;
    area->showViewer(this);
    // Connected after showViewer and before start, so a wizard that its first step ends at once
    // still gives the area back.
    connect(area, &vnCentralWidget::contentChanged, this, [this, area] {
        if (!area->isShowing(this))
            cancel();
    });
    // Ended on screen: the page it came from is back with its navigation.
    connect(this, &Wizard::finished, area, [this, area] {
        if (area->isShowing(this))
            area->showDialogs();
    });
    start();
    return true;
}

QWidget* Wizard::setLeftSideWidget(QWidget* widget)
{
    QWidget* previous = m_leftSide;
    if (previous) {
        m_leftLayout->removeWidget(previous);
        previous->hide();
        // Without the parent the wizard no longer deletes the widget; it belongs to the caller.
        previous->setParent(nullptr);
    }
    m_leftSide = widget;
    if (widget)
        m_leftLayout->insertWidget(1, widget);
    return previous;
}

void Wizard::setNavigationButtonTexts(const WizardNavigationButtonTexts& texts)
{
    m_texts = texts;
    updateButtons();
}

void Wizard::updateButtons()
{
    // Last means that no step ahead can be entered: with three steps and the third hidden, the
    // second already shows the finish text. Before the start forward is disabled and back hidden.
    const bool last = m_current >= 0 && neighbour(m_current, 1) < 0;
    m_forward->setText(last ? m_texts.finish : m_texts.forward);
    m_forward->setEnabled(m_current >= 0);
    m_back->setText(m_texts.back);
    m_back->setVisible(m_current >= 0 && neighbour(m_current, -1) >= 0);
    m_fourth->setText(m_texts.fourth);
    m_fourth->setVisible(!m_texts.fourth.isEmpty());
    m_close->setText(m_texts.close);
    m_close->setVisible(!m_texts.close.isEmpty());
}

void Wizard::updateStepList()
{
    while (QLayoutItem* item = m_stepListLayout->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted.
        delete item->widget();
        delete item;
    }
    int number = 0;
    for (WizardStep& step : m_steps) {
        if (!step.m_visible) {
            // Hidden steps take no number: visible, hidden, visible gives 1, -1, 2. A disabled
            // step keeps its number and is listed greyed, though moves pass over it.
            step.m_number = -1;
            continue;
        }
        step.m_number = ++number;
        auto* label = new QLabel(QStringLiteral("%1. %2").arg(number).arg(step.m_title), m_stepList);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("wizardStepTitle"));
        QFont font = label->font();
        font.setBold(step.m_current);
        label->setFont(font);
        label->setEnabled(step.m_enabled);
        m_stepListLayout->addWidget(label);
    }
}

} // namespace KVO
