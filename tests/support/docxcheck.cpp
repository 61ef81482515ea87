#include "docxcheck.h"

#include "office/docxpackage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The system's interpreter, where the Debian package installs the library.
QString python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

DocxReadBack readDocxBack(const QString& path)
{
    DocxReadBack read;
    const QString interpreter = python();
    if (interpreter.isEmpty())
        return read;
    QProcess run;
    run.start(interpreter, {QStringLiteral(FENU_DOCX_TEXT_SCRIPT), path});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit) {
        read.available = true;
        read.error = QStringLiteral("the reader did not finish");
        return read;
    }
    if (run.exitCode() == 3)
        return read;
    read.available = true;
    if (run.exitCode() != 0) {
        read.error = QString::fromUtf8(run.readAllStandardError()).trimmed();
        return read;
    }
    const QJsonObject answer = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    for (const QJsonValue& paragraph : answer.value(QStringLiteral("paragraphs")).toArray())
        read.paragraphs << paragraph.toString();
    const QJsonObject modes = answer.value(QStringLiteral("modes")).toObject();
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it)
        read.modes.insert(it.key(), it.value().toInt());
    return read;
}

QByteArray minimalDocx(const QByteArray& documentXml)
{
    DocxPackage package;
    package.setPart(QStringLiteral("[Content_Types].xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" "
                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/word/document.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                    "</Types>");
    package.setPart(QStringLiteral("_rels/.rels"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                    "Target=\"word/document.xml\"/></Relationships>");
    package.setPart(QStringLiteral("word/document.xml"), documentXml);
    return package.zipped();
}
