#include "gui/viewer/casefollower.h"

#include <QEvent>
#include <QWidget>

CaseFollower::CaseFollower(QWidget* view, std::function<void()> rebuild)
    : QObject(view), m_view(view), m_rebuild(std::move(rebuild))
{
    view->installEventFilter(this);
    connect(&CaseRevision::notifier(), &CaseRevision::moved, this, &CaseFollower::follow);
}

void CaseFollower::follow()
{
    if (!m_view->isVisible() || !isBehind())
        return;
    m_rebuild();
    built();
}

bool CaseFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show)
        follow();
    return QObject::eventFilter(watched, event);
}
