// fenu-samplecases: writes the sample cases of resources/samplecases into
// case files at build time (samplecasewriter.h describes the text).
//   fenu-samplecases --home <folder> --resources <folder> --taxoffice <folder>
//                    [--as <file> --year <year> --mode <mode>] [--list <file>] <description>...
// --list names a file that receives the paths written, one a line, once all
// are written (what an installation copies). With --as the descriptions go into that one file, with the year and mode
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
    QString listPath;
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
        } else if (argument == QLatin1String("--list") && !arguments.isEmpty()) {
            listPath = arguments.takeFirst();
        } else {
            descriptions.append(argument);
        }
    }
    if (home.isEmpty() || resources.isEmpty() || taxOffice.isEmpty() || descriptions.isEmpty()) {
        err << "usage: fenu-samplecases --home <folder> --resources <folder> --taxoffice <folder> "
               "[--as <file> --year <year> --mode <mode>] [--list <file>] <description>...\n";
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
    QStringList written;
    for (const QString& path : descriptions) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << path << ": cannot be read\n";
            return 1;
        }
        SampleCaseDescription description;
        QString error;
        if (!SampleCaseDescription::parse(path, file.readAll(), &description, &error)
            || !writer.write(description, &written, &error)) {
            err << error << '\n';
            return 1;
        }
    }
    if (!listPath.isEmpty()) {
        QFile list(listPath);
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            err << listPath << ": cannot be written\n";
            return 1;
        }
        QTextStream(&list) << written.join(QLatin1Char('\n')) << '\n';
    }
    return 0;
}
