#include "mandverw/mvmsg.h"

#include "base/log/vnlog.h"
#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "peerlink/peerlinkserver.h"
#include "peerlink/peerpath.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QWidget>

using KvoPlatformApi::PeerLink::Notification;
using KvoPlatformApi::PeerLink::PeerInfo;
using KvoPlatformApi::PeerLink::PeerLinkServer;

namespace {

const char* const kSource = "mandverw/mvmsg";

// The product year the end notice names: this program is the 2018 product
// for the tax year 2017.
constexpr quint32 kProductYear = 2018;

struct LinkState
{
    // The bound peer; connection 0: none.
    PeerInfo peer;
    // The bound peer whose connection closed: while its process runs only
    // that process binds again, until the program has sent its end notice.
    // Process 0: none.
    PeerInfo held;
    QMetaObject::Connection watch;
    quint32 window = 0;
    QString openPath;
    QString casePath;
    QString databasePath;
    unsigned mandantNr = 0;
    unsigned fallNr = 0;
    quint32 status = 0;
    int fallJahr = 0;
};

LinkState& link()
{
    static LinkState state;
    return state;
}

bool isBound()
{
    return link().peer.connection != 0;
}

// Ends the binding. A peer that lost its connection keeps its claim (held);
// one that was unbound on purpose leaves none.
void unbind(const QString& why, bool keepClaim)
{
    LinkState& state = link();
    if (!isBound()) {
        if (!keepClaim)
            state.held = PeerInfo();
        return;
    }
    vn_logInfo(QStringLiteral("Mandantenverwaltung abgemeldet (%1): %2").arg(why, state.peer.describe()));
    QObject::disconnect(state.watch);
    if (PeerLinkServer* server = vnCommonApplication::peerLink())
        server->keepConnection(state.peer.connection, false);
    state.held = keepClaim ? state.peer : PeerInfo();
    state.peer = PeerInfo();
}

// The link unbinds when the bound peer's connection closes.
void watchConnection(PeerLinkServer* server)
{
    link().watch = QObject::connect(server, &PeerLinkServer::peersChanged, server, [server] {
        const quint64 bound = link().peer.connection;
        for (const PeerInfo& peer : server->peers()) {
            if (peer.connection == bound)
                return;
        }
        unbind(QStringLiteral("Verbindung geschlossen"), true);
    });
}

// Whether the sender is the program itself or the client-management program
// the link is bound to (or was, while it keeps its claim).
bool isOwnSender(const PeerInfo& sender)
{
    const LinkState& state = link();
    return sender.isLocal() || (isBound() ? sender.connection == state.peer.connection
                                          : state.held.pid != 0 && sender.pid == state.held.pid);
}

int process(const MvMessage& message)
{
    if (message.value == 0) {
        if (!isOwnSender(message.sender)) {
            vn_logWarning(QStringLiteral("Abmeldung von fremdem Absender abgewiesen: %1").arg(message.sender.describe()));
            return 1;
        }
        const bool sessionEnds = !message.sender.isLocal() && isBound();
        unbind(QStringLiteral("Code 100 mit 0"), false);
        // The client management ends its session: the program ends as
        // "Beenden" ends, after this answer and through the case gate.
        vnCommonMainWindow* window = sessionEnds ? vnCommonApplication::commonMainWidget() : nullptr;
        if (window)
            PostQtWmCommand(*window, CommandId::Quit);
        return 1;
    }
    if (isBound())
        return 1;
    PeerLinkServer* server = vnCommonApplication::peerLink();
    if (message.sender.isLocal() || message.sender.role != QLatin1String("mv")
        || message.sender.pid != qint64(message.value) || !server) {
        vn_logWarning(QStringLiteral("Anmeldung der Mandantenverwaltung abgewiesen (Wert %1): %2")
                          .arg(message.value)
                          .arg(message.sender.describe()));
        return 1;
    }
    // A peer whose connection was closed (by a flood, say) has not ended:
    // no other program takes its place until it does.
    LinkState& state = link();
    if (state.held.pid != 0 && message.sender.pid != state.held.pid && state.held.isRunning()) {
        vn_logWarning(QStringLiteral("Anmeldung der Mandantenverwaltung abgewiesen, die angemeldete (Prozess %1) "
                                     "läuft noch: %2")
                          .arg(state.held.pid)
                          .arg(message.sender.describe()));
        return 1;
    }
    state.peer = message.sender;
    state.held = PeerInfo();
    server->keepConnection(state.peer.connection);
    watchConnection(server);
    vn_logInfo(QStringLiteral("Mandantenverwaltung angemeldet: %1").arg(message.sender.describe()));
    return 1;
}

// A path from the message's text: refused (0, the path stays) when there is
// none, when it is longer than the link takes, not absolute or holds a
// control character, and, for a file to read, when it names no file.
int takePath(const MvMessage& message, QString* path)
{
    QString reason;
    if (!message.text)
        reason = QStringLiteral("kein Pfad");
    else if (message.text->toUtf8().size() > kMaxMvPathBytes)
        reason = QStringLiteral("Pfad länger als %1 Bytes").arg(kMaxMvPathBytes);
    else if (message.code == MV_CASE_PATH)
        KvoPlatformApi::PeerLink::checkPeerPathForm(*message.text, &reason);
    else
        KvoPlatformApi::PeerLink::checkPeerPath(*message.text, &reason);
    if (!reason.isEmpty()) {
        vn_logWarning(QStringLiteral("Pfad zu Code %1 abgewiesen: %2").arg(message.code).arg(reason));
        return 0;
    }
    *path = *message.text;
    return 1;
}

// Codes 200 and 201: the value goes back in the reply; the debug line keeps
// the form of a write into the sender's memory (its error number is ours: 0).
MvAnswer replyWith(const QString& what, quint32 value)
{
    vn_logInfo(QStringLiteral("true = WriteProcessMemory(%1=0x%2) ERR=0x%3")
                   .arg(what)
                   .arg(value, 8, 16, QLatin1Char('0'))
                   .arg(0, 8, 16, QLatin1Char('0')));
    return MvAnswer{1, value};
}

quint32 modalWindowId()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? quint32(modal->winId()) : 0;
}

