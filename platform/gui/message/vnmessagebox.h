#pragma once

#include "kvoservices/message/message.h"

// The framework's message boxes. Each shows itself while it is constructed
// (through the user-interaction seam, with text macros expanded and HTML shown;
// values from outside go in as literals, see KvoServices::MessageText); the
// caller then reads the answer. The bool argument of the constructors is not
// read (callers pass false).
class vnMessageBox
{
public:
    virtual ~vnMessageBox() = default;

    // The flag of the button chosen (KVO::DialogButton); closing the box
    // counts as its way out: Cancel, else No, else OK.
    int result() const { return m_result; }
    bool isYes() const { return m_result == KVO::DialogButton::Yes; }
    bool isNo() const { return m_result == KVO::DialogButton::No; }
    bool isCancel() const { return m_result == KVO::DialogButton::Cancel; }
    bool isOk() const { return m_result == KVO::DialogButton::Ok; }

protected:
    vnMessageBox(QWidget* parent, KvoServices::MessageIcon icon, const QString& title, const KvoServices::MessageText& text,
                 KVO::DialogButton::ButtonTypes buttons);
    // A box that asked in its own way and got this answer.
    explicit vnMessageBox(int result) : m_result(result) {}

private:
    int m_result;
};

// A box with a style word modelled on the classic message-box style:
//   buttons (low four bits)  0 OK, 1 OK and Cancel, 2 Abort, Retry and Ignore,
//                            3 Yes, No and Cancel, 4 Yes and No, 5 Retry and Cancel
//   icon (bits 0x70)         0x10 error, 0x20 question, 0x30 warning, 0x40 information
// Further bits (0x2000 "task-modal") change nothing here: every box is modal.
class vnError : public vnMessageBox
{
public:
    vnError(QWidget* parent, const KvoServices::MessageText& text, bool flag, const QString& title, int style = 0);

    static KVO::DialogButton::ButtonTypes buttonsOfStyle(int style);

protected:
    vnError(QWidget* parent, const KvoServices::MessageText& text, const QString& title, int style,
            KvoServices::MessageIcon defaultIcon);
};

// A warning; the button set as in vnError (3 = Yes, No and Cancel).
class vnWarning : public vnError
{
public:
    vnWarning(QWidget* parent, const KvoServices::MessageText& text, bool flag, const QString& title, int buttons = 0);
};

// A question with Yes and No.
class kvoMessageQuestion : public vnMessageBox
{
public:
    kvoMessageQuestion(QWidget* parent, const KvoServices::MessageText& text, bool flag = false,
                       const QString& title = QStringLiteral("Frage"));
};

// An information with OK.
class kvoMessageHinweis : public vnMessageBox
{
public:
    kvoMessageHinweis(QWidget* parent, const KvoServices::MessageText& text, bool flag = false,
                      const QString& title = QStringLiteral("Hinweis"));
};

// A warning with OK.
class kvoMessageWarnung : public vnMessageBox
{
public:
    kvoMessageWarnung(QWidget* parent, const KvoServices::MessageText& text, bool flag = false,
                      const QString& title = QStringLiteral("Achtung"));
};

// An error with OK.
class kvoMessageError : public vnMessageBox
{
public:
    kvoMessageError(QWidget* parent, const KvoServices::MessageText& text, bool flag = false,
                    const QString& title = QStringLiteral("Fehler"));
};

// An information with OK (parent, text, title).
class Hinweis : public vnMessageBox
{
public:
    Hinweis(QWidget* parent, const KvoServices::MessageText& text, const QString& title = QStringLiteral("Hinweis"));
};

class vnOption;

// A question that stands for an option (vnOptionUI): the user may tick
// "Diese Frage nicht mehr stellen", which sets the option's state that
// suppresses the question (vnOption::dontAskAgain) and stores it. The tick
// counts only with an answer that goes ahead (Yes or OK): a question that
// is no longer asked goes ahead by itself.
// The answer is the flag of the button chosen (KVO::DialogButton); closing
// the box counts as its way out, as with the message boxes.
class vnOptionBoxBase : public vnMessageBox
{
public:
    // The buttons of the box and its don't-ask-again box, as flags.
    enum ButtonFlag {
        Ok = 0x1,
        Yes = 0x2,
        No = 0x4,
        Cancel = 0x8,
        DontAskAgain = 0x10,
        // The option's own dialog instead of the question, for the options
        // that have one ("ElsterSigPath": add a certificate, "ElsterSigArt":
        // rename or remove certificates; ElsterSignatureDialogs). The answer
        // is OK when the option changed, else Cancel.
        OptionDialog = 0x20,
    };

    // The label of the don't-ask-again box, also for the choice boxes that
    // stand for an option.
    static QString dontAskAgainText();

protected:
    // Shows the box while it is constructed (through the user-interaction
    // seam, as a dialog named "vnOptionBox").
    vnOptionBoxBase(QWidget* parent, vnOption* option, const QString& title, const QString& question, int buttons);

private:
    static int ask(QWidget* parent, vnOption* option, const QString& title, const QString& question, int flags);
};

// The option box of the program's options; the question text is the option's
// (vnOptionUI::getQuestion), the title the option UI's ("Frage" without one).
// The bool argument is not read (callers pass false).
class vnOptionBoxGlobal : public vnOptionBoxBase
{
public:
    vnOptionBoxGlobal(QWidget* parent, vnOption* option, const QString& question, bool flag, int buttons);
};

class QMainWindow;

// A short hint in the window's status bar that goes after a few seconds:
// the answer of a command that has nothing to act on where it was given.
void vn_statusHint(QMainWindow* window, const QString& text);
