#pragma once

#include "kvoservices/interaction/userinteraction.h"

namespace KvoServices {

// Asks with real Qt dialogs: message boxes with rich text, choice dialogs
// with large buttons, a hidden line edit for passwords, the file dialogs.
class QtUserInteraction : public UserInteraction
{
public:
    UserAnswer ask(const UserRequest& request) override;

private:
    static UserAnswer askWithButtons(const UserRequest& request);
    static UserAnswer askChoice(const UserRequest& request);
    static UserAnswer askPassword(const UserRequest& request);
    static UserAnswer askFiles(const UserRequest& request);
};

} // namespace KvoServices
