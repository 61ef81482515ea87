#include "mainapp/fenutest/casedumps.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/params/hortelparameter.h"
#include "gui/navigation/vnnavitree.h"
#include "mainapp/fenutest/devdumps.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using KvoPlatformApi::UserFile;

namespace {

QString absoluteFromStart(const QString& path)
{
    const HortelParameter* parameters = HortelParameter::getInstanz();
    const QDir start(parameters && !parameters->startFolder().isEmpty() ? parameters->startFolder() : QDir::currentPath());
    return QDir::cleanPath(start.absoluteFilePath(path));
}

// Whether the file's folder lies in the data folder (links resolved).
bool inDataFolder(const QString& path)
{
    const QString data = QFileInfo(KvoPlatformApi::Directories::dataDir()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !data.isEmpty() && !folder.isEmpty() && (folder == data || folder.startsWith(data + QLatin1Char('/')));
}

} // namespace

void exportDlgTree(QTextStream& stream)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!tree || !tree->getRoot())
        return;
    for (const QString& line : DevDumps::naviTreeLines(*tree->getRoot()))
        stream << line << '\n';
}

void exportDump(QTextStream& stream, const QString& kind)
{
    const QString lower = kind.toLower();
    if (lower.startsWith(QLatin1String("protokol"))) {
        if (const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll())
            protocol->exportProto(stream);
    } else if (lower.startsWith(QLatin1String("db"))) {
        if (const Steuer* root = GetSteuerPtr(ProjektIndex::activeIndex()))
            writeUsedDialogsByName(*root, stream, kind);
    } else if (lower.startsWith(QLatin1String("navi"))) {
        exportDlgTree(stream);
    }
}

void exportToFile(const QString& prefix, const QString& target)
{
    const int hash = target.indexOf(QLatin1Char('#'));
    const QString kind = hash < 0 ? target : target.left(hash);
    const QString named = hash < 0 ? QString() : target.mid(hash + 1);
    const QString path = named.isEmpty() ? homeFile(prefix + QLatin1Char('.') + kind) : absoluteFromStart(named);
    const QString shown = QDir::toNativeSeparators(path);

    QString dump;
    QTextStream stream(&dump);
    exportDump(stream, kind);
    stream.flush();
    const QByteArray bytes = dump.toUtf8();

    if (inDataFolder(path)) {
        if (!UserFile::write(path, bytes))
            vn_logWarning(QStringLiteral("Export-Datei %1 konnte nicht geschrieben werden.").arg(shown));
        return;
    }
    // Elsewhere only a new file: a path a developer mistyped never costs a
    // file that is there.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        vn_logFatalError(QStringLiteral("Export-Datei %1 gibt es schon; sie wird nicht überschrieben.").arg(shown));
        return;
    }
    if (!UserFile::write(path, bytes))
        vn_logWarning(QStringLiteral("Export-Datei %1 konnte nicht geschrieben werden.").arg(shown));
}
