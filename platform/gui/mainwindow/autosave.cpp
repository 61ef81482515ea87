#include "gui/mainwindow/autosave.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/mainwindow/projectmainwindowinterface.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "peerlink/windowmessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

struct AutoSaveState
{
    int command = 0;
    QTime interval = QTime(0, 0);
    QPointer<QWidget> window;
    QTimer timer;
    QString name;
    bool saving = false;
    bool due = false;
};

AutoSaveState& state()
{
    static AutoSaveState* s = [] {
        auto* created = new AutoSaveState;
        QObject::connect(&created->timer, &QTimer::timeout, [] { AutoSave::tick(); });
        return created;
    }();
    return *s;
}

QTime configuredInterval()
{
    const int minutes = vnOptionsGlobal::getOptionData(QStringLiteral("AutoSaveIntervall")).toInt();
    return minutes > 0 && minutes < 24 * 60 ? QTime(0, 0).addSecs(minutes * 60) : QTime(0, 0);
}

int intervalMs()
{
    return QTime(0, 0).msecsTo(state().interval);
}

void startClock()
{
    if (intervalMs() > 0 && state().window)
        state().timer.start(intervalMs());
    else
        state().timer.stop();
}

} // namespace

void AutoSave::initAutoSave(int command)
{
    state().command = command;
    state().interval = configuredInterval();
    state().window.clear();
    state().timer.stop();
}

void AutoSave::cleanUpAutoSave()
{
    state().timer.stop();
    if (!state().name.isEmpty())
        QFile::remove(state().name);
}

void AutoSave::autoSave(QWidget* window, int interval)
{
    if (interval < 0) {
        state().window = window;
        startClock();
        return;
    }
    auto* project = dynamic_cast<ProjectMainWindowInterface*>(window);
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const Steuer* steuer = GetSteuerPtr(slot);
    // Not while a work runs (a save among them): its turn comes again.
    if (!project || intervalMs() <= 0 || state().saving || !state().due || WorkInProgress::running())
        return;
    if (steuer && steuer->SichernNoetig() != 0) {
        state().saving = true;
        const int result = project->saveProjectDB(getAutoSaveName(), slot.slot()).code;
        state().saving = false;
        if (result < 0)
            vn_logWarning(QStringLiteral("Automatische Sicherung fehlgeschlagen (Fehler %1)").arg(result));
    }
}

void AutoSave::tick()
{
    auto* window = qobject_cast<vnCommonMainWindow*>(state().window.data());
    if (!window || state().command == 0 || state().due)
        return;
    state().due = true;
    window->sendWindowMessage(KvoPlatformApi::WinApi::WM_TIMER, std::uint32_t(state().command), 0);
    state().due = false;
}

QTime AutoSave::autoSaveTime(const QTime& set)
{
    if (set.isValid())
        state().interval = set;
    return state().interval;
}

QString AutoSave::getAutoSaveName()
{
    if (state().name.isEmpty()) {
        const QString folder = KvoPlatformApi::Directories::dataDir() + QStringLiteral("/autosave");
        KvoPlatformApi::UserFile::makePrivateFolder(folder);
        state().name = QDir(folder).filePath(QStringLiteral("autosave-%1%2")
                                                 .arg(QCoreApplication::applicationPid())
                                                 .arg(vnCommonApplication::getCurrentFileExtensionWithPoint()));
    }
    return state().name;
}

bool AutoSave::isClockRunning()
{
    return state().timer.isActive();
}

bool AutoSave::isInAutoSave()
{
    return state().saving;
}

int AutoSave::command()
{
    return state().command;
}
