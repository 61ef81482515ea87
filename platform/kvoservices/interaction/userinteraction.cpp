#include "kvoservices/interaction/userinteraction.h"

#include "kvoservices/interaction/qtuserinteraction.h"

#include <QDialog>

namespace KvoServices {

namespace {
UserInteraction*& installed()
{
    static UserInteraction* interaction = nullptr;
    return interaction;
}
} // namespace

QStringList UserRequest::choiceLabels() const
{
    QStringList labels;
    for (const UserChoice& choice : choices)
        labels.append(choice.label);
    return labels;
}

UserAnswer UserAnswer::choice(int value)
{
    UserAnswer answer;
    answer.given = true;
    answer.value = value;
    return answer;
}

UserAnswer UserAnswer::choiceWithCheckBox(int value, bool checked)
{
    UserAnswer answer = choice(value);
    answer.checkBox = checked ? 1 : 0;
    return answer;
}

UserAnswer UserAnswer::withText(const QString& text)
{
    UserAnswer answer;
    answer.given = true;
    answer.text = text;
    return answer;
}

UserAnswer UserAnswer::withFiles(const QStringList& files)
{
    UserAnswer answer;
    answer.given = true;
    answer.files = files;
    answer.text = files.value(0);
    return answer;
}

UserInteraction& UserInteraction::current()
{
    if (installed())
        return *installed();
    static QtUserInteraction dialogs;
    return dialogs;
}

UserInteraction* UserInteraction::install(UserInteraction* interaction)
{
    UserInteraction* previous = installed();
    installed() = interaction;
    return previous;
}

int runModalDialog(QDialog& dialog)
{
    UserRequest request;
    request.kind = AskKind::Dialog;
    request.parent = dialog.parentWidget();
    request.title = dialog.windowTitle();
    request.text = dialog.objectName();
    request.dialog = &dialog;
    const UserAnswer answer = UserInteraction::current().ask(request);
    return answer.given ? answer.value : QDialog::Rejected;
}

QStringList askFiles(AskKind kind, QWidget* parent, const QString& caption, const QString& directory,
                     const QString& filter)
{
    UserRequest request;
    request.kind = kind;
    request.parent = parent;
    request.title = caption;
    request.text = caption;
    request.directory = directory;
    request.filter = filter;
    const UserAnswer answer = UserInteraction::current().ask(request);
    return answer.given ? answer.files : QStringList();
}

} // namespace KvoServices
