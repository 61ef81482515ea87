#include "gui/mainwindow/vncommonmainwindow.h"

#include "base/log/vnlog.h"
#include "core/case/caserevision.h"
#include "core/case/projektindexundoredo.h"
#include "core/data/datentyp.h"
#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/calculator/vntitlebarcalculator.h"
#include "gui/dialogs/formundo.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vnbookingbutton.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/menu/vnaction.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnsearchline.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/ribbon/vnzuduzuruzarbutton.h"
#include "gui/style/vnfontmanager.h"
#include "gui/tools/vntoolframe.h"
#include "gui/update/vnupdateprocess.h"
#include "kvoservices/inet/vninet.h"
#include "kvoservices/message/message.h"
#include "peerlink/windowmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QStatusBar>
#include <QWindowStateChangeEvent>

namespace {
// Quick actions of the title bar (see KvoTitleBar::ActionType).
const int saveAction = 1;
const int undoAction = 3;
const int redoAction = 4;

// Undo and redo act on the stores of the form on screen, or without one on
// the case's latest step (FormUndo); without a step the status bar says so,
// and values that stayed are named.
void undoStoreOfFormOnScreen(QMainWindow& window, bool redo)
{
    QStringList kept;
    const bool done = FormUndo::undoStore(redo, &kept);
    if (!kept.isEmpty()) {
        KvoServices::Message::message(&window, redo ? QStringLiteral("Wiederherstellen") : QStringLiteral("Rückgängig"),
                                      KvoServices::MessageText(QStringLiteral("%1")).arg(kept.join(QLatin1Char('\n'))));
        return;
    }
    if (done)
        return;
    const bool form = FormUndo::formOnScreen();
    const QString text = redo ? (form ? QStringLiteral("In diesem Formular gibt es nichts wiederherzustellen.")
                                      : QStringLiteral("Im Fall gibt es nichts wiederherzustellen."))
                              : (form ? QStringLiteral("In diesem Formular gibt es nichts rückgängig zu machen.")
                                      : QStringLiteral("Im Fall gibt es nichts rückgängig zu machen."));
    vn_logInfo(text);
    window.statusBar()->showMessage(text, 5000);
}
} // namespace

vnCommonMainWindow::vnCommonMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : KvoPlatformApi::KvoFramelessMainWindow(parent, flags), m_factory(new vnMainWidgetFactory(this))
{
    vnInet::setUpdateProcess([](int flags) {
        vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
        return window ? vnUpdateProcess(*window).run(flags) : 0;
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            vnEvent evt(this, KvoPlatformApi::WinApi::WM_ACTIVATEAPP, state == Qt::ApplicationActive ? 1 : 0, 0);
            handleActivateApp(&evt);
        });
    }
    // The count of open bookings follows the case, and so do undo and redo:
    // another case has its own history, a change no step knows ends redo.
    connect(&CaseRevision::notifier(), &CaseRevision::moved, this, [this] {
        if (m_bookingButton)
            m_bookingButton->update(isCaseOpen());
        FormUndo::report();
    });
    connect(this, &vnCommonMainWindow::steuerDataChanged, this, [] {
        Verwaltung* stack = GetFensterStack(1);
        if (zWinDialog* dialog = stack ? stack->GetTop() : nullptr)
            dialog->doActionInControlsMap(false);
    });
    // The buttons follow every step recorded, undone or redone, also one
    // that no form on screen made (a takeover of bookings).
    ProjektIndexUndoRedo::setChangeListener([] { FormUndo::report(); });
}

vnCommonMainWindow::~vnCommonMainWindow()
{
    ProjektIndexUndoRedo::setChangeListener({});
}

void vnCommonMainWindow::steuerData_has_changed()
{
    if (m_steuerDataChangePending)
        return;
    m_steuerDataChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_steuerDataChangePending = false;
            emit steuerDataChanged();
        },
        Qt::QueuedConnection);
}

int vnCommonMainWindow::command(vnCommandEvt*)
{
    return 0;
}

int vnCommonMainWindow::commandFirst(vnCommandEvt*)
{
    return 0;
}

int vnCommonMainWindow::dispatch(vnEvent* evt)
{
    auto* commandEvent = dynamic_cast<vnCommandEvt*>(evt);
    if (!commandEvent || evt->message() != vnEvent::WM_COMMAND_MESSAGE)
        return 0;
    return command(commandEvent);
}

