#pragma once

#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagetext.h"
#include "widgets/dialog/dialogbutton.h"

namespace KvoServices {

// Message boxes of the services library. Texts may hold text macros and HTML,
// and take outside values as literals (MessageText);
// every box asks through the user-interaction seam. An answer is the flag of
// the button chosen (KVO::DialogButton).
class Message
{
public:
    using ButtonType = KVO::DialogButton::ButtonType;
    using ButtonTypes = KVO::DialogButton::ButtonTypes;

    // An information with one OK button.
    static void message(QWidget* parent, const QString& title, const MessageText& text);
    // Yes or No; closing the box answers No.
    static int yesNoQuestion(QWidget* parent, const QString& title, const MessageText& text,
                             int defaultButton = KVO::DialogButton::Yes);
    // Save, Discard (do not save) or Cancel; closing the box answers Cancel.
    static int saveQuestion(QWidget* parent, const QString& title, const MessageText& text,
                            int defaultButton = KVO::DialogButton::Save);

    // Replace (the existing file) or Cancel; closing the box answers Cancel.
    static int replaceQuestion(QWidget* parent, const QString& title, const MessageText& text,
                               int defaultButton = KVO::DialogButton::Cancel);

    // A question with a check box under the text (checked: its state before
    // and after the box). The button chosen, or 0 when the box was closed
    // without one.
    static int askWithCheckBox(QWidget* parent, const QString& title, const MessageText& text, ButtonTypes buttons,
                               int defaultButton, const QString& checkBoxText, bool* checked);

    // The common form: the buttons in flag order; closing the box answers
    // closedAnswer.
    static int ask(QWidget* parent, MessageIcon icon, const QString& title, const MessageText& text,
                   ButtonTypes buttons, int defaultButton, int closedAnswer);

    // A box whose buttons say what they do: each the flag it answers with
    // and its own label (text macros expanded), in the order given; the
    // button of closedAnswer is the way out, and closing the box answers it.
    struct LabelledButton
    {
        ButtonType button;
        QString label;
    };
    static int askLabelled(QWidget* parent, MessageIcon icon, const QString& title, const MessageText& text,
                           const QList<LabelledButton>& buttons, int defaultButton, int closedAnswer);
};

} // namespace KvoServices
