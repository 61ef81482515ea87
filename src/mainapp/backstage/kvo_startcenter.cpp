/*
 * Wraps a KVO_StartCenterWidget in a window of fixed size and hands the decisions about menu and
 * program end to the main window. StartCenterRules supplies the measures from the primary screen's
 * free height. The main window is looked up at each use, so a missing one only drops the request.
 */
#include "mainapp/backstage/kvo_startcenter.h"

#include "mainapp/backstage/kvo_startcenterwidget.h"
#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenu.h"

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

KVO_StartCenter::KVO_StartCenter(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Changing the flags hides a visible window, so this comes before the first show.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("KVO_StartCenter"));
    const QWidget* mainWidget = vnCommonApplication::appMainWidget(false);
    setWindowTitle(mainWidget ? mainWidget->windowTitle() : QStringLiteral("Startcenter"));
    setContentsMargins(0, 0, 0, 0);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the rules choose a height themselves, and the window is not moved.
    const int height = StartCenterRules::windowHeight(screen ? std::optional<int>(screen->availableSize().height())
                                                             : std::nullopt);
    setCentralWidget(new KVO_StartCenterWidget(this));
    setFixedWidth(StartCenterRules::windowWidth);
    setFixedHeight(height);
    // Needs the final size(), so it follows both setFixed calls.
    if (screen)
        move(StartCenterRules::centredPosition(screen->availableSize(), size()));
}

KVO_StartCenterWidget* KVO_StartCenter::startCenterWidget() const
{
    return qobject_cast<KVO_StartCenterWidget*>(centralWidget());
}

void KVO_StartCenter::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (!visible)
        return;
    if (auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget()))
        window->buildMenu();
}

bool KVO_StartCenter::eventFilter(QObject* watched, QEvent* event)
{
    // Tests this window's own state, whatever object is watched, and passes the event on in either
    // case.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        emit minimized();
    return QMainWindow::eventFilter(watched, event);
}

void KVO_StartCenter::closeEvent(QCloseEvent* event)
{
    // The main window ends the program (and asks about unsaved data); it
    // removes this window when it does.
    if (QWidget* window = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*window, CommandId::Quit, 0);
    // Refused even when no main window took the command, so the window stays open.
    event->ignore();
}
