// Checks the form catalogue files at build time with the program's own
// reader: each error is printed as "<file>:<line>: <text>" and fails the
// build. Usage: formcheck <file.forms>...
#include "interview/formcatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<QPair<QString, QByteArray>> files;
    QTextStream err(stderr);
    for (const QString& name : app.arguments().mid(1)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            err << name << ":1: kann nicht gelesen werden\n";
            return 1;
        }
        files.append({QDir::current().relativeFilePath(QFileInfo(name).absoluteFilePath()), file.readAll()});
    }
    if (files.isEmpty()) {
        err << "formcheck: keine Katalogdateien\n";
        return 1;
    }
    QStringList errors;
    const FormCatalog catalog = FormCatalog::read(files, &errors);
    for (const QString& error : errors)
        err << error << '\n';
    return errors.isEmpty() && !catalog.isEmpty() ? 0 : 1;
}
