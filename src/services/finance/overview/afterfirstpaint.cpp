/*
 * Waits for a widget's paint event or a timeout, whichever comes first, then runs the stored
 * function from a zero timer.
 */
#include "services/finance/overview/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

namespace KVO {

AfterFirstPaint::AfterFirstPaint(QWidget* widget, int latestMs, std::function<void()> then)
    : QObject(widget), m_widget(widget), m_then(std::move(then)), m_latest(startTimer(latestMs))
{
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Paint)
        runNextTurn();
    return false;
}

void AfterFirstPaint::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_latest)
        runNextTurn();
}

void AfterFirstPaint::runNextTurn()
{
    // Zero means already triggered: a further paint or timeout must not queue the function again.
    if (!m_latest)
        return;
    killTimer(m_latest);
    m_latest = 0;
    m_widget->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        // The local keeps the function alive even if it destroys the widget, and this object with
        // it.
        const std::function<void()> then = std::move(m_then);
        deleteLater();
        then();
    });
}

} // namespace KVO
