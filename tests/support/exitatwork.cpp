// A program that calls exit() while a thread of the program is at work or
// waits, as Qt does when the display server is gone; it exits with 3.
//   settings <folder>  settings writes still wait: <folder>/zuletzt.xml last
//   read <file>        the start's read of the case waits to be released
//   behind <file>      a work behind the window writes <file> when exit() comes
#include "core/case/casestore.h"
#include "core/ini/settingswriter.h"
#include "gui/widgets/backgroundread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString what = app.arguments().value(1);
    const QString path = app.arguments().value(2);
    if (what == QLatin1String("settings")) {
        const QDir folder(path);
        SettingsWriter::start(folder.path());
        for (int i = 0; i < 20; ++i)
            SettingsWriter::write(folder.filePath(QStringLiteral("vorher%1.xml").arg(i)), "<vorher/>");
        SettingsWriter::write(folder.filePath(QStringLiteral("zuletzt.xml")), "<zuletzt/>");
    } else if (what == QLatin1String("read")) {
        CaseStore::preload(path, CasePreloader::Begin::NowNarrow);
    } else if (what == QLatin1String("behind")) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        runBehindWindow(QStringLiteral("Wird gespeichert …"), QStringLiteral("Der Fall wird noch gespeichert."), [path] {
            // Still at work when exit() ends the window's loop.
            QThread::msleep(100);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("fertig");
        });
    }
    std::exit(3);
}
