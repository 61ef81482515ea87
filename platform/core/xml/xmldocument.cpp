#include "core/xml/xmldocument.h"

#include "base/log/vnlog.h"
#include "core/params/testmode.h"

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
        QString error;
        int line = 0;
        int column = 0;
        if (!dom.setContent(&file, &error, &line, &column)) {
            vn_logWarning(QStringLiteral("XML-Definition %1:%2:%3: %4").arg(file.fileName()).arg(line).arg(column).arg(error));
            dom.clear();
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
