// "Steuerbescheid herunterladen" with a full inbox of the local tax office:
// that many notices of about 1 MB each (under the 1 MiB limit), none for the
// case, read as the download reads them. Before, every answer was read and
// kept on the window's thread (--before keeps them so); now one file is
// read at a time on a worker behind the progress window and an answer to
// another filing is dropped. Prints the time, the process's peak memory and
// the window's longest stall (the largest gap of a 5 ms timer on the
// window's thread). The goals: memory a small multiple of the largest
// file, no stall above 100 ms.
//
//   QT_QPA_PLATFORM=offscreen build-release/bench/bench_noticeinbox [files] [--before]   (default 1,500)

#include "elster/api/steuerbescheid.h"
#include "elster/taxoffice/taxofficeanswer.h"
#include "stallmeter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A notice of a filing of another case, just under the limit of a notice.
QByteArray notice(int number)
{
    QByteArray records;
    for (int i = 0; i < 2000; ++i)
        records += "{\"number\": \"" + QByteArray::number(100000000 + i).rightJustified(10, '0')
                   + "\", \"type\": \"D\", \"value\": \"15.06.2018\"},";
    records.chop(1);
    const QByteArray head = "{\"format\": \"fenu-steuerbescheid\", \"version\": 1, \"data\": {\"records\": [" + records
                            + "], \"explanationsGeneral\": [";
    const QByteArray tail = "]}, \"info\": {\"source\": \"Finanzamt\", \"received\": \"2018-06-20T10:00:00\", "
                            "\"transferTicket\": \"FA-ANDERER-FALL-"
                            + QByteArray::number(number) + "\"}, \"meta\": {\"idnr\": \"02476291358\"}}";
    QByteArray texts;
    const QByteArray text = "\"" + QByteArray("Erläuterung ").repeated(80) + "\",";
    while (head.size() + texts.size() + text.size() + tail.size() < ElsterAPI::Steuerbescheid::kMaxJsonBytes - 64)
        texts += text;
    texts.chop(1);
    return head + texts + tail;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int files = argc > 1 && QByteArray(argv[1]) != "--before" ? QString::fromLocal8Bit(argv[1]).toInt() : 1500;
    const bool before = QByteArray(argv[argc - 1]) == "--before";
    QTemporaryDir dir;
    const TaxOfficeFolder folder(dir.path());
    QDir().mkpath(folder.path(TaxOfficeFolder::Notices));
    const QDir notices(folder.path(TaxOfficeFolder::Notices));
    qint64 bytes = 0;
    for (int i = 0; i < files; ++i) {
        QFile file(notices.filePath(QStringLiteral("FA-ANDERER-FALL-%1.json").arg(i, 5, 10, QLatin1Char('0'))));
        file.open(QIODevice::WriteOnly);
        bytes += file.write(notice(i));
    }
    std::printf("%d notices, %.1f MB; peak %ld MB before the reading\n", files, double(bytes) / (1024 * 1024),
                peakMegabytes());

    // The program's window is up when the download starts.
    QMainWindow window;
    window.resize(1200, 800);
    window.show();
    app.processEvents();
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    int valid = 0;
    int kept = 0;
    if (before) {
        QList<TaxOfficeAnswer> all;
        TaxOfficeAnswer::readEach(folder, [&](TaxOfficeAnswer& answer) {
            valid += answer.valid;
            all.append(answer);
            return true;
        });
        kept = all.size();
    } else {
        runInBackground(&window, QStringLiteral("ELSTER-Steuerbescheid herunterladen"),
                        QStringLiteral("Der Posteingang des Finanzamts wird gelesen …"), [&](const BackgroundProgress& progress) {
                            TaxOfficeAnswer::readEach(folder, [&](TaxOfficeAnswer& answer) {
                                valid += answer.valid;
                                return true;
                            }, progress);
                        });
    }
    std::printf("%s: %lld ms   peak %ld MB   longest stall %lld ms   %d valid, %d kept\n",
                before ? "all kept on the window's thread" : "one at a time on a worker", clock.elapsed(),
                peakMegabytes(), stalls.takeLongest(), valid, kept);
    return 0;
}