MvAnswer fromBoundPeer(const MvMessage& message)
{
    LinkState& state = link();
    switch (message.code) {
    case MV_WINDOW: state.window = message.value; return {1, {}};
    case MV_OPEN_PATH: return {takePath(message, &state.openPath), {}};
    case MV_CASE_PATH: return {takePath(message, &state.casePath), {}};
    case MV_DATABASE_PATH: return {takePath(message, &state.databasePath), {}};
    case MV_MANDANT_NR: state.mandantNr = message.value; return {1, {}};
    case MV_STATUS: state.status = message.value; return {1, {}};
    case MV_FALL_NR: state.fallNr = message.value; return {1, {}};
    case MV_GET_STATUS: return replyWith(QStringLiteral("dwStatus"), state.status);
    case MV_GET_MODAL: return replyWith(QStringLiteral("hWnd"), modalWindowId());
    default: return {};
    }
}

bool isKnown(unsigned code)
{
    return (code >= MV_PROCESS && code <= MV_FALL_NR) || code == MV_GET_STATUS || code == MV_GET_MODAL;
}

void notifyBoundPeer(const Notification& notice)
{
    PeerLinkServer* server = vnCommonApplication::peerLink();
    if (isBound() && server)
        server->notifyConnection(link().peer.connection, notice);
}

} // namespace

MvAnswer vn_mvOnMessage(const MvMessage& message)
{
    if (!isKnown(message.code)) {
        kvo_logAssert(kSource, __LINE__, QString());
        return {};
    }
    if (message.code == MV_PROCESS)
        return {process(message), {}};
    if (!isBound() || message.sender.connection != link().peer.connection) {
        vn_logWarning(QStringLiteral("Code %1 von nicht angemeldetem Absender abgewiesen: %2")
                          .arg(message.code)
                          .arg(message.sender.describe()));
        return {};
    }
    return fromBoundPeer(message);
}

int vn_mvOnMessage(unsigned code, quint32 value)
{
    MvMessage message;
    message.code = code;
    message.value = value;
    return vn_mvOnMessage(message).result;
}

QString vn_mvGetOpenFilePath()
{
    return link().openPath;
}

QString vn_mvGetCaseFilePath()
{
    return link().casePath;
}

QString vn_mvGetMandantDbPath()
{
    return link().databasePath;
}

unsigned vn_mvGetMandantNr()
{
    return link().mandantNr;
}

unsigned vn_mvGetFallNr()
{
    return link().fallNr;
}

quint32 vn_mvGetWindow()
{
    return link().window;
}

int vn_mvGetStatus()
{
    return int(link().status);
}

int vn_mvGetFallJahr()
{
    const QString& path = link().casePath;
    if (path.size() > 8)
        link().fallJahr = path.right(4).toInt();
    return link().fallJahr;
}

unsigned vn_mvGetProcessId()
{
    if (!isBound()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("ThreadId"));
        return 0;
    }
    return unsigned(link().peer.pid);
}

bool vn_mvIsBound()
{
    return isBound();
}

int vn_mvSetStatusBits(int bits)
{
    link().status |= quint32(bits);
    return bits;
}

void vn_mvSignalWaitEvent()
{
    notifyBoundPeer(Notification{QStringLiteral("mv_waitfor_fenu"), 0, 0, std::nullopt});
}

void vn_mvSendProgramEnd()
{
    notifyBoundPeer(Notification{QStringLiteral("WM_COMMAND"), kProductYear, 1, std::nullopt});
    // The link has ended: a closed connection's claim lapses.
    link().held = PeerInfo();
}

void vn_mvResetLink()
{
    QObject::disconnect(link().watch);
    link() = LinkState();
}
