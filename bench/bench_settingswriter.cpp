// Remembered settings (a CSV column mapping, a window's place) written while
// another process writes to the same disk with a sync after every block: the
// longest and the median turn of the window's thread that writes a setting,
// each save on the window's thread (as before) against the settings writer's
// thread, paired in alternating rounds.
//
//   bench_settingswriter [saves] [rounds] [--no-load]
//
// The settings folder is a fresh folder below the current one (run it on the
// disk under test, not on a tmpfs, where a sync costs nothing).
#include "core/ini/fenuini.h"
#include "core/ini/settingswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Turns
{
    double longest = 0;
    double median = 0;
};

// saves turns of the event loop, each writing one changed value as the CSV
// wizard remembers its columns; the time of each turn.
Turns measure(int saves, int round)
{
    std::vector<double> turns;
    int left = saves;
    QTimer next;
    next.setInterval(2);
    QObject::connect(&next, &QTimer::timeout, [&] {
        QElapsedTimer turn;
        turn.start();
        FenuIni(QStringLiteral("CsvSpalten")).writeString(QStringLiteral("Kopf%1").arg(left % 20),
                                                          QStringLiteral("%1,%2,3,-1").arg(round).arg(left));
        turns.push_back(turn.nsecsElapsed() / 1e6);
        if (--left == 0)
            QCoreApplication::exit();
    });
    next.start();
    QCoreApplication::exec();
    if (!SettingsWriter::flush(std::chrono::minutes(1)))
        qWarning("settings writes still waiting after a minute");
    std::sort(turns.begin(), turns.end());
    return {turns.back(), turns.at(turns.size() / 2)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool load = !args.removeAll(QStringLiteral("--no-load"));
    const int saves = args.value(0, QStringLiteral("200")).toInt();
    const int rounds = args.value(1, QStringLiteral("3")).toInt();

    QTemporaryDir home(QDir::current().filePath(QStringLiteral("bench-settings-XXXXXX")));
    qputenv("FENU_HOME", home.path().toLocal8Bit());
    QProcess dd;
    if (load) {
        dd.start(QStringLiteral("dd"), {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + home.filePath(QStringLiteral("last")),
                                        QStringLiteral("bs=64k"), QStringLiteral("count=1000000"), QStringLiteral("oflag=sync")});
        dd.waitForStarted();
    }
    std::printf("%d saves a round, %s\n", saves, load ? "dd oflag=sync beside" : "no other writer");
    std::printf("%-8s %-22s %12s %12s\n", "round", "saved on", "longest ms", "median ms");
    for (int round = 1; round <= rounds; ++round) {
        const Turns direct = measure(saves, round);
        SettingsWriter::start(home.filePath(QStringLiteral("settings")));
        const Turns behind = measure(saves, round);
        SettingsWriter::stop();
        std::printf("%-8d %-22s %12.2f %12.3f\n", round, "the window's thread", direct.longest, direct.median);
        std::printf("%-8d %-22s %12.2f %12.3f\n", round, "the writer's thread", behind.longest, behind.median);
    }
    if (load) {
        dd.kill();
        dd.waitForFinished();
    }
    return 0;
}
