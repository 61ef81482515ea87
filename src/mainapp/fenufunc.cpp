#include "mainapp/fenufunc.h"

#include "base/log/vnlog.h"
#include "core/params/hortelparameter.h"
#include "gui/application/vncommonapplication.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"
#include "mandverw/mvmsg.h"
#include "peerlink/peerlinkserver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>

using KvoPlatformApi::PeerLink::PeerInfo;

namespace {

std::function<int()>& dependentProgramsCheck()
{
    static std::function<int()> check;
    return check;
}

QString hex(qint64 number)
{
    return QStringLiteral("%1").arg(quint32(number), 8, 16, QLatin1Char('0'));
}

// The program of a process, read now: the process may have changed its
// program since it connected. An unreadable one is shown and stays empty.
QString programOf(qint64 pid)
{
    const QString path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (path.isEmpty()) {
        KvoServices::Message::message(vnCommonApplication::appMainWidget(false), QStringLiteral("Fehler"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Der Programmpfad des Prozesses %1 kann nicht gelesen werden."))
                                          .arg(QString::number(pid)));
    }
    return path;
}

// The dependent programs by process id, with their program paths.
QMap<qint64, QString> dependentPrograms()
{
    QMap<qint64, QString> programs;
    const auto* server = vnCommonApplication::peerLink();
    if (!server)
        return programs;
    const qint64 own = QCoreApplication::applicationPid();
    const bool clientManagement = HortelParameter::inMVMode();
    for (const PeerInfo& peer : server->peers()) {
        if (peer.pid == own) {
            vn_logInfo(QStringLiteral("Eigene Instanz: %1").arg(peer.describe()));
        } else if (clientManagement && peer.pid == qint64(vn_mvGetProcessId())) {
            vn_logInfo(QStringLiteral("Instanz der MV: %1").arg(peer.describe()));
        } else if (!programs.contains(peer.pid)) {
            vn_logInfo(QStringLiteral("Fremde Instanz: %1").arg(peer.describe()));
            programs.insert(peer.pid, programOf(peer.pid));
        }
        vn_logInfo(QStringLiteral("ProcessId = 0x%1 ThreadId = 0x%2").arg(hex(peer.pid), hex(0)));
    }
    return programs;
}

int checkPrograms()
{
    for (;;) {
        const QMap<qint64, QString> programs = dependentPrograms();
        if (programs.isEmpty())
            return 0;
        // The paths go in as values: shown as written, never read as HTML.
        const KvoServices::MessageList paths = KvoServices::MessageList::ofValues(programs.values());
        paths.logUnshown(QStringLiteral("Abhängiges Programm"));
        const KvoServices::MessageText question =
            KvoServices::MessageText(QStringLiteral("<p>Um den Vorgang fortzusetzen, müssen folgende abhängige Programme "
                                                    "zuvor beendet werden:"))
                .followedBy(paths.htmlList(QStringLiteral("<li><b>"), QStringLiteral("</b></li>")), QString())
                .followedBy(QStringLiteral("Bitte beenden Sie die genannten Programme und wählen dann OK, um "
                                           "fortzufahren.</p>"),
                            QString());
        const int answer = KvoServices::Message::ask(
            vnCommonApplication::appMainWidget(false), KvoServices::MessageIcon::Information, QStringLiteral("Hinweis"),
            question, KVO::DialogButton::Ok | KVO::DialogButton::Cancel, KVO::DialogButton::Ok,
            KVO::DialogButton::Cancel);
        if (answer != KVO::DialogButton::Ok)
            return programs.size();
    }
}

} // namespace

int vn_checkDependentPrograms()
{
    return dependentProgramsCheck() ? dependentProgramsCheck()() : checkPrograms();
}

void vn_setDependentProgramsCheck(std::function<int()> check)
{
    dependentProgramsCheck() = std::move(check);
}
