#include "gui/application/vncommonapplication.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "gui/application/readaheadline.h"
#include "gui/application/sessionend.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"
#include "core/macro/macrotext.h"
#include "core/params/hortelparameter.h"
#include "core/ini/fenuini.h"
#include "core/ini/inifile.h"
#include "gui/application/vnpeerdelivery.h"
#include "gui/application/vntestrun.h"
#include "gui/application/vntestwatchdog.h"
#include "gui/application/workinprogress.h"
#include "gui/application/vnprinterwatcher.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnstyle.h"
#include "gui/util/centerwidget.h"
#include "interview/formcatalog.h"
#include "peerlink/peerinstance.h"
#include "peerlink/peerlinkserver.h"
#include "kvoservices/context/appcontext.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/message/messagetext.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The services library keeps the main widget for its dialogs.
QWidget* mainWidget()
{
    return KvoServices::DialogHelper::mainWidget();
}

QString windowSettingsFile()
{
    return QDir(KvoPlatformApi::Directories::settingsDir()).filePath(QStringLiteral("window.ini"));
}

const QString geometryKey = QStringLiteral("MainWindow/geometry");

// How long a second start waits for the running instance.
const int forwardTimeoutMs = 5000;
// How often the printer list is read.
const int printerCheckMs = 60000;
// How many boxes the end of the session closes before it ends all the same.
const int maxBoxesClosedForTheEnd = 20;

// How long the start waits for the main window's first paint before it
// opens the cases named on the command line all the same.
const int firstPaintWaitMs = 2000;

// Runs work once, in the turn after the window was first exposed (and so
// painted), or at the latest after firstPaintWaitMs: reading a large case
// must not keep the window from showing. A case read ahead
// (CaseStore::preload) is waited for with the window answering and a
// progress line in it, so that its load takes the read over without
// holding the window still. Until the
// work runs, the work is running (WorkInProgress): a case the user opens
// or makes meanwhile is refused with a line, a second start's waits, so
// that the case of the command line never replaces it afterwards.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window),
          m_work(std::move(work)),
          m_starting(std::make_unique<WorkInProgress::Scope>(
              QStringLiteral("Der Fall aus dem Programmaufruf wird noch gelesen: bitte warten Sie, bis er "
                             "geöffnet ist, oder brechen Sie das Lesen unten im Fenster ab.")))
    {
        // A main window held back for its stand-in is not waited for.
        QWindow* handle = window->windowHandle();
        if (!handle || handle->isExposed() || !window->isVisible()) {
            run();
            return;
        }
        handle->installEventFilter(this);
        QTimer::singleShot(firstPaintWaitMs, this, &AfterFirstPaint::run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose paints the window before the queued work comes.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            run();
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        // The work's own open asks for running work: it ends as the work begins.
        runWhenReadAheadIsIn(
            parent(),
            [work = std::exchange(m_work, {}), starting = std::shared_ptr<WorkInProgress::Scope>(std::move(m_starting))]() mutable {
                starting.reset();
                work();
            });
        deleteLater();
    }

    std::function<void()> m_work;
    std::unique_ptr<WorkInProgress::Scope> m_starting;
};

QPointer<KvoPlatformApi::PeerLink::PeerLinkServer>& servedPeerLink()
{
    static QPointer<KvoPlatformApi::PeerLink::PeerLinkServer> server;
    return server;
}

} // namespace

vnCommonApplication::vnCommonApplication(int& argc, char** argv, bool terminal)
    : QApplication(argc, argv), m_terminal(terminal)
{
    // Every write checks its result and says why it failed: a file-size limit
    // (ulimit -f) must fail the write (EFBIG) instead of ending the process.
    // Caught rather than ignored: a caught signal is back at its default in
    // every program started from here (exec), an ignored one would stay so.
    struct sigaction fileSizeLimit = {};
    fileSizeLimit.sa_handler = [](int) {};
    fileSizeLimit.sa_flags = SA_RESTART;
    sigemptyset(&fileSizeLimit.sa_mask);
    ::sigaction(SIGXFSZ, &fileSizeLimit, nullptr);
    KvoServices::AppContext::instance()->setTerminalApplication(terminal);
    setApplicationName(QStringLiteral("fenu"));
    setApplicationDisplayName(QStringLiteral("fenu"));
    installGermanQtTexts();
    // "$COLOR" in texts takes the program's colour table.
    vn_setMacroColorLookup([](const QString& key) {
        const QColor color = vn_getColor(key);
        return color.isValid() ? color.name() : QString();
    });
}

