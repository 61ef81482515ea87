// The bank CSV import of a large file, step by step as the import runs it:
// the file page's reading (header, preview, the file's form), the records
// taken as bookings with the result page's summary, the bookings taken into
// the import tree and the model
// of the dialog "Zuordnung der Buchungen" with its proposals, each on a
// worker thread behind the progress window, then "In den Fall übernehmen"
// of the bookings with a form into a new income-tax case, on the window's
// thread. Prints for each step its time, the window thread's processor
// time, the process's peak memory so far, the window's longest stall (the
// largest gap of a 5 ms timer on the window's thread) and its longest turn
// (the most processor time between two ticks). The goals: memory within a
// small multiple of the file, no stall and no turn above 100 ms. Under
// callgrind the counts are dumped before and after the takeover.
//
//   QT_QPA_PLATFORM=offscreen build-release/bench/bench_csvimport [MB]   (default 27.9; 0.86: 20,000 rows)

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "imports/readers/csvbookings.h"
#include "imports/tree/vnimporttreedialog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "imports/tree/vnimporttree.h"
#include "imports/tree/vnimporttreemodel.h"
#include "gui/widgets/backgroundread.h"
#include "imports/wizard/treeimport.h"
#include "imports/wizard/vnwizzarddialog.h"
#include "stallmeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

namespace {

// Rows as a German bank exports them, about 45 bytes each.
qint64 writeCsv(const QString& path, qint64 bytes)
{
    const char* const names[] = {"Müller GmbH", "Stadtwerke", "Finanzamt", "Arzt Dr. Kern",
                                 "Versicherung AG", "Spende e.V.", "Bäckerei", "Tankstelle"};
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    // The header in UTF-8, as the rows: a plain char text would go through
    // Latin-1, and no column would be found by its name.
    out << QStringLiteral("Buchungstag;Betrag;Empfänger;Verwendungszweck;Währung\n");
    QRandomGenerator random(2017);
    qint64 rows = 0;
    while (file.pos() + 64 < bytes) {
        out << QStringLiteral("%1.%2.2017;%3%4,%5;%6;RE %7;EUR\n")
                   .arg(1 + rows % 28, 2, 10, QLatin1Char('0'))
                   .arg(1 + (rows / 28) % 12, 2, 10, QLatin1Char('0'))
                   .arg(random.bounded(2) ? QStringLiteral("-") : QString())
                   .arg(random.bounded(1, 1000))
                   .arg(random.bounded(100), 2, 10, QLatin1Char('0'))
                   .arg(QString::fromUtf8(names[random.bounded(8)]))
                   .arg(rows);
        ++rows;
        if (rows % 4096 == 0)
            out.flush();
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 27.9;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("giro.csv"));
    const qint64 rows = writeCsv(path, qint64(megabytes * 1024 * 1024));
    std::printf("%s: %.1f MB, %lld rows; peak %ld MB before the import\n", qPrintable(path),
                double(QFile(path).size()) / (1024 * 1024), rows, peakMegabytes());

    // The proposals and the takeover are for the mode of the open case.
    KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
    Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
    steuer->setProgramMode(PROGRAM_MODE::EST);
    steuer->setTaxYear(2017);
    StallMeter stalls;
    QElapsedTimer clock;
    const auto step = [&](const char* name, const std::function<void()>& work) {
        stalls.takeLongest();
        stalls.takeLongestCpu();
        clock.start();
        const double cpu = threadCpuMs();
        work();
        std::printf("%-28s %7lld ms   window CPU %7.1f ms   peak %5ld MB   longest stall %5lld ms   longest turn %5.1f ms\n",
                    name, clock.elapsed(), threadCpuMs() - cpu, peakMegabytes(), stalls.takeLongest(),
                    stalls.takeLongestCpu());
    };
    CsvTable table;
    step("file page (worker)", [&] {
        runInBackground(nullptr, QStringLiteral("Die Datei wird gelesen …"), [&](const BackgroundProgress& progress) {
            CsvReader::stream(path, table, [](const QStringList&, int) { return true; }, progress);
        });
    });
    HbsQifBuchungListe bookings;
    QVector<TextLineError> errors;
    step("bookings (worker)", [&] {
        CsvBookingReader reader(CsvMapping::guess(table.header), 12, QStringLiteral("giro"));
        runInBackground(nullptr, QStringLiteral("Die Buchungen werden gelesen …"), [&](const BackgroundProgress& progress) {
            CsvTable read;
            CsvReader::stream(path, read, [&reader](const QStringList& fields, int line) {
                reader.take(fields, line);
                return true;
            }, progress);
            if (reader.finish(read.errors, bookings, errors))
                vnImportWizzard::bookingsSummary(bookings);
        });
    });
    vnImportTree tree(QStringLiteral("FENU-Hortel-Import"));
    step("import tree (worker)", [&] { addToImportTree(nullptr, tree, QStringLiteral("Bank"), bookings); });
    bookings.clear();
    // The dialog keeps its model.
    std::unique_ptr<vnImportTreeModel> model;
    step("dialog's model (worker)", [&] { model.reset(makeImportTreeModel(nullptr, tree)); });
    std::printf("%d bookings in the dialog, %d errors\n", model->rowCount(), errors.size());

    const int assigned = model->assignedCount();
    // The dialog as the window shows it, its closing message answered; the
    // bookings taken over leave the window's tree.
    vnImportTreeDialog dialog(nullptr, model.release());
    QObject::connect(&dialog, &vnImportTreeDialog::bookingsTakenOver, [&tree](const QStringList& taken) { tree.remove(taken); });
    KvoServices::ScriptedUserInteraction answers;
    int taken = 0;
    CALLGRIND_DUMP_STATS_AT("before the takeover");
    step("takeover (window)", [&] { taken = dialog.takeOver(); });
    CALLGRIND_DUMP_STATS_AT("after the takeover");
    std::printf("%d assigned, %d taken over\n", assigned, taken);
    DeleteSteuerPtr(ProjektIndex::defaultIndex());
    return 0;
}
