// fenu-docxpack: packs the parts of an Office Open XML document, kept as
// files of a folder in the sources, into a DOCX file.
//   fenu-docxpack --output <file.docx> <folder>
// "[Content_Types].xml" comes first, the other parts follow in name order.
#include "office/docxpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("--output")) {
        err << "fenu-docxpack --output <file.docx> <folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(3));
    QStringList names;
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(folder.relativeFilePath(it.next()));
    names.sort();
    const QString types = QStringLiteral("[Content_Types].xml");
    if (!names.removeOne(types)) {
        err << folder.path() << ": " << types << " fehlt\n";
        return 1;
    }
    names.prepend(types);
    DocxPackage package;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            err << file.fileName() << ": nicht lesbar\n";
            return 1;
        }
        package.setPart(name, file.readAll());
    }
    QDir().mkpath(QFileInfo(arguments.at(2)).absolutePath());
    QString error;
    if (!package.save(arguments.at(2), &error)) {
        err << arguments.at(2) << ": " << error << "\n";
        return 1;
    }
    return 0;
}
