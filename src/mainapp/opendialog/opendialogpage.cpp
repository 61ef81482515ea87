#include "mainapp/opendialog/opendialogpage.h"

#include "mainapp/caseexitgate.h"
#include "mainapp/fenu.h"

#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/util/guihelper.h"
#include "widgets/label/kvolabel.h"

#include <QScrollArea>

namespace OpenDialogPage {

KVO::Label* heading(const QString& text, QWidget* parent, int indent)
{
    auto* label = new KVO::Label(text, parent);
    label->setObjectName(QStringLiteral("pageHeading"));
    label->setFont(GuiHelper::calcFontSize(label->font(), 20));
    label->setIndent(indent);
    return label;
}

QScrollArea* fileScrollArea(QWidget* grid, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("fileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(grid);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

vnFhoMainWindow* mainWindow()
{
    return qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
}

void closeCaseWindows()
{
    GetFensterStack(1)->KillAll();
}

std::optional<CasePassage> leaveOpenCase()
{
    vnFhoMainWindow* window = mainWindow();
    std::optional<CasePassage> passage = window ? window->passCaseGate() : std::nullopt;
    if (passage)
        closeCaseWindows();
    return passage;
}

void sendBackstageAction(const QString& command, PROGRAM_MODE mode)
{
    if (QWidget* widget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(widget, "backstageAction", Qt::QueuedConnection,
                                  Q_ARG(QString, command.arg(ulong(mode))));
}

} // namespace OpenDialogPage
