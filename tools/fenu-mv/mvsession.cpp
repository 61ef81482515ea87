/*
 * Drives the client-management side of the peer link as a fixed sign-on followed by reactions to
 * events. start launches the program, polls until its link opens, takes the role, binds and hands
 * over the client and case. After that, takeNotices handles what the program reports and command
 * handles what the user types; both send requests through send, which prints every exchange.
 * m_ended is shared by the ways a session can end and keeps finished from being emitted twice.
 */
#include "mvsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

using KvoPlatformApi::PeerLink::Notification;
using KvoPlatformApi::PeerLink::PeerLinkClient;
using KvoPlatformApi::PeerLink::Reply;

namespace {

const QString mvMessage = QStringLiteral("WM_VN_MV_MESSAGE");
// The number this program gives for its window; the program only keeps it.
constexpr quint32 ownWindow = 1;
// Used both as the time allowed for one connection attempt and as the pause between attempts.
constexpr int pollMs = 200;

// Pads to eight digits, so 3 becomes 0x00000003.
QString hex(quint32 value)
{
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

} // namespace

// The stream is kept by reference and must outlive the session.
MvSession::MvSession(Settings settings, QTextStream& out, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_out(out)
{
    // Handled after the frame was read, so that a request sent for a notice
    // does not run inside the client's reading.
    connect(&m_client, &PeerLinkClient::notified, this,
            [this] { QMetaObject::invokeMethod(this, &MvSession::takeNotices, Qt::QueuedConnection); });
}

bool MvSession::start(const MvClient& client, const MvCase& fall, const QString& databasePath, QString* error)
{
    // A successful connection means the socket is already served. Going on would sign on to that
    // program instead of the one started here.
    PeerLinkClient probe;
    if (probe.connectToServer(m_settings.socketPath, 0)) {
        *error = QStringLiteral("Für diesen Ordner läuft bereits ein Steuerprogramm; beenden Sie es zuerst.");
        return false;
    }
    if (!m_settings.startProgram(error) || !connectToProgram(error))
        return false;
    const quint32 pid = quint32(QCoreApplication::applicationPid());
    const std::optional<Reply> role = m_client.nameRole(QStringLiteral("mv"), m_settings.replyTimeoutMs);
    if (!role || role->result != 1) {
        *error = QStringLiteral("Das Steuerprogramm nimmt die Rolle \"mv\" nicht an.");
        return false;
    }
    // The reply is not judged here; the status request that follows shows whether the binding took
    // effect.
    send(mvMessage, 100, pid);
    // Only a bound link answers the status word.
    const std::optional<Reply> bound = send(mvMessage, 200, 0);
    if (!bound || bound->result != 1) {
        *error = QStringLiteral("Das Steuerprogramm hat die Anmeldung nicht angenommen.");
        return false;
    }
    m_out << "Angemeldet beim Steuerprogramm als Prozess " << pid << ".\n";
    send(mvMessage, 101, ownWindow);
    send(mvMessage, 105, client.number);
    send(mvMessage, 107, fall.fallNr);
    send(mvMessage, 106, 0);
    // Code 102 goes out only for a case file that already exists. Code 103 carries the path in
    // either case, so a new case is announced by 103 alone.
    if (fall.fallNr != 0 && QFileInfo(fall.path).isFile())
        send(mvMessage, 102, 0, fall.path);
    send(mvMessage, 103, 0, fall.path);
    send(mvMessage, 104, 0, databasePath);
    m_out.flush();
    // Picks up notices that came in during the requests above without waiting for the event loop.
    takeNotices();
    return true;
}

bool MvSession::connectToProgram(QString* error)
{
    QElapsedTimer waited;
    waited.start();
    // The limit is checked after a failed attempt, so at least one is made. Each round pauses 200
    // ms, which allows at most about 300 attempts in the default 60000 ms.
    while (!m_client.connectToServer(m_settings.socketPath, pollMs)) {
        if (waited.elapsed() > m_settings.startTimeoutMs) {
            *error = QStringLiteral("Das Steuerprogramm hat seine Verbindung nicht geöffnet.");
            return false;
        }
        // Lets queued events, such as those of the started process, be handled during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, pollMs);
        QThread::msleep(pollMs);
    }
    return true;
}

// Blocks until the reply or the timeout and returns no value if none came. A status request may
// print as: WM_VN_MV_MESSAGE 200 0 -> 1 (Wert 0x00000003).
std::optional<Reply> MvSession::send(const QString& message, quint32 w, quint32 l, const std::optional<QString>& text)
{
    const std::optional<Reply> reply = m_client.request(message, w, l, text, m_settings.replyTimeoutMs);
    m_out << message << ' ' << w << ' ' << l;
    if (text)
        m_out << " \"" << *text << '"';
    if (reply) {
        m_out << " -> " << reply->result;
        if (reply->value)
            m_out << " (Wert " << hex(*reply->value) << ')';
    } else {
        m_out << " -> keine Antwort: " << m_client.errorString();
    }
    m_out << '\n';
    m_out.flush();
    return reply;
}

void MvSession::askStatus()
{
    const std::optional<Reply> status = send(mvMessage, 200, 0);
    if (status && status->result == 1 && status->value) {
        const quint32 word = *status->value;
        QStringList bits;
        // The bits are tested separately: 3 lists both texts, 2 only the second, and 0 prints the
        // number without parentheses.
        if (word & 1)
            bits << QStringLiteral("Bit 1: zurück zur Mandantenverwaltung");
        if (word & 2)
            bits << QStringLiteral("Bit 2: gespeichert");
        m_out << "Status " << hex(word) << (bits.isEmpty() ? QString() : QStringLiteral(" (") + bits.join(QStringLiteral(", ")) + QLatin1Char(')'))
              << '\n';
        m_out.flush();
    }
}

void MvSession::takeNotices()
{
    while (!m_ended) {
        // A wait of 0 takes only what has already arrived. Notices that come in while askStatus
        // waits for its reply are picked up by a later pass.
        const std::optional<Notification> notice = m_client.waitForNotification(0);
        if (!notice)
            break;
        m_out << "Nachricht " << notice->message << ' ' << notice->w << ' ' << notice->l << '\n';
        m_out.flush();
        if (notice->message == QLatin1String("mv_waitfor_fenu")) {
            askStatus();
        } else if (notice->message == QLatin1String("WM_COMMAND")) {
            // Set before the signal, so that a call coming back in from a slot finds the session
            // ended.
            m_ended = true;
            m_out << "Das Steuerprogramm wurde beendet.\n";
            m_out.flush();
            emit finished();
        }
    }
    // Checked after the loop, so notices received before the link closed are still handled, and an
    // end notice among them is not followed by a second finished.
    if (!m_ended && !m_client.isConnected()) {
        m_ended = true;
        m_out << "Die Verbindung zum Steuerprogramm ist geschlossen.\n";
        m_out.flush();
        emit finished();
    }
}

void MvSession::command(const QString& line)
{
    const QString word = line.trimmed();
    if (word == QLatin1String("front")) {
        send(QStringLiteral("WM_MV_SETFORGROUNDWINDOW"), 0, 0);
    } else if (word == QLatin1String("status")) {
        askStatus();
        send(mvMessage, 201, 0);
    } else if (word == QLatin1String("quit")) {
        // The same code as the sign-on, with 0 in place of the process id. The session is not
        // marked as ended here; that is left to takeNotices.
        send(mvMessage, 100, 0);
    } else if (!word.isEmpty()) {
        m_out << "Befehle: front, status, quit\n";
        m_out.flush();
    }
    takeNotices();
}
