#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace KvoServices {

// What the program asks the user for.
enum class AskKind {
    Message,   // information, warning or error with buttons
    Question,  // a question with buttons
    Choice,    // a choice box: large answer buttons with title and description;
               // when the request carries its box (a KVO::SelectionMessageBoxBase
               // as dialog), that box is shown and the answer is the position
               // of the button clicked (a scripted dialog step returns it)
    Password,  // a hidden text
    OpenFile,  // one existing file
    OpenFiles, // several existing files
    SaveFile,  // a file name to write
    Directory, // an existing folder
    Dialog,    // a modal dialog that the caller built
};

enum class MessageIcon { None, Information, Question, Warning, Critical };

// One answer the user can give: a button of a message box or an entry of a
// choice box. A rejecting choice is also the answer to closing the box.
struct UserChoice
{
    int value = -1;
    QString label;
    QString description;
    QIcon icon;
    bool rejecting = false;
};

struct UserRequest
{
    AskKind kind = AskKind::Message;
    QWidget* parent = nullptr;
    QString title;
    // Message and question text (HTML), password prompt (plain text), or
    // file-dialog caption.
    QString text;
    MessageIcon icon = MessageIcon::None;
    QList<UserChoice> choices;
    int defaultValue = -1;
    // File dialogs: start folder or proposed file, and the name filter.
    QString directory;
    QString filter;
    // Dialog: the dialog to run modally; Choice: the choice box, if any.
    QDialog* dialog = nullptr;
    // Message and Question: a check box under the text, when it has a text.
    QString checkBoxText;
    bool checkBoxChecked = false;

    QStringList choiceLabels() const;
};

struct UserAnswer
{
    // False when the user closed the box or cancelled the dialog.
    bool given = false;
    // The chosen UserChoice::value, or a dialog's result code.
    int value = -1;
    // Password, file or folder.
    QString text;
    QStringList files;
    // The check box of the request when the box closed: 1 ticked, 0 not,
    // -1 as the request preset it.
    int checkBox = -1;

    static UserAnswer none() { return UserAnswer(); }
    static UserAnswer choice(int value);
    static UserAnswer choiceWithCheckBox(int value, bool checked);
    static UserAnswer withText(const QString& text);
    static UserAnswer withFiles(const QStringList& files);
};

// The one way the platform asks the user anything. The program shows real
// dialogs (QtUserInteraction); tests install a ScriptedUserInteraction that
// answers from a script and keeps a transcript.
class UserInteraction
{
public:
    virtual ~UserInteraction() = default;
    virtual UserAnswer ask(const UserRequest& request) = 0;

    // The interaction in use: the installed one, else real dialogs.
    static UserInteraction& current();
    // Replaces the interaction in use (no ownership); null restores real
    // dialogs. Returns the one installed before.
    static UserInteraction* install(UserInteraction* interaction);
};

// Runs a dialog the caller built through the seam; returns its result code
// (QDialog::Rejected when it was not answered).
int runModalDialog(QDialog& dialog);

// Asks for files or a folder (OpenFile, OpenFiles, SaveFile, Directory) with
// the caption, start folder and name filter; empty when not answered.
QStringList askFiles(AskKind kind, QWidget* parent, const QString& caption, const QString& directory,
                     const QString& filter);

} // namespace KvoServices
