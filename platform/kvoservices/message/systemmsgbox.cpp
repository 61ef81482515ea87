#include "kvoservices/message/systemmsgbox.h"

#include "kvoservices/interaction/userinteraction.h"
#include "widgets/dialog/dialogbutton.h"

namespace KvoPlatformApi {

namespace {

KvoServices::MessageIcon iconOf(int icon)
{
    switch (icon) {
    case 1: return KvoServices::MessageIcon::Critical;
    case 2: return KvoServices::MessageIcon::Warning;
    case 3: return KvoServices::MessageIcon::Information;
    case 4: return KvoServices::MessageIcon::Question;
    default: return KvoServices::MessageIcon::None;
    }
}

KvoServices::UserChoice button(KVO::DialogButton::ButtonType type, bool rejecting)
{
    KvoServices::UserChoice choice;
    choice.value = int(type);
    choice.label = KVO::DialogButton::label(type);
    choice.rejecting = rejecting;
    return choice;
}

} // namespace

int SystemMsgBox::information(QWidget* owner, const QString& title, const QString& text, int buttons, int icon)
{
    const bool withCancel = buttons == 1;
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Message;
    request.parent = owner;
    request.title = title;
    request.text = text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    request.icon = iconOf(icon);
    request.choices.append(button(KVO::DialogButton::Ok, !withCancel));
    if (withCancel)
        request.choices.append(button(KVO::DialogButton::Cancel, true));
    request.defaultValue = KVO::DialogButton::Ok;
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    if (answer.given)
        return answer.value;
    return withCancel ? int(KVO::DialogButton::Cancel) : int(KVO::DialogButton::Ok);
}

} // namespace KvoPlatformApi
