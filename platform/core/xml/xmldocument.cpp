#include "core/xml/xmldocument.h"

#include "base/log/vnlog.h"
#include "core/params/testmode.h"
#include "core/text/checkedreader.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr quint32 kReadFromWorkingDirectory = 0x400000;
constexpr qint64 kMaxDocumentSize = 4 * 1024 * 1024;

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QStringList searchFolders()
{
    QStringList folders;
    if (!overrideFolder().isEmpty())
        folders.append(overrideFolder());
    if (vn_getTestFlags() & kReadFromWorkingDirectory)
        folders.append(QDir::currentPath());
    folders.append(QStringLiteral(":/definitions"));
    return folders;
}

} // namespace

bool readXmlDocument(const QString& name, QDomDocument& dom)
{
    dom.clear();
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(name).hasMatch()) {
        vn_logWarning(QStringLiteral("XML-Definition: ungültiger Name"));
        return false;
    }
    const QString fileName = name.toLower() + QStringLiteral(".xml");
    for (const QString& folder : searchFolders()) {
        QFile file(QDir(folder).filePath(fileName));
        if (!file.exists())
            continue;
        if (file.size() > kMaxDocumentSize || !file.open(QIODevice::ReadOnly)) {
            vn_logWarning(QStringLiteral("XML-Definition %1 ist nicht lesbar").arg(file.fileName()));
            return false;
        }
        QString problem;
        if (!KvoPlatformApi::CheckedReader::readXml(file.readAll(), kMaxDocumentSize, &dom, &problem)) {
            vn_logWarning(QStringLiteral("XML-Definition %1: %2").arg(file.fileName(), problem));
            return false;
        }
        return true;
    }
    vn_logInfo(QStringLiteral("XML-Definition %1 gibt es nicht").arg(name));
    return false;
}

void KvoPlatformApi::setXmlDocumentFolder(const QString& folder)
{
    overrideFolder() = folder;
}
