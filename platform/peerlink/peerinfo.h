#pragma once

#include <QString>

namespace KvoPlatformApi {
namespace PeerLink {

// A connected peer as the server knows it: the number of its connection
// (counted from 1 for the server's life, never reused; 0 stands for the
// program itself), the role it named (empty until it names one) and, from
// the socket's credentials, its process and program.
struct PeerInfo
{
    quint64 connection = 0;
    QString role;
    qint64 pid = 0;
    QString executable; // the target of /proc/<pid>/exe; empty when unreadable
    // When the process started (clock ticks after boot, /proc/<pid>/stat),
    // so that a later process of the same number is not taken for it; 0
    // when unreadable.
    quint64 started = 0;

    bool isLocal() const { return connection == 0; }
    // Whether the peer's process still runs (a zombie has ended; another
    // process under its number is not it).
    bool isRunning() const;
    static quint64 startTimeOf(qint64 pid);
    // For log lines: connection, role (cut to 32 characters) and process.
    QString describe() const
    {
        return QStringLiteral("Verbindung %1, Rolle \"%2\", Prozess %3").arg(connection).arg(role.left(32)).arg(pid);
    }
};

} // namespace PeerLink
} // namespace KvoPlatformApi
