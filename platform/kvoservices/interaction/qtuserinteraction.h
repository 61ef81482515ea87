#pragma once

#include "kvoservices/interaction/userinteraction.h"

namespace KvoServices {

// Asks with real Qt dialogs: message boxes with rich text, choice dialogs
// with large buttons, a hidden line edit for passwords, the file dialogs.
// A test run on a platform without a screen ("offscreen", "minimal") shows
// nothing: each request is a warning line and is answered as closing it
// would be (a message box's escape button or its one button; nothing else),
// so that the run never waits for a user.
class QtUserInteraction : public UserInteraction
{
public:
    UserAnswer ask(const UserRequest& request) override;

    // Qt runs without a window system (no GUI application, offscreen,
    // minimal): nothing can be shown, and no desktop takes files.
    static bool isWindowlessPlatform();
    static bool isHeadlessTestRun();
    static UserAnswer closingAnswer(const UserRequest& request);

private:
    static UserAnswer askWithButtons(const UserRequest& request);
    static UserAnswer askChoice(const UserRequest& request);
    static UserAnswer askPassword(const UserRequest& request);
    static UserAnswer askFiles(const UserRequest& request);
};

} // namespace KvoServices