vnCommonApplication::~vnCommonApplication() = default;

int vnCommonApplication::main()
{
    HortelParameter::init(arguments());
    if (!m_terminal && forwardToRunningInstance())
        return m_exitStatus;
    if (!m_terminal)
        SettingsWriter::start(KvoPlatformApi::Directories::settingsDir());
    // The form catalogue gives the records of every case their fields and
    // types, before the first case is made or loaded.
    FormCatalog::instance();
    setUpProgramMode();
    initAllLocal();
    if (m_terminal) {
        exitCleanUp();
        return m_exitStatus;
    }
    vnPrinterWatcher printers;
    KvoPlatformApi::KvoFramelessMainWindow* window = createMainWindow();
    if (!window) {
        vn_logFatalError(QStringLiteral("Kein Hauptfenster erzeugt"));
        m_exitStatus = 1;
    } else {
        if (!mainWidget())
            setMainWidget(window);
        readSettings();
        if (vnCommonMainWindow* common = commonMainWidget()) {
            common->setMainCaption();
            // The main window alone ends the program: it may be hidden while
            // a window of its own stands in for it.
            setQuitOnLastWindowClosed(false);
            connect(common, &vnCommonMainWindow::mainWindowClosed, this, &QCoreApplication::quit,
                    Qt::QueuedConnection);
        }
        vnCommonMainWindow* common = commonMainWidget();
        m_mainWindowHeldBack = common && common->holdBackForStandIn();
        if (!m_mainWindowHeldBack)
            window->show();
        QTimer::singleShot(0, this, &vnCommonApplication::afterFirstShow);
        releaseReadAheadWhenShown(firstPaintWaitMs, [this] {
            if (vnCommonMainWindow* held = m_mainWindowHeldBack ? commonMainWidget() : nullptr)
                held->buildMenuAhead();
        });
        printers.start(printerCheckMs);
        const SessionEndWatch sessionEnd([this] { endSession(); });
        m_exitStatus = exec();
        vnTestWatchdog::stop();
        deleteMainWindow();
        delete mainWidget();
    }
    closePeerLink();
    exitCleanUp();
    // A settings write the medium does not finish is left behind (and
    // named); its thread must not see the statics destroyed.
    if (!SettingsWriter::stop())
        std::_Exit(m_exitStatus);
    return m_exitStatus;
}

bool vnCommonApplication::forwardToRunningInstance()
{
    auto* server = new KvoPlatformApi::PeerLink::PeerLinkServer(this);
    server->setHandler(&vn_deliverPeerRequest);
    // A case named on the command line goes along: the running program
    // opens it, as this start would have.
    const QString caseFile = caseFileArgument();
    const KvoPlatformApi::PeerLink::InstanceClaim claim = KvoPlatformApi::PeerLink::claimInstance(
        *server, QStringLiteral("WM_VN_SETFORGROUNDWINDOW18"), forwardTimeoutMs,
        caseFile.isEmpty() ? std::nullopt : std::optional<QString>(caseFile));
    if (claim == KvoPlatformApi::PeerLink::InstanceClaim::Serving) {
        servedPeerLink() = server;
        return false;
    }
    delete server;
    // The program runs already: a second one on the same settings would
    // write over what the first one writes.
    if (claim == KvoPlatformApi::PeerLink::InstanceClaim::Unanswered)
        kvoMessageHinweis(nullptr, QStringLiteral("Das Programm läuft bereits, antwortet aber zurzeit nicht. Bitte "
                                                  "versuchen Sie es gleich noch einmal."));
    return claim != KvoPlatformApi::PeerLink::InstanceClaim::Off;
}

void vnCommonApplication::closePeerLink()
{
    delete servedPeerLink().data();
}

KvoPlatformApi::PeerLink::PeerLinkServer* vnCommonApplication::peerLink()
{
    return servedPeerLink();
}

void vnCommonApplication::setPeerLink(KvoPlatformApi::PeerLink::PeerLinkServer* server)
{
    servedPeerLink() = server;
}

void vnCommonApplication::afterFirstShow()
{
    // A window closed before the event loop ran has nothing left to start.
    auto* window = qobject_cast<vnSteuerMainWindow*>(mainWidget());
    if (!window || (!window->isVisible() && !m_mainWindowHeldBack))
        return;
    window->doAfterShowMainWindow();
    // What the start queued comes first: the window standing in for the main
    // window is shown in a later turn, and nothing may show the main window
    // before it.
    QMetaObject::invokeMethod(
        window, [this, window] { afterStartQueued(window); }, Qt::QueuedConnection);
}

