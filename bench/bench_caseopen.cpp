// One case file opened by the case store in a process of its own, as the
// program's open does (the bookings' pieces on every core at once, no
// window): wall and CPU time of the load, and the bookings it holds.
// Run it in turn with another build, and under a whole-process timer
// (/usr/bin/time -f '%R %M') for its page faults and peak memory.
// With --save it then saves the case into a temporary folder as the
// program's save does (the bookings' rows made with the write): its wall
// and CPU time.
// Usage: bench_caseopen <case file> [--save]   (QT_QPA_PLATFORM=offscreen)

#include "accounts/booking/sks0001.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

double processCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool save = arguments.size() == 3 && arguments.at(2) == QLatin1String("--save");
    if (arguments.size() != 2 && !save) {
        std::fprintf(stderr, "usage: bench_caseopen <case file> [--save]\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "bench_caseopen: no temporary folder for the program's own files\n");
        return 2;
    }
    qputenv("FENU_HOME", home.path().toLocal8Bit());
    Sks0001_::registerRecordClass();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processCpuMs();
    const int result = CaseStore::load(app.arguments().at(1), ProjektIndex::defaultIndex(), 0, nullptr, 0);
    const double ms = timer.nsecsElapsed() / 1e6;
    const double cpuMs = processCpuMs() - cpuStart;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
    const auto* bookings = steuer ? dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path())) : nullptr;
    std::printf("load %d: %.1f ms, CPU %.1f ms, %d bookings\n", result, ms, cpuMs,
                bookings ? bookings->countBookings() : 0);
    if (result != 0 || !save)
        return result == 0 ? 0 : 1;
    timer.restart();
    const double saveCpuStart = processCpuMs();
    const int saved = CaseStore::save(QDir(home.path()).filePath(QFileInfo(arguments.at(1)).fileName()),
                                      ProjektIndex::defaultIndex());
    std::printf("save %d: %.1f ms, CPU %.1f ms\n", saved, timer.nsecsElapsed() / 1e6, processCpuMs() - saveCpuStart);
    return saved == 0 ? 0 : 1;
}
