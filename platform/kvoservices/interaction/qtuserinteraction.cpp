#include "kvoservices/interaction/qtuserinteraction.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/buttonmessagebox.h"
#include "kvoservices/interaction/modalabove.h"
#include "core/params/testmode.h"
#include "widgets/dialog/choicedialog.h"
#include "widgets/dialog/selectionmessageboxbase.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace KvoServices {

namespace {

// The request's kind in the log line of a test run without a screen.
const char* kindName(AskKind kind)
{
    switch (kind) {
    case AskKind::Message: return "Meldung";
    case AskKind::Question: return "Frage";
    case AskKind::Choice: return "Auswahl";
    case AskKind::Password: return "Kennwort";
    case AskKind::OpenFile:
    case AskKind::OpenFiles:
    case AskKind::SaveFile:
    case AskKind::Directory: return "Dateiauswahl";
    case AskKind::Dialog: return "Dialog";
    }
    return "Anfrage";
}

// Runs a box made on the heap and reads its answer off it. A command that
// the box's loop runs may close the box's parent, which deletes the box with
// it: one on the stack would then be freed twice. A box gone so answers
// none.
template <typename Box, typename AnswerOf>
UserAnswer runBox(Box* made, AnswerOf answerOf)
{
    const QPointer<Box> box(made);
    const int result = box->exec();
    if (!box)
        return UserAnswer::none();
    const UserAnswer answer = answerOf(*box, result);
    delete box;
    return answer;
}

} // namespace

bool QtUserInteraction::isWindowlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform.isEmpty() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool QtUserInteraction::isHeadlessTestRun()
{
    return vn_isTestRun() && isWindowlessPlatform();
}

UserAnswer QtUserInteraction::closingAnswer(const UserRequest& request)
{
    if (request.kind != AskKind::Message && request.kind != AskKind::Question)
        return UserAnswer::none();
    for (const UserChoice& choice : request.choices) {
        if (choice.rejecting)
            return UserAnswer::choice(choice.value);
    }
    return request.choices.size() == 1 ? UserAnswer::choice(request.choices.first().value) : UserAnswer::none();
}

UserAnswer QtUserInteraction::ask(const UserRequest& request)
{
    if (isHeadlessTestRun()) {
        vn_logWarning(QStringLiteral("Testlauf ohne Anzeige, %1 geschlossen: %2 - %3")
                          .arg(QLatin1String(kindName(request.kind)), request.title, request.text));
        return closingAnswer(request);
    }
    const ModalAbove above;
    switch (request.kind) {
    case AskKind::Message:
    case AskKind::Question:
        return askWithButtons(request);
    case AskKind::Choice:
        return askChoice(request);
    case AskKind::Password:
        return askPassword(request);
    case AskKind::OpenFile:
    case AskKind::OpenFiles:
    case AskKind::SaveFile:
    case AskKind::Directory:
        return askFiles(request);
    case AskKind::Dialog:
        if (!request.dialog)
            return UserAnswer::none();
        return UserAnswer::choice(request.dialog->exec());
    }
    return UserAnswer::none();
}

UserAnswer QtUserInteraction::askWithButtons(const UserRequest& request)
{
    return runBox(new ButtonMessageBox(request), [](ButtonMessageBox& box, int) { return box.answer(); });
}

UserAnswer QtUserInteraction::askChoice(const UserRequest& request)
{
    if (auto* box = qobject_cast<KVO::SelectionMessageBoxBase*>(request.dialog)) {
        const int position = box->runModal();
        return position < 0 ? UserAnswer::none() : UserAnswer::choice(position);
    }
    QList<KVO::ChoiceDialog::Entry> entries;
    for (const UserChoice& choice : request.choices)
        entries.append({choice.value, choice.label, choice.description, choice.icon});
    return runBox(new KVO::ChoiceDialog(request.parent, request.title, request.text, entries, request.defaultValue),
                  [](KVO::ChoiceDialog& dialog, int) {
                      return dialog.hasAnswer() ? UserAnswer::choice(dialog.chosenValue()) : UserAnswer::none();
                  });
}

UserAnswer QtUserInteraction::askPassword(const UserRequest& request)
{
    auto* dialog = new QInputDialog(request.parent);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.text);
    dialog->setTextEchoMode(QLineEdit::Password);
    // The prompt names a file: it is shown as written, never read as HTML.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return runBox(dialog, [](QInputDialog& box, int result) {
        return result == QDialog::Accepted ? UserAnswer::withText(box.textValue()) : UserAnswer::none();
    });
}

UserAnswer QtUserInteraction::askFiles(const UserRequest& request)
{
    QStringList files;
    switch (request.kind) {
    case AskKind::OpenFile:
        files << QFileDialog::getOpenFileName(request.parent, request.text, request.directory, request.filter);
        break;
    case AskKind::OpenFiles:
        files = QFileDialog::getOpenFileNames(request.parent, request.text, request.directory, request.filter);
        break;
    case AskKind::SaveFile:
        files << QFileDialog::getSaveFileName(request.parent, request.text, request.directory, request.filter);
        break;
    case AskKind::Directory:
        files << QFileDialog::getExistingDirectory(request.parent, request.text, request.directory);
        break;
    default:
        break;
    }
    files.removeAll(QString());
    return files.isEmpty() ? UserAnswer::none() : UserAnswer::withFiles(files);
}

} // namespace KvoServices
