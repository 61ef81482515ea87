#include "kvoservices/message/message.h"

#include "kvoservices/message/messagetext.h"

namespace KvoServices {

void Message::message(QWidget* parent, const QString& title, const MessageText& text)
{
    ask(parent, MessageIcon::Information, title, text, KVO::DialogButton::Ok, KVO::DialogButton::Ok,
        KVO::DialogButton::Ok);
}

int Message::yesNoQuestion(QWidget* parent, const QString& title, const MessageText& text, int defaultButton)
{
    return ask(parent, MessageIcon::Question, title, text, KVO::DialogButton::Yes | KVO::DialogButton::No,
               defaultButton, KVO::DialogButton::No);
}

int Message::saveQuestion(QWidget* parent, const QString& title, const MessageText& text, int defaultButton)
{
    return ask(parent, MessageIcon::Question, title, text,
               KVO::DialogButton::Save | KVO::DialogButton::Discard | KVO::DialogButton::Cancel, defaultButton,
               KVO::DialogButton::Cancel);
}

int Message::replaceQuestion(QWidget* parent, const QString& title, const MessageText& text, int defaultButton)
{
    return ask(parent, MessageIcon::Warning, title, text, KVO::DialogButton::Replace | KVO::DialogButton::Cancel,
               defaultButton, KVO::DialogButton::Cancel);
}

namespace {

UserRequest buttonRequest(QWidget* parent, MessageIcon icon, const QString& title, const MessageText& text,
                          Message::ButtonTypes buttons, int defaultButton, int closedAnswer)
{
    UserRequest request;
    request.kind = buttons.testFlag(KVO::DialogButton::Yes) || buttons.testFlag(KVO::DialogButton::Save)
                           || buttons.testFlag(KVO::DialogButton::Replace)
                       ? AskKind::Question
                       : AskKind::Message;
    request.parent = parent;
    request.title = expandMessageMacros(title);
    request.text = messageHtml(text);
    request.icon = icon;
    request.defaultValue = defaultButton;
    for (const Message::ButtonType button : KVO::DialogButton::inDisplayOrder(buttons)) {
        UserChoice choice;
        choice.value = int(button);
        choice.label = KVO::DialogButton::label(button);
        choice.rejecting = int(button) == closedAnswer;
        request.choices.append(choice);
    }
    return request;
}

} // namespace

int Message::ask(QWidget* parent, MessageIcon icon, const QString& title, const MessageText& text, ButtonTypes buttons,
                 int defaultButton, int closedAnswer)
{
    const UserAnswer answer =
        UserInteraction::current().ask(buttonRequest(parent, icon, title, text, buttons, defaultButton, closedAnswer));
    return answer.given ? answer.value : closedAnswer;
}

int Message::askLabelled(QWidget* parent, MessageIcon icon, const QString& title, const MessageText& text,
                         const QList<LabelledButton>& buttons, int defaultButton, int closedAnswer)
{
    UserRequest request;
    request.kind = buttons.size() > 1 ? AskKind::Question : AskKind::Message;
    request.parent = parent;
    request.title = expandMessageMacros(title);
    request.text = messageHtml(text);
    request.icon = icon;
    request.defaultValue = defaultButton;
    for (const LabelledButton& button : buttons) {
        UserChoice choice;
        choice.value = int(button.button);
        choice.label = expandMessageMacros(button.label);
        choice.rejecting = int(button.button) == closedAnswer;
        request.choices.append(choice);
    }
    const UserAnswer answer = UserInteraction::current().ask(request);
    return answer.given ? answer.value : closedAnswer;
}

int Message::askWithCheckBox(QWidget* parent, const QString& title, const MessageText& text, ButtonTypes buttons,
                             int defaultButton, const QString& checkBoxText, bool* checked)
{
    UserRequest request = buttonRequest(parent, MessageIcon::Question, title, text, buttons, defaultButton, 0);
    request.checkBoxText = checkBoxText;
    request.checkBoxChecked = checked && *checked;
    const UserAnswer answer = UserInteraction::current().ask(request);
    if (checked && answer.checkBox >= 0)
        *checked = answer.checkBox == 1;
    return answer.given ? answer.value : 0;
}

} // namespace KvoServices