void vnCommonApplication::afterStartQueued(vnSteuerMainWindow* window)
{
    if (m_mainWindowHeldBack) {
        const QWidgetList windows = topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(), [](const QWidget* shown) { return shown->isVisible(); }))
            window->show();
        window->makeToolbarOnce();
    }
    // After what the start queued (the start centre, a window of its own),
    // so that the notice is not hidden behind it.
    QMetaObject::invokeMethod(
        window,
        [window] {
            tellSettingsProblems(window);
            // A settings file that cannot be written later is told when it happens.
            SettingsFileCheck::setProblemListener([window = QPointer<QWidget>(window)] {
                QMetaObject::invokeMethod(
                    window, [window] { tellSettingsProblems(window); }, Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
    // The cases named on the command line open (or a test run starts) after
    // the window's first paint and after everything the start of the mode
    // selection has queued, so that nothing of it replaces the case.
    HortelParameter* parameters = HortelParameter::getInstanz();
    if (!parameters)
        return;
    const bool testRun = parameters->isTestRun();
    if (!testRun && caseFileArgument().isEmpty())
        return;
    if (testRun)
        vnTestWatchdog::start();
    new AfterFirstPaint(window, [window, parameters, testRun] {
        QStringList cases;
        FenuIni ini;
        const int loaded = window->runRegressionTests(cases, window, &ini, parameters);
        if (testRun)
            vnTestRun::finish(window, parameters, loaded);
    });
}

void vnCommonApplication::endSession()
{
    static UnattendedUser unattended;
    KvoServices::UserInteraction::install(&unattended);
    cancelReadAhead();
    // The command that asked ends unanswered first; the end comes after it.
    QWidget* box = activeModalWidget();
    if (box && m_boxesClosedForTheEnd++ < maxBoxesClosedForTheEnd) {
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
        QMetaObject::invokeMethod(this, &vnCommonApplication::endSession, Qt::QueuedConnection);
        return;
    }
    if (WorkInProgress::running()) {
        vn_logInfo(QStringLiteral("Ende der Sitzung: eine Arbeit läuft noch, das Programm endet nach ihr"));
        WorkInProgress::whenIdle(this, [this] { endSession(); });
        return;
    }
    vn_quitApplication();
    QWidget* window = mainWidget();
    if (window && window->isVisible())
        vn_logWarning(QStringLiteral("Ende der Sitzung: das Hauptfenster bleibt offen"));
}

void vnCommonApplication::installGermanQtTexts()
{
    // Qt's own dialogs (standard buttons, file dialog) speak German like the
    // rest of the program; the texts come with the system's Qt translations.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        vn_logWarning(QStringLiteral("Deutsche Texte von Qt fehlen (Paket qttranslations5-l10n)"));
}

bool vnCommonApplication::openCaseFileArgument(vnSteuerMainWindow* window, const QString& caseFile)
{
    // A load answers a missing file without a word; named on the command
    // line, the user is told which file was not found.
    if (!QFileInfo(caseFile).isFile()) {
        kvoMessageError(window, KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden."))
                                    .arg(QDir::toNativeSeparators(caseFile)));
        return false;
    }
    return window->openProjectByPath(caseFile);
}

void vnCommonApplication::tellSettingsProblems(QWidget* window)
{
    // The file names go in as values, one marker each.
    QString text;
    QStringList files;
    const auto marker = [&files](const QString& path) {
        files.append(QDir::toNativeSeparators(path));
        return QStringLiteral("%") + QString::number(files.size());
    };
    for (const SettingsFileCheck::Problem& problem : SettingsFileCheck::takeProblems()) {
        const QString file = marker(problem.path);
        if (!problem.refusedBecause.isEmpty())
            text += QStringLiteral("<p>Die Einstellungsdatei ") + file + QStringLiteral(" wird nicht verwendet: ")
                    + problem.refusedBecause.toHtmlEscaped()
                    + QStringLiteral(". Es gelten die Standardeinstellungen; die Datei bleibt unverändert.</p>");
        else if (!problem.notWrittenBecause.isEmpty())
            text += QStringLiteral("<p>Die Einstellungsdatei ") + file + QStringLiteral(" konnte nicht gespeichert werden. ")
                    + problem.notWrittenBecause.toHtmlEscaped()
                    + QStringLiteral(" Sie bleibt, wie sie war.</p>");
        else if (problem.setAsideAs.isEmpty())
            text += QStringLiteral("<p>Die Einstellungsdatei ") + file
                    + QStringLiteral(" enthält Einträge, die nicht gelesen werden können; "
                                     "für sie gelten die Standardeinstellungen.</p>");
        else
            text += QStringLiteral("<p>Die Datei ") + file + QStringLiteral(" ist keine gültige Einstellungsdatei. Sie wurde als ")
                    + marker(problem.setAsideAs)
                    + QStringLiteral(" beiseitegelegt; es gelten die Standardeinstellungen.</p>");
    }
    if (!text.isEmpty())
        text += QStringLiteral("<p>Einzelheiten stehen im Programmprotokoll.</p>");
    const QString logUnusable = KvoPlatformApi::Log::takeUnusableReason();
    if (!logUnusable.isEmpty())
        text += QStringLiteral("<p>Das Programmprotokoll ") + marker(KvoPlatformApi::Log::file())
                + QStringLiteral(" wird nicht geschrieben: ") + logUnusable.toHtmlEscaped() + QStringLiteral(".</p>");
    if (text.isEmpty())
        return;
    KvoServices::MessageText message(text);
    for (const QString& file : files)
        message = message.arg(file);
    kvoMessageWarnung(window, message);
}

QString vnCommonApplication::caseFileArgument() const
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    if (!parameters)
        return QString();
    QStringList files;
    parameters->getProjectList(files);
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();
}

void vnCommonApplication::setMainWidget(QWidget* widget)
{
    KvoServices::DialogHelper::setMainWidget(widget);
}

QWidget* vnCommonApplication::appMainWidget(bool visibleOnly)
{
    QWidget* widget = mainWidget();
    if (visibleOnly && widget && !widget->isVisible())
        return nullptr;
    return widget;
}

vnCommonMainWindow* vnCommonApplication::commonMainWidget()
{
    return qobject_cast<vnCommonMainWindow*>(mainWidget());
}

void vnCommonApplication::activateMainWidget()
{
    QWidget* widget = mainWidget();
    if (!widget)
        return;
    if (widget->isHidden()) {
        for (QWidget* window : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (window->isWindow() && window->isVisible()) {
                window->raise();
                window->activateWindow();
                return;
            }
        }
    }
    if (widget->isMinimized())
        widget->showNormal();
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void vnCommonApplication::startSplash()
{
    QPixmap picture(480, 240);
    picture.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPointSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextWordWrap, applicationDisplayName());
    }
    auto* splash = new QSplashScreen(picture);
    splash->setObjectName(QStringLiteral("vnSplash"));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QTimer::singleShot(3000, splash, &QWidget::close);
}

void vnCommonApplication::readSettings()
{
    QWidget* widget = mainWidget();
    if (!widget)
        return;
    if (SettingsFileCheck::prepare(windowSettingsFile())) {
        const QByteArray geometry = IniFile::of(windowSettingsFile())->value(geometryKey).toByteArray();
        if (!geometry.isEmpty() && widget->restoreGeometry(geometry)) {
            // Stored on a larger screen, the window is fitted into this one.
            if (widget->windowState() == Qt::WindowNoState)
                vn_fitOnScreen(widget);
            return;
        }
    }
    // First start: most of the screen, centred; a screen too small for the
    // window's preferred size gets all of it, as the pages need every pixel.
    const QRect screen = widget->screen()->availableGeometry();
    const QSize preferred(1200, 800);
    const QSize size = preferred.boundedTo(screen.size() * 0.9);
    widget->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen));
    if (size != preferred)
        widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
}

void vnCommonApplication::saveSettings(bool onlyWhenVisible)
{
    QWidget* widget = mainWidget();
    if (!widget || (onlyWhenVisible && !widget->isVisible()) || !SettingsFileCheck::mayWrite(windowSettingsFile()))
        return;
    const std::shared_ptr<IniFile> settings = IniFile::of(windowSettingsFile());
    settings->setValue(geometryKey, widget->saveGeometry());
    SettingsWriter::save(settings);
}

vnCommonApplication* vn_getCommonApplication()
{
    return qobject_cast<vnCommonApplication*>(qApp);
}

vnCommonMainWindow* vn_getCommonMainWindow()
{
    return vnCommonApplication::commonMainWidget();
}

void vn_quitApplication()
{
    if (QWidget* window = mainWidget()) {
        window->close();
        return;
    }
    // Without a window (not made yet, or gone) the loop ends as the window's
    // close ends it, queued: also when it runs only later, and always with
    // the teardown after it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
