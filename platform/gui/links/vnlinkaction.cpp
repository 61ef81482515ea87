/*
 * Passes links to the dispatcher with the program's origin, at once or from the event loop.
 */
#include "gui/links/vnlinkaction.h"

#include "gui/links/vnlinkdispatcher.h"

#include <QCoreApplication>
#include <QTimer>

vnLinkAction* vnLinkAction::getSingleInstanz()
{
    static vnLinkAction action;
    return &action;
}

bool vnLinkAction::doLinkAction(const QString& link)
{
    return vnLinkDispatcher::dispatch(link, LinkOrigin::Program);
}

bool vnLinkAction::doLinkActionMethod(const QString& link, QObject*)
{
    return doLinkAction(link);
}

void vnLinkAction::postLinkAction(const QString& link)
{
    // The link is captured by value, since the caller's string may be gone when the timer fires.
    QTimer::singleShot(0, QCoreApplication::instance(), [link] { vnLinkDispatcher::dispatch(link, LinkOrigin::Program); });
}
