// A program that calls exit() while a thread of the program is at work or
// waits, as Qt does when the display server is gone; it exits with 3.
//   settings <folder>  settings writes still wait: <folder>/zuletzt.xml last
//   read <file>        the start's read of the case waits to be released
#include "core/case/casestore.h"
#include "core/ini/settingswriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString what = app.arguments().value(1);
    const QString path = app.arguments().value(2);
    if (what == QLatin1String("settings")) {
        const QDir folder(path);
        SettingsWriter::start(folder.path());
        for (int i = 0; i < 20; ++i)
            SettingsWriter::write(folder.filePath(QStringLiteral("vorher%1.xml").arg(i)), "<vorher/>");
        SettingsWriter::write(folder.filePath(QStringLiteral("zuletzt.xml")), "<zuletzt/>");
    } else if (what == QLatin1String("read")) {
        CaseStore::preload(path, CasePreloader::Begin::WhenReleased);
    }
    std::exit(3);
}
