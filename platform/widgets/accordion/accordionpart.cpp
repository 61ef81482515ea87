#include "widgets/accordion/accordionpart.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <utility>

namespace KVO {

AccordionPart::AccordionPart(QWidget* parent)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_animation(new QPropertyAnimation(this))
{
    qRegisterMetaType<KVO::AccordionState>();
    qRegisterMetaType<KVO::AccordionState>("AccordionState");
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_animation->setPropertyName("maximumHeight");
    m_animation->setDuration(180);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QPropertyAnimation::finished, this, &AccordionPart::finishAnimation);
}

void AccordionPart::setHeader(QWidget* header)
{
    if (m_header == header)
        return;
    if (m_header) {
        m_header->removeEventFilter(this);
        if (m_header->parentWidget() == this)
            delete m_header;
    }
    m_header = header;
    if (header) {
        m_layout->insertWidget(0, header);
        header->installEventFilter(this);
        header->setCursor(Qt::PointingHandCursor);
    }
}

void AccordionPart::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    m_animation->stop();
    if (m_content && m_content->parentWidget() == this)
        delete m_content;
    m_content = content;
    if (content) {
        m_layout->addWidget(content);
        applyContentVisibility();
    }
}

void AccordionPart::setContentFactory(std::function<QWidget*()> factory)
{
    m_contentFactory = std::move(factory);
    if (m_state == AccordionOpen)
        ensureContent();
}

QWidget* AccordionPart::ensureContent()
{
    if (!m_content && m_contentFactory)
        setContent(std::exchange(m_contentFactory, nullptr)());
    return m_content;
}

bool AccordionPart::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AccordionPart::setAnimationDuration(int milliseconds)
{
    m_animation->setDuration(qMax(0, milliseconds));
}

void AccordionPart::setState(KVO::AccordionState state)
{
    m_animation->stop();
    if (state == AccordionOpen)
        ensureContent();
    const bool changed = state != m_state;
    m_state = state;
    applyContentVisibility();
    if (changed)
        emit stateChanged(state);
}

void AccordionPart::setStateAnimated(KVO::AccordionState state)
{
    if (state == m_state && !isAnimating())
        return;
    if (state == AccordionOpen)
        ensureContent();
    if (!m_content) {
        setState(state);
        emit animationStarted(state);
        emit animationFinished(state);
        return;
    }
    const bool changed = state != m_state;
    const int from = m_content->isVisible() ? m_content->height() : 0;
    m_animation->stop();
    m_state = state;
    m_content->setMaximumHeight(from);
    m_content->show();
    m_animation->setTargetObject(m_content);
    m_animation->setStartValue(from);
    m_animation->setEndValue(state == AccordionOpen ? m_content->sizeHint().height() : 0);
    if (changed)
        emit stateChanged(state);
    emit animationStarted(state);
    m_animation->start();
}

void AccordionPart::toggle()
{
    setStateAnimated(m_state == AccordionOpen ? AccordionClosed : AccordionOpen);
}

void AccordionPart::finishAnimation()
{
    applyContentVisibility();
    emit animationFinished(m_state);
}

void AccordionPart::applyContentVisibility()
{
    if (!m_content)
        return;
    m_content->setMaximumHeight(QWIDGETSIZE_MAX);
    m_content->setVisible(m_state == AccordionOpen);
}

bool AccordionPart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_header->rect().contains(mouse->pos())) {
            toggle();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace KVO
