#include "base/files/localprocess.h"

#include <QCryptographicHash>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

bool vn_isProcessRunning(qint64 pid)
{
    // A process of another user answers EPERM: it runs.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

QString vn_computerId()
{
    static const QString id = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return id;
}
