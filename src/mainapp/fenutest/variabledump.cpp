#include "mainapp/fenutest/variabledump.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/flags/vnstatusflags.h"
#include "core/model/varlist.h"

#include <QDir>
#include <QFileInfo>

using KvoPlatformApi::UserFile;

const QString VariableDump::kFirstLine = QStringLiteral("# Variablenliste des Falls (Testlauf tolmWeb)");

namespace {

// A file the dump may write: none there, or one an earlier dump wrote.
bool isDumpOrMissing(const QString& path)
{
    const UserFile::Content content = UserFile::read(path, 64 * 1024 * 1024);
    if (content.state == UserFile::State::Missing)
        return true;
    return content.state == UserFile::State::Regular
        && (content.bytes + '\n').startsWith(VariableDump::kFirstLine.toUtf8() + '\n');
}

} // namespace

void VariableDump::run(const QString& casePath)
{
    const QFileInfo file(casePath);
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!file.exists() || !steuer)
        return;
    QStringList lines{kFirstLine};
    Varlist::writeVarlistDatapath(steuer, lines, true, false, steuer->getRootName(), 0, vnStatusFlags(), false, false);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';

    const QString name = file.completeBaseName() + QStringLiteral(".txt");
    QString path = file.absoluteDir().filePath(name);
    if (!isDumpOrMissing(path)) {
        const QString generated = file.absoluteDir().filePath(KVO_DevDirectories::getTestGenerationSubDir());
        vn_logWarning(QStringLiteral("Datei nicht von der Variablenliste geschrieben, sie bleibt erhalten; die "
                                     "Variablenliste steht im Generiert-Ordner. (Datei: %1)")
                          .arg(QDir::toNativeSeparators(path)));
        path = QDir(generated).filePath(name);
        if (!UserFile::makeFolder(generated) || !isDumpOrMissing(path)) {
            vn_logWarning(QStringLiteral("Variablenliste nicht geschrieben. (Datei: %1)").arg(QDir::toNativeSeparators(path)));
            return;
        }
    }
    if (!UserFile::write(path, bytes))
        vn_logWarning(QStringLiteral("Variablenliste nicht geschrieben. (Datei: %1)").arg(QDir::toNativeSeparators(path)));
}
