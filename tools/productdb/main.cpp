// Writes the product database from the resource tables (see
// productdatabasewriter.h). Usage:
//   fenu-productdb --output <database> --resources <resources folder> <file.forms>...
#include "productdatabasewriter.h"

#include "interview/formcatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = app.arguments().mid(1);
    QString output;
    QString resources;
    QList<QPair<QString, QByteArray>> formFiles;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--output") && !arguments.isEmpty()) {
            output = arguments.takeFirst();
        } else if (argument == QLatin1String("--resources") && !arguments.isEmpty()) {
            resources = arguments.takeFirst();
        } else {
            QFile file(argument);
            if (!file.open(QIODevice::ReadOnly)) {
                err << argument << ":1: kann nicht gelesen werden\n";
                return 1;
            }
            formFiles.append({QDir::current().relativeFilePath(QFileInfo(argument).absoluteFilePath()), file.readAll()});
        }
    }
    if (output.isEmpty() || resources.isEmpty() || formFiles.isEmpty()) {
        err << "fenu-productdb --output <Datenbank> --resources <Ordner> <Katalogdateien>\n";
        return 1;
    }
    QStringList formErrors;
    const FormCatalog forms = FormCatalog::read(formFiles, &formErrors);
    ProductDatabaseWriter writer(resources, forms);
    const bool ok = formErrors.isEmpty() && writer.read() && writer.write(output);
    for (const QString& error : formErrors + writer.errors())
        err << error << '\n';
    return ok ? 0 : 1;
}
