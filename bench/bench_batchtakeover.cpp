// The batch takeover over generated earlier cases: a couple's case of 2016
// (the sample case "vorjahr-familie") copied into that many files below a
// folder, found by the folder scan and converted one by one. Prints the
// time of the scan and of the conversion, per case.
//
//   QT_QPA_PLATFORM=offscreen build-release/bench/bench_batchtakeover [cases]   (default 200)

#include "mainapp/batchtakeoverrun.h"
#include "mainapp/fenuiov1.h"
#include "samplecases/samplecasewriter.h"

#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "interview/formcatalog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("FENU_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    const int cases = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200;
    QTextStream out(stdout);
    KVO::Project::setAvailibleModi(PROGRAM_MODE::EST);
    KVO::Project::setCurrentModi(PROGRAM_MODE::EST);

    // One earlier case written by the sample-case writer, then copied.
    const QString work = QDir(home.path()).filePath(QStringLiteral("tool"));
    const QString original = QDir(home.path()).filePath(QStringLiteral("vorlage.tolm2016"));
    SampleCaseWriter writer(FormCatalog::instance(), work, work, work);
    writer.writeAs(original, 2016, PROGRAM_MODE::EST);
    QFile description(QStringLiteral(FENU_SAMPLECASES_DIR "/vorjahr-familie.case"));
    SampleCaseDescription parsed;
    QString error;
    QStringList written;
    if (!description.open(QIODevice::ReadOnly)
        || !SampleCaseDescription::parse(description.fileName(), description.readAll(), &parsed, &error)
        || !writer.write(parsed, &written, &error)) {
        out << "the earlier case was not written: " << error << '\n';
        return 1;
    }
    const QString root = QDir(home.path()).filePath(QStringLiteral("faelle"));
    for (int n = 0; n < cases; ++n) {
        const QString folder = QDir(root).filePath(QStringLiteral("gruppe%1").arg(n % 10));
        QDir().mkpath(folder);
        QFile::copy(original, QDir(folder).filePath(QStringLiteral("fall%1.tolm2016").arg(n)));
    }

    QElapsedTimer timer;
    timer.start();
    QStringList files;
    collectDueFiles(root, getFileTypeLastYearActMode(nullptr), files);
    const qint64 scan = timer.elapsed();
    timer.restart();
    const BatchTakeoverReport report = BatchTakeoverRun(BatchSource::FolderScan, QString(), nullptr).run(files, nullptr);
    const qint64 run = timer.elapsed();
    out << files.size() << " cases: scan " << scan << " ms, conversion " << run << " ms ("
        << (files.isEmpty() ? 0 : run / files.size()) << " ms per case), taken over " << report.takenOver.size()
        << ", load errors " << report.loadErrors.size() << ", save errors " << report.saveErrors.size() << '\n';
    return report.takenOver.size() == cases ? 0 : 1;
}
