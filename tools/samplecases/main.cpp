// fenu-samplecases: writes the sample cases of resources/samplecases into
// case files at build time (samplecasewriter.h describes the text).
//   fenu-samplecases --home <folder> --resources <folder> --taxoffice <folder>
//                    [--as <file> --year <year> --mode <mode>] <description>...
// With --as the descriptions go into that one file, with the year and mode
// given (each optional) and without the mark Musterfall (the tests' cases).
#include "samplecases/samplecasewriter.h"

#include "interview/formcatalog.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The filed returns are written as PDF, which needs fonts.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QTextStream err(stderr);
    QString home;
    QString resources;
    QString taxOffice;
    QStringList descriptions;
    QString asPath;
    int asYear = 0;
    quint32 asMode = 0;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if ((argument == QLatin1String("--home") || argument == QLatin1String("--resources")
             || argument == QLatin1String("--taxoffice"))
            && !arguments.isEmpty()) {
            (argument == QLatin1String("--home") ? home : argument == QLatin1String("--resources") ? resources : taxOffice)
                = arguments.takeFirst();
        } else if (argument == QLatin1String("--as") && !arguments.isEmpty()) {
            asPath = arguments.takeFirst();
        } else if (argument == QLatin1String("--year") && !arguments.isEmpty()) {
            asYear = arguments.takeFirst().toInt();
        } else if (argument == QLatin1String("--mode") && !arguments.isEmpty()) {
            asMode = SampleCaseWriter::number(arguments.takeFirst(), nullptr);
        } else {
            descriptions.append(argument);
        }
    }
    if (home.isEmpty() || resources.isEmpty() || taxOffice.isEmpty() || descriptions.isEmpty()) {
        err << "usage: fenu-samplecases --home <folder> --resources <folder> --taxoffice <folder> "
               "[--as <file> --year <year> --mode <mode>] <description>...\n";
        return 2;
    }
    const FormCatalog& catalog = FormCatalog::instance();
    if (catalog.isEmpty()) {
        err << "fenu-samplecases: the form catalogue does not read\n";
        return 1;
    }
    SampleCaseWriter writer(catalog, home, resources, taxOffice);
    if (!asPath.isEmpty())
        writer.writeAs(asPath, asYear, asMode);
    for (const QString& path : descriptions) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << path << ": cannot be read\n";
            return 1;
        }
        SampleCaseDescription description;
        QString error;
        QStringList written;
        if (!SampleCaseDescription::parse(path, file.readAll(), &description, &error)
            || !writer.write(description, &written, &error)) {
            err << error << '\n';
            return 1;
        }
    }
    return 0;
}
