#include "gui/util/steadyunderclick.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>

SteadyUnderClick::SteadyUnderClick(QWidget* watched) : QObject(watched), m_watched(watched)
{
    qApp->installEventFilter(this);
}

SteadyUnderClick::~SteadyUnderClick()
{
    qApp->removeEventFilter(this);
}

bool SteadyUnderClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_watched || m_watched->isAncestorOf(widget))
            hold();
    } else if (event->type() == QEvent::MouseButtonRelease && isHolding()) {
        // After the release has reached its widget.
        QTimer::singleShot(0, this, &SteadyUnderClick::release);
    }
    return QObject::eventFilter(watched, event);
}

void SteadyUnderClick::hold()
{
    if (isHolding())
        return;
    QList<QLayout*> layouts = m_watched->findChildren<QLayout*>();
    if (m_watched->layout() && !layouts.contains(m_watched->layout()))
        layouts.prepend(m_watched->layout());
    for (QLayout* layout : layouts) {
        if (!layout->isEnabled())
            continue;
        layout->setEnabled(false);
        m_held.append(layout);
    }
}

void SteadyUnderClick::release()
{
    const QList<QPointer<QLayout>> held = std::exchange(m_held, {});
    for (const QPointer<QLayout>& layout : held) {
        if (layout)
            layout->setEnabled(true);
    }
    // What changed meanwhile asked for a layout the disabled ones ignored.
    for (const QPointer<QLayout>& layout : held) {
        if (!layout)
            continue;
        layout->invalidate();
        layout->activate();
    }
}
