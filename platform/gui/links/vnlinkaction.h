#pragma once

#include <QString>

class QObject;

// Performs the links the program itself makes ("vndlg://", "help:///", ...)
// through the one link dispatcher (vnlinkdispatcher.h), as program text.
class vnLinkAction
{
public:
    static vnLinkAction* getSingleInstanz();

    // Now; true when the link was taken.
    bool doLinkAction(const QString& link);
    // The same for a link a widget shows; the widget is the one whose link
    // was activated (it is not read: every link the program makes goes
    // through the dispatcher alike).
    bool doLinkActionMethod(const QString& link, QObject* widget);
    // After the current event, so that the caller (a pop-up) can close first.
    void postLinkAction(const QString& link);

private:
    vnLinkAction() = default;
};
