#pragma once

#include "core/xml/xmldocument.h"

#include <QFile>
#include <QTemporaryDir>

namespace FenuTest {

// A folder of XML definitions searched before the program's own while it
// lives (readXmlDocument).
class DefinitionFolder
{
public:
    DefinitionFolder() { KvoPlatformApi::setXmlDocumentFolder(m_dir.path()); }
    ~DefinitionFolder() { KvoPlatformApi::setXmlDocumentFolder(QString()); }
    DefinitionFolder(const DefinitionFolder&) = delete;
    DefinitionFolder& operator=(const DefinitionFolder&) = delete;

    // The definition of that name ("TACHOUSTDATA") with this content.
    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(m_dir.filePath(name.toLower() + QStringLiteral(".xml")));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace FenuTest
