#include "gui/application/vncommonapplication.h"

#include "base/dirs/directories.h"
#include "base/dirs/privatefile.h"
#include "base/log/vnlog.h"
#include "core/ini/settingsfilecheck.h"
#include "core/macro/macrotext.h"
#include "core/params/hortelparameter.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnstyle.h"
#include "services/context/appcontext.h"
#include "services/dialog/dialoghelper.h"
#include "services/message/messageliteral.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <QSettings>
#include <QTimer>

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

} // namespace

vnCommonApplication::vnCommonApplication(int& argc, char** argv, bool terminal)
    : QApplication(argc, argv), m_terminal(terminal)
{
    KvoServices::AppContext::instance()->setTerminalApplication(terminal);
    setApplicationName(QStringLiteral("fenu"));
    setApplicationDisplayName(QStringLiteral("fenu"));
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
    setUpProgramMode();
    initAllLocal();
    if (m_terminal) {
        exitCleanUp();
        return m_exitStatus;
    }
    KvoPlatformApi::KvoFramelessMainWindow* window = createMainWindow();
    if (!window) {
        vn_logFatalError(QStringLiteral("Kein Hauptfenster erzeugt"));
        m_exitStatus = 1;
    } else {
        if (!mainWidget())
            setMainWidget(window);
        readSettings();
        if (vnCommonMainWindow* common = commonMainWidget())
            common->setMainCaption();
        window->show();
        QTimer::singleShot(0, this, &vnCommonApplication::afterFirstShow);
        m_exitStatus = exec();
        deleteMainWindow();
        delete mainWidget();
    }
    exitCleanUp();
    return m_exitStatus;
}

void vnCommonApplication::afterFirstShow()
{
    // A window closed before the event loop ran has nothing left to start.
    auto* window = qobject_cast<vnSteuerMainWindow*>(mainWidget());
    if (!window || !window->isVisible())
        return;
    window->doAfterShowMainWindow();
    tellSettingsProblems(window);
    // The case named on the command line opens after everything the start
    // of the mode selection has queued, so that nothing of it replaces the
    // case.
    const QString caseFile = caseFileArgument();
    if (!caseFile.isEmpty())
        QMetaObject::invokeMethod(
            window, [window, caseFile] { window->LoadProject(caseFile, 0, false); }, Qt::QueuedConnection);
}

void vnCommonApplication::tellSettingsProblems(QWidget* window)
{
    QString text;
    for (const SettingsFileCheck::Problem& problem : SettingsFileCheck::takeProblems()) {
        const QString file = KvoServices::messageLiteral(QDir::toNativeSeparators(problem.path));
        if (problem.setAsideAs.isEmpty())
            text += QStringLiteral("<p>Die Einstellungsdatei %1 enthält Einträge, die nicht gelesen werden können; "
                                   "für sie gelten die Standardeinstellungen.</p>")
                        .arg(file);
        else
            text += QStringLiteral("<p>Die Datei %1 ist keine gültige Einstellungsdatei. Sie wurde als %2 "
                                   "beiseitegelegt; es gelten die Standardeinstellungen.</p>")
                        .arg(file, KvoServices::messageLiteral(QDir::toNativeSeparators(problem.setAsideAs)));
    }
    if (!text.isEmpty())
        kvoMessageWarnung(window, text + QStringLiteral("<p>Einzelheiten stehen im Programmprotokoll.</p>"));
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
    if (widget->isMinimized())
        widget->showNormal();
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void vnCommonApplication::readSettings()
{
    QWidget* widget = mainWidget();
    if (!widget)
        return;
    const QSettings settings(windowSettingsFile(), QSettings::IniFormat);
    const QByteArray geometry = settings.value(geometryKey).toByteArray();
    if (!geometry.isEmpty() && widget->restoreGeometry(geometry))
        return;
    // First start: most of the screen, centred.
    const QRect screen = widget->screen()->availableGeometry();
    const QSize size = QSize(1200, 800).boundedTo(screen.size() * 0.9);
    widget->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen));
}

void vnCommonApplication::saveSettings(bool onlyWhenVisible)
{
    QWidget* widget = mainWidget();
    if (!widget || (onlyWhenVisible && !widget->isVisible()))
        return;
    KvoPlatformApi::makeFilePrivate(windowSettingsFile());
    QSettings settings(windowSettingsFile(), QSettings::IniFormat);
    settings.setValue(geometryKey, widget->saveGeometry());
}

vnCommonApplication* vn_getCommonApplication()
{
    return qobject_cast<vnCommonApplication*>(qApp);
}

vnCommonMainWindow* vn_getCommonMainWindow()
{
    return vnCommonApplication::commonMainWidget();
}
