// The CSV import's wizard with a bank file of one huge field or of very
// many columns, in a window: from "Weiter" on the file page to the column
// page painted, then from "Weiter" there to the result page. Prints for each
// step its time, the process's peak memory so far and the window's longest
// stall (the largest gap of a 5 ms timer on the window's thread), and what
// the import took. The goals: no stall above 100 ms, memory within 3x the
// file, the field taken whole.
//
//   build-release/bench/bench_csvwide field [MB]        (default 20: one payee of that size)
//   build-release/bench/bench_csvwide columns [count]   (default 200,000 columns)

#include "imports/wizard/vncsvwizzarddialog.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "stallmeter.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A German bank export of three rows, written a megabyte at a time so that the
// bench holds no copy: the second row's payee has the given size, or the
// header and every row have the given number of columns.
void writeCsv(const QString& path, bool field, int size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Buchungstag;Betrag;Empfänger;Verwendungszweck");
    QByteArray extra;
    if (!field) {
        for (int i = 4; i < size; ++i)
            file.write(";Spalte " + QByteArray::number(i));
        extra = QByteArray(";").repeated(size - 4);
    }
    file.write("\n01.03.2017;-350,00;Vermieter;Miete" + extra + "\n02.03.2017;-12,00;");
    if (field) {
        const QByteArray megabyte(1 << 20, 'x');
        for (int left = size; left > 0; left -= megabyte.size())
            file.write(megabyte.left(left));
    } else {
        file.write("Bäckerei");
    }
    file.write(";Brot" + extra + "\n03.03.2017;1.190,00;Kunde;Rechnung 1" + extra + "\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool field = argc < 2 || QByteArray(argv[1]) != "columns";
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() * (field ? 1024 * 1024 : 1)
                              : (field ? 20 * 1024 * 1024 : 200000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("giro.csv"));
    writeCsv(path, field, size);
    std::printf("%s: %.1f MB (%s %d); peak %ld MB before the wizard\n", qPrintable(path),
                double(QFile(path).size()) / (1024 * 1024), field ? "a field of bytes" : "columns", size,
                peakMegabytes());

    // The wizard runs as the program runs it; the interaction seam hands
    // it to the steps below instead of its own loop, with the window shown.
    KvoServices::ScriptedUserInteraction script;
    StallMeter stalls;
    QElapsedTimer clock;
    script.answerDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<vnCSVWizzardDialog&>(dialog);
        wizard.resize(1000, 700);
        wizard.show();
        app.processEvents();
        const auto step = [&](const char* name) {
            stalls.takeLongest();
            clock.start();
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            wizard.repaint();
            app.processEvents();
            std::printf("%-28s %7lld ms   peak %5ld MB   longest stall %5lld ms\n", name, clock.elapsed(),
                        peakMegabytes(), stalls.takeLongest());
        };
        wizard.findChild<QLineEdit*>(QStringLiteral("datei"))->setText(path);
        step("to the column page");
        step("to the result page");
        int longest = 0;
        for (const HbsQifBuchung& booking : wizard.bookings)
            longest = qMax(longest, int(booking.name().size()));
        std::printf("%d bookings, longest payee %d characters, %d errors\n", int(wizard.bookings.size()), longest,
                    int(wizard.errors.size()));
        wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
        return wizard.result();
    });
    HbsQifBuchungListe bookings;
    vnCSVWizzardDialog(nullptr, 12).run(bookings);
    for (const auto& entry : script.transcript())
        std::printf("message: %s\n", qPrintable(entry.text.left(300)));
    return 0;
}
