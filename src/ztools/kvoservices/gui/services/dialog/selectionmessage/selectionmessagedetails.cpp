#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessagedetails.h"

#include "base/log/vnlog.h"
#include "gui/links/vnlinkdispatcher.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagetext.h"
#include "kvoservices/parser/parser.h"
#include "widgets/overview/overviewbutton.h"

namespace KvoServices {

QWidget* SelectionMessageDetails::dialogParent(QWidget* parent)
{
    return parent ? parent : DialogHelper::getDialogParent();
}

QString SelectionMessageDetails::replaceMacro(const QString& text)
{
    return expandMessageMacros(text);
}

KVO::SelectionMessageBoxBase::ButtonBase
SelectionMessageDetails::replaceMacros(const KVO::SelectionMessageBoxBase::ButtonBase& answer)
{
    const Parser* parser = Parser::instance();
    KVO::SelectionMessageBoxBase::ButtonBase expanded(answer);
    expanded.title = parser->replaceMacro(answer.title, parser->getActDialogConfig());
    expanded.description = parser->replaceMacro(answer.description, parser->getActDialogConfig());
    expanded.note = parser->replaceMacro(answer.note, parser->getActDialogConfig());
    return expanded;
}

void SelectionMessageDetails::openHelp(const QString& page)
{
    // The main window is the program's help desk.
    QObject* window = DialogHelper::mainWidget();
    if (!window || !QMetaObject::invokeMethod(window, "showHelp", Q_ARG(QString, page)))
        vn_logWarning(QStringLiteral("Hilfe zu \"%1\" kann nicht gezeigt werden: kein Hauptfenster").arg(page));
}

void SelectionMessageDetails::openLink(const QString& link)
{
    vnLinkDispatcher::dispatch(link, LinkOrigin::Program);
}

bool SelectionMessageDetails::showsNothing()
{
    return AppContext::instance()->isTestMode() || isTerminalApplication();
}

bool SelectionMessageDetails::isTerminalApplication()
{
    return AppContext::instance()->isTerminalApplication();
}

int SelectionMessageDetails::run(KVO::SelectionMessageBoxBase& box,
                                 const QVector<KVO::SelectionMessageBoxBase::ButtonBase>& answers,
                                 const QVector<KVO::OverviewButton*>& answerWidgets)
{
    box.startRun();
    UserRequest request;
    request.kind = AskKind::Choice;
    request.parent = box.parentWidget();
    request.title = box.windowTitle();
    request.text = box.text();
    request.dialog = &box;
    request.defaultValue = answerWidgets.indexOf(qobject_cast<KVO::OverviewButton*>(box.focusWidget()));
    for (int position = 0; position < answers.size(); ++position) {
        const KVO::SelectionMessageBoxBase::ButtonBase& answer = answers.at(position);
        UserChoice choice;
        choice.value = position;
        choice.label = answer.title;
        choice.description = answer.description;
        choice.icon = QIcon(answer.icon);
        request.choices.append(choice);
    }
    const UserAnswer answer = UserInteraction::current().ask(request);
    if (answer.given && answer.checkBox >= 0)
        box.setCheckBoxChecked(answer.checkBox == 1);
    if (answer.given && box.answerPosition() < 0 && answer.value >= 0 && answer.value < answerWidgets.size())
        answerWidgets.at(answer.value)->click();
    return box.result();
}

} // namespace KvoServices
