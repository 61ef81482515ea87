#pragma once

#include <QString>

// Performs the links the program itself makes ("vndlg://", "help:///", ...)
// through the one link dispatcher (vnlinkdispatcher.h), as program text.
class vnLinkAction
{
public:
    static vnLinkAction* getSingleInstanz();

    // Now; true when the link was taken.
    bool doLinkAction(const QString& link);
    // After the current event, so that the caller (a pop-up) can close first.
    void postLinkAction(const QString& link);

private:
    vnLinkAction() = default;
};
