#include "elster/taxoffice/taxofficefolder.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kMaxStemLength = 80;
constexpr int kMaxTries = 1000;

QString safeStem(const QString& stem)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString safe = QString(stem).replace(unsafe, QStringLiteral("_")).left(kMaxStemLength);
    return safe.isEmpty() ? QStringLiteral("datei") : safe;
}

} // namespace

QString TaxOfficeFolder::defaultRoot()
{
    const QString configured = qEnvironmentVariable(rootVariable());
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QDir(KvoPlatformApi::Directories::dataDir()).filePath(QStringLiteral("taxoffice"));
}

TaxOfficeFolder::TaxOfficeFolder() : TaxOfficeFolder(defaultRoot())
{
}

TaxOfficeFolder::TaxOfficeFolder(const QString& root) : m_root(QDir::cleanPath(root))
{
}

QString TaxOfficeFolder::path(Box box) const
{
    switch (box) {
    case Inbox: return QDir(m_root).filePath(QStringLiteral("inbox"));
    case Outbox: return QDir(m_root).filePath(QStringLiteral("outbox"));
    case Notices: return QDir(m_root).filePath(QStringLiteral("inbox/bescheide"));
    case Certificates: return QDir(m_root).filePath(QStringLiteral("zertifikate"));
    case UnlockLetters: return QDir(m_root).filePath(QStringLiteral("inbox/freischaltung"));
    case Registrations: return QDir(m_root).filePath(QStringLiteral("abrufservice"));
    case Objections: return QDir(m_root).filePath(QStringLiteral("einsprueche"));
    }
    return QString();
}

QString TaxOfficeFolder::rootFile(const QString& name) const
{
    return QDir(m_root).filePath(name);
}

bool TaxOfficeFolder::prepare(QString* problem) const
{
    for (const QString& folder : {m_root, path(Inbox), path(Outbox), path(Notices), path(Certificates),
                                  path(UnlockLetters), path(Registrations), path(Objections)}) {
        const QFileInfo info(folder);
        if (!info.exists() && !KvoPlatformApi::UserFile::makePrivateFolder(folder)) {
            *problem = QStringLiteral("Der Ordner des Finanzamts kann nicht angelegt werden.");
            return false;
        }
        const QFileInfo made(folder);
        if (!made.isDir() || !made.isWritable() || !made.isExecutable()) {
            *problem = QStringLiteral("In den Ordner des Finanzamts kann nicht geschrieben werden.");
            return false;
        }
    }
    return true;
}

QString TaxOfficeFolder::putFile(Box box, const QString& stem, const QString& suffix, const QByteArray& content,
                                 QString* problem) const
{
    if (!prepare(problem))
        return QString();
    const QDir dir(path(box));
    const QString base = safeStem(stem);
    for (int n = 1; n <= kMaxTries; ++n) {
        const QString name = n == 1 ? base + suffix : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        const QString target = dir.filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        KvoPlatformApi::WriteError error;
        if (KvoPlatformApi::UserFile::write(target, content, &error))
            return target;
        *problem = QStringLiteral("Die Abgabe konnte nicht gespeichert werden. %1")
                       .arg(KvoPlatformApi::WholeFileWriter::describe(error));
        return QString();
    }
    *problem = QStringLiteral("Im Ordner des Finanzamts ist kein freier Dateiname mehr.");
    return QString();
}