int vnCommonMainWindow::sendWindowMessage(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
{
    vnEvent evt(this, message, wParam, lParam);
    return dispatch(&evt);
}

int vnCommonMainWindow::handleSettingChange(vnEvent*)
{
    return 0;
}

long vnCommonMainWindow::handleActivateApp(vnEvent*)
{
    return 0;
}

bool vnCommonMainWindow::isCommandAllowed(int)
{
    return true;
}

long vnCommonMainWindow::receiveCommand(vnCommandEvt* evt)
{
    return dispatch(evt);
}

void vnCommonMainWindow::customEvent(QEvent* event)
{
    if (event->type() == vnEvent::EventType) {
        dispatch(static_cast<vnEvent*>(event));
        event->accept();
        return;
    }
    KvoPlatformApi::KvoFramelessMainWindow::customEvent(event);
}

int vnCommonMainWindow::prepareQuitWithoutInteraction()
{
    return 0;
}

void vnCommonMainWindow::closeEvent(QCloseEvent* event)
{
    if (prepareQuitWithoutInteraction() == 1) {
        event->ignore();
        return;
    }
    event->accept();
    emit mainWindowClosed();
}

void vnCommonMainWindow::changeEvent(QEvent* event)
{
    KvoPlatformApi::KvoFramelessMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool restored = (change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized);
    if (restored && sendWindowMessage(KvoPlatformApi::WinApi::WM_QUERYOPEN, 0, 0) != 0)
        QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

bool vnCommonMainWindow::holdBackForStandIn()
{
    m_heldBack = !m_shown && standInAtStart();
    return m_heldBack;
}

void vnCommonMainWindow::buildMenuAhead()
{
    if (!m_heldBack || m_shown)
        return;
    m_menusAhead = true;
    buildMenu();
}

void vnCommonMainWindow::showEvent(QShowEvent* event)
{
    KvoPlatformApi::KvoFramelessMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    buildMenu();
    makeToolbarOnce();
    sendWindowMessage(KvoPlatformApi::WinApi::WM_GETMINMAXINFO, 0, 0);
}

void vnCommonMainWindow::makeToolbarOnce()
{
    if (m_toolbarMade)
        return;
    m_toolbarMade = true;
    setUpToolbar(m_viewController ? m_viewController->currentViewerType() : CentralViewer);
}

void vnCommonMainWindow::keyPressEvent(QKeyEvent* event)
{
    sendWindowMessage(KvoPlatformApi::WinApi::WM_KEYDOWN, std::uint32_t(event->key()),
                      std::uint32_t(event->modifiers()));
    KvoPlatformApi::KvoFramelessMainWindow::keyPressEvent(event);
}

void vnCommonMainWindow::keyReleaseEvent(QKeyEvent* event)
{
    sendWindowMessage(KvoPlatformApi::WinApi::WM_KEYUP, std::uint32_t(event->key()),
                      std::uint32_t(event->modifiers()));
    KvoPlatformApi::KvoFramelessMainWindow::keyReleaseEvent(event);
}

void vnCommonMainWindow::setMainNaviView(vnNaviView* view)
{
    m_factory->getCentralWidget()->setNaviView(view);
}

vnNaviView* vnCommonMainWindow::getMainNaviView() const
{
    return m_factory->getCentralWidget()->naviView();
}

void vnCommonMainWindow::deleteMainNaviView()
{
    setMainNaviView(nullptr);
}

void vnCommonMainWindow::updateNaviTree()
{
    if (vnNaviView* view = getMainNaviView())
        view->updateTree();
}

void vnCommonMainWindow::caseChangedOutsideForms()
{
    if (zWinDialog* form = GetFensterStack(1)->GetEditTop(); form && form->formView())
        form->formView()->refresh();
    FormUndo::report();
    steuerData_has_changed();
    updateNaviTree();
    updateNumberOfUnassigendBookings();
}

unsigned long vnCommonMainWindow::closePopups(unsigned long)
{
    unsigned long closed = 0;
    // Open menus and completer lists are the application's pop-ups; each
    // close takes the innermost one. Bounded: a pop-up may refuse to close.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
        closed = 1;
    }
    if (closeSearchLists())
        closed = 1;
    return closed;
}

bool vnCommonMainWindow::closeSearchLists()
{
    bool closed = false;
    for (vnSearchLine* line : findChildren<vnSearchLine*>()) {
        QWidget* list = line->completer() ? line->completer()->popup() : nullptr;
        if (list && list->isVisible()) {
            list->hide();
            closed = true;
        }
    }
    return closed;
}

void vnCommonMainWindow::rebuildNaviView()
{
    vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!tree) {
        tree = new vnNaviTreeBase_;
        vn_setNaviTree(tree);
    }
    tree->rebuildForCurrentMode();
    if (vnNaviView* view = getMainNaviView())
        view->rebuild();
}

