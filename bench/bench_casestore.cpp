// Saves and reloads a large case and prints how long each step took, so a
// change to the case store can be compared against the previous figures.
// Usage: bench_casestore [number of values, default 20000]

#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("FENU_HOME", home.path().toLocal8Bit());
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betrag").arg(i);
        steuer->setValue(path, DatenTyp::amount(i * 1.25));
    }
    const QString file = home.filePath(QStringLiteral("bench.fenu"));
    QTextStream out(stdout);

    QElapsedTimer timer;
    timer.start();
    const int saved = CaseStore::save(file, ProjektIndex::defaultIndex());
    out << "save " << count << " values: " << timer.restart() << " ms (result " << saved << ")\n";
    const int loaded = CaseStore::load(file, ProjektIndex(ProjektIndex::kFirstFreeSlot), 0, nullptr, 0);
    out << "load " << count << " values: " << timer.elapsed() << " ms (result " << loaded << ")\n";
    return saved == 0 && loaded == 0 ? 0 : 1;
}
