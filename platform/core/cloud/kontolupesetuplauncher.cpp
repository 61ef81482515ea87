#include "core/cloud/kontolupesetuplauncher.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool KontolupeSetupLauncher::isSetupAddress(const QString& address)
{
    const QString registered = vn_translate(addressKey());
    return !registered.isEmpty() && registered != addressKey() && address.trimmed() == registered;
}

QString KontolupeSetupLauncher::programPath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {programDir.filePath(QStringLiteral("fenu-bank")),
                                     programDir.filePath(QStringLiteral("../tools/bank/fenu-bank"))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QString();
}

bool KontolupeSetupLauncher::start(const QString& userName)
{
    const QString program = programPath();
    if (program.isEmpty()) {
        vn_logError(QStringLiteral("Einrichtung des Bankdienstes: Programm fenu-bank nicht gefunden"));
        return false;
    }
    QStringList arguments{QStringLiteral("setup")};
    if (!userName.trimmed().isEmpty())
        arguments << QStringLiteral("--user") << userName.trimmed();
    if (!QProcess::startDetached(program, arguments)) {
        vn_logError(QStringLiteral("Einrichtung des Bankdienstes: %1 startet nicht").arg(program));
        return false;
    }
    return true;
}