bool vnCommonMainWindow::openTool(int id)
{
    return m_factory->getCentralWidget()->toolFrame()->openTool(id);
}

void vnCommonMainWindow::closeTool(int id)
{
    m_factory->getCentralWidget()->toolFrame()->closeTool(id);
}

void vnCommonMainWindow::updateGui(int)
{
    setMainCaption();
    slotUpdateSaveButton();
    updateNaviTree();
    updateToolbar();
    updateNumberOfUnassigendBookings();
}

void vnCommonMainWindow::updateNumberOfUnassigendBookings()
{
    if (!m_bookingButton)
        m_bookingButton = new vnBookingButton(this);
    m_bookingButton->update(isCaseOpen());
}

void vnCommonMainWindow::showMainWindow()
{
    show();
    raise();
    activateWindow();
}

int vnCommonMainWindow::importBankAccounts(int, DatenTyp&, QList<ulqsType>*)
{
    return 0;
}

void vnCommonMainWindow::specialAction(const QString&)
{
}

void vnCommonMainWindow::closeBackStage(QString otherDlgPath)
{
    m_factory->closeBackStage();
    if (!otherDlgPath.isEmpty())
        openDialog(otherDlgPath);
    emit backstageClosed();
}

void vnCommonMainWindow::setTitel(int, bool yearDiffers)
{
    m_accountYearDiffers = yearDiffers;
    setMainCaption();
}

void vnCommonMainWindow::setMainCaption()
{
    const QString caption = QGuiApplication::applicationDisplayName();
    setWindowTitle(caption);
    setTitleBarText(caption);
}

int vnCommonMainWindow::fillUpdateInfo(QList<vnUpdateInfo>& list, int mask)
{
    int appended = 0;
    if (vnUpdateInfo::inMask(vnUpdateInfo::Program, mask)) {
        vnUpdateInfo program;
        program.kind = vnUpdateInfo::Program;
        program.infoFile = QStringLiteral("update18.inf");
        const FileVersionInfo* version = GetGlobal()->exeFileVersionData();
        program.running = version ? version->getFileBuildVersion() : 0;
        list.append(program);
        ++appended;
    }
    if (vnUpdateInfo::inMask(vnUpdateInfo::ElsterModule, mask)) {
        vnUpdateInfo module;
        module.kind = vnUpdateInfo::ElsterModule;
        module.infoFile = QStringLiteral("elster.inf");
        list.append(module);
        ++appended;
    }
    return appended;
}

void vnCommonMainWindow::afterUpdate(int) {}

int vnCommonMainWindow::afterUpdateCheck(vnUpdateInfo* entry)
{
    if (entry && entry->checked && entry->kind == vnUpdateInfo::Program) {
        vnOptionsGlobal::updateOptionData(DatenTyp(QDate::currentDate()), QStringLiteral("LastupdatecheckProgram"),
                                          OptionSection::Private);
        vnOptionsGlobal::updateOptionData(DatenTyp(entry->installedVersion), QStringLiteral("UpdateServerVersionProgramm"),
                                          OptionSection::Private);
    }
    return 1;
}

void vnCommonMainWindow::fontSizeChanged()
{
    setTitleFont(vn_getFont(0));
}

void vnCommonMainWindow::updateToolbar()
{
    if (vnRibbonView* ribbon = vnRibbonView::getInstance())
        ribbon->updateView();
    if (vnRibbonToolbarView* toolbar = vnRibbonToolbarView::getInstance())
        toolbar->updateView();
}

void vnCommonMainWindow::makeToolbar(ulong, ViewerType)
{
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        vnRibbonViewBase* ribbon = nullptr;
        if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)) {
            if (!vnRibbonToolbarView::getInstance())
                addTopWidget(ribbon = new vnRibbonToolbarView);
        } else if (!vnRibbonView::getInstance()) {
            addTopWidget(ribbon = new vnRibbonView);
        }
        if (ribbon)
            ribbon->updateView();
        return;
    }
    if (!vn_getBannerBar(1)) {
        auto* banner = new vnBannerBar(1);
        banner->setCaption(QGuiApplication::applicationDisplayName());
        (new vnZuduzuRuzarButton(banner))->hide();
        banner->updatePos();
        addTopWidget(banner);
    }
    if (!vn_getToolBar(1)) {
        auto* toolbar = new vnToolBar(1, QStringLiteral("Symbolleiste"), this);
        toolbar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, toolbar);
    }
}

void vnCommonMainWindow::initToolbar(ulong, ViewerType)
{
    if (vnRibbonToolbarView* toolbar = vnRibbonToolbarView::getInstance())
        toolbar->updateView();
    if (vnRibbonView* ribbon = vnRibbonView::getInstance())
        ribbon->updateView();
}

