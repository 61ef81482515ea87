#include "peerlink/peerpath.h"

#include <QFile>

#include <sys/stat.h>

namespace KvoPlatformApi {
namespace PeerLink {

namespace {

bool refuse(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool checkPeerPathForm(const QString& path, QString* reason)
{
    if (path.toUtf8().size() > kMaxPeerPathBytes)
        return refuse(reason, QStringLiteral("Pfad länger als %1 Bytes").arg(kMaxPeerPathBytes));
    if (!path.startsWith(QLatin1Char('/')))
        return refuse(reason, QStringLiteral("kein absoluter Pfad"));
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return refuse(reason, QStringLiteral("Steuerzeichen im Pfad"));
    }
    return true;
}

bool checkPeerPath(const QString& path, QString* reason)
{
    if (!checkPeerPathForm(path, reason))
        return false;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(reason, QStringLiteral("keine vorhandene Datei"));
    return true;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
