#include "peerlink/peerinfo.h"

#include <QFile>
#include <QStringList>

namespace KvoPlatformApi {
namespace PeerLink {

namespace {

// The fields of /proc/<pid>/stat after the program's name (which may hold
// blanks and parentheses, so the fields start after the last ")"): the
// state first, the start time as the twentieth. Empty when the process is
// gone.
QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.read(4096);
    const int name = stat.lastIndexOf(')');
    return name < 0 ? QList<QByteArray>() : stat.mid(name + 1).simplified().split(' ');
}

constexpr int kStateField = 0;
constexpr int kStartField = 19;

} // namespace

quint64 PeerInfo::startTimeOf(qint64 pid)
{
    return statFields(pid).value(kStartField).toULongLong();
}

bool PeerInfo::isRunning() const
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() <= kStartField)
        return false;
    const QByteArray state = fields.at(kStateField);
    return state != "Z" && state != "X" && (started == 0 || fields.at(kStartField).toULongLong() == started);
}

} // namespace PeerLink
} // namespace KvoPlatformApi