void vnCommonMainWindow::buildToolbar(ulong, ViewerType)
{
}

void vnCommonMainWindow::buildMenu()
{
}

void vnCommonMainWindow::setUpToolbar(ViewerType type)
{
    makeToolbar(0, type);
    initToolbar(0, type);
    buildToolbar(0, type);
}

void vnCommonMainWindow::command(QAction* action)
{
    post_popupmenu_command(action);
}

void vnCommonMainWindow::post_popupmenu_command(QAction* action)
{
    const auto* command = qobject_cast<vnAction*>(action);
    if (!action || command)
        return;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (ok && id > 0)
        PostQtWmCommand(*this, unsigned(id));
}

void vnCommonMainWindow::openDialog(QString dlgPath)
{
    m_factory->openDialogByDlgPath(dlgPath);
}

namespace {

// Opens the form of the index, then queues the next one.
void tryOpenDialog(QPointer<vnCommonMainWindow> window, const QStringList& paths, int mode, int index)
{
    if (!window)
        return;
    if (index == paths.size()) {
        vn_logInfo(QStringLiteral("Formulare geöffnet: %1").arg(paths.size()));
        if (mode == 0)
            QCoreApplication::exit(0);
        return;
    }
    vn_logInfo(QStringLiteral("try %1").arg(paths.at(index)));
    window->openDialog(paths.at(index));
    QTimer::singleShot(0, window, [window, paths, mode, index] { tryOpenDialog(window, paths, mode, index + 1); });
}

} // namespace

void vnCommonMainWindow::tryOpenDialogsStart(int mode)
{
    QStringList paths;
    if (const vnNaviTreeBase_* tree = vn_getNaviTree()) {
        for (const vnNaviNode* node : tree->nodes()) {
            if (node->isVisible() && !node->getDlgPath().isEmpty())
                paths.append(node->getDlgPath());
        }
    }
    // One form per turn of the event loop, so that what each one queues
    // runs before the next opens.
    QPointer<vnCommonMainWindow> window(this);
    QTimer::singleShot(0, this, [window, paths, mode] { tryOpenDialog(window, paths, mode, 0); });
}

void vnCommonMainWindow::slotTitlebarSave()
{
    PostQtWmCommand(*this, CommandId::SaveCase);
}

void vnCommonMainWindow::slotUndo()
{
    undoStoreOfFormOnScreen(*this, false);
}

void vnCommonMainWindow::slotRedo()
{
    undoStoreOfFormOnScreen(*this, true);
}

// One calculator window, brought up again when it is open.
void vnCommonMainWindow::slotTitlebarCalculator()
{
    auto* calculator = findChild<vnTitlebarCalculator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!calculator)
        calculator = new vnTitlebarCalculator(this);
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
}

bool vnCommonMainWindow::isCaseOpen() const
{
    return caseIsOpen();
}

void vnCommonMainWindow::setCaseOpen(bool open)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(open ? 0 : 1), OptionKey::KeinFallAngelegt, OptionSection::Private);
    slotUpdateSaveButton();
    updateNumberOfUnassigendBookings();
}

void vnCommonMainWindow::slotUpdateSaveButton()
{
    // Saving is offered while a case is open; the save command decides the rest.
    if (QAction* save = getTitleBarAction(saveAction))
        save->setEnabled(isCaseOpen());
}

void vnCommonMainWindow::slotUndoRedoAvailable(bool undo, bool redo)
{
    if (QAction* action = getTitleBarAction(undoAction))
        action->setEnabled(undo);
    if (QAction* action = getTitleBarAction(redoAction))
        action->setEnabled(redo);
}

bool vn_isFormularerfassung()
{
    return vnOptionsGlobal::getBoolOption(OptionKey::Formularerfassung);
}

vnNaviView* vn_getNaviView()
{
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    return window ? window->getMainNaviView() : nullptr;
}

void vnCommonMainWindow::progressBarStart(const QString& text, int minimum, int maximum, bool cancel, bool modal)
{
    const bool own = !vnMainProgressBar::isVisible();
    m_progressRuns.append(own);
    if (own)
        vnMainProgressBar::start(vn_replaceMacroText(text), minimum, maximum, cancel, modal);
}

void vnCommonMainWindow::progressBarStep()
{
    if (!m_progressRuns.isEmpty() && m_progressRuns.last())
        vnMainProgressBar::step(1);
}

void vnCommonMainWindow::progressBarStop()
{
    if (m_progressRuns.isEmpty())
        return;
    if (m_progressRuns.takeLast())
        vnMainProgressBar::close();
}
