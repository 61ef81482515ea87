// The include check of the library layers, run by CTest: prints every
// forbidden include as "<file>:<line>: <text>" and fails when there is one.
// Usage: layercheck <layers.txt> <source folder>
#include "layercheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        err << "usage: layercheck <layers.txt> <source folder>\n";
        return 2;
    }
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << arguments.at(1) << ":1: cannot be read\n";
        return 2;
    }
    QStringList problems;
    const LayerCheck::Layers layers =
        LayerCheck::parseLayers(QString::fromUtf8(file.readAll()), arguments.at(1), &problems);
    int files = 0;
    problems += LayerCheck::check(layers, arguments.at(2), &files);
    for (const QString& problem : problems)
        err << problem << '\n';
    out << "layercheck: " << files << " files of " << layers.libraries.size() << " libraries, "
        << problems.size() << " problems\n";
    return problems.isEmpty() && files > 0 ? 0 : 1;
}
