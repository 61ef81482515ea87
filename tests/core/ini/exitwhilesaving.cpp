// A program that calls exit() while settings writes still wait, as Qt does
// when the display server is gone: the writer's thread must write them and
// end before the statics go. Writes <folder>/zuletzt.xml last, after some
// others, and exits with 3.
#include "core/ini/settingswriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDir folder(app.arguments().value(1));
    SettingsWriter::start(folder.path());
    for (int i = 0; i < 20; ++i)
        SettingsWriter::write(folder.filePath(QStringLiteral("vorher%1.xml").arg(i)), "<vorher/>");
    SettingsWriter::write(folder.filePath(QStringLiteral("zuletzt.xml")), "<zuletzt/>");
    std::exit(3);
}
