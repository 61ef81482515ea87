// Expands texts of the same size with balanced and with unbalanced macros and
// prints how long each took: the scanner must stay linear, so the unbalanced
// text (every "(" left open) takes no more than a small factor of the other.
// Each text is expanded several times; the minimum and the median are given,
// to the microsecond, and the factor is that of the medians.
// Usage: bench_macro [size in kB, default 200] [runs, default 9]

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("FENU_HOME", home.path().toLocal8Bit());
    KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null"));
    const int kilobytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 9;
    const int size = kilobytes * 1000;
    QTextStream out(stdout);

    const auto measure = [&](const char* label, const QString& text) {
        QVector<double> times;
        int resultSize = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            resultSize = vn_replaceMacroText(text).size();
            times << timer.nsecsElapsed() / 1e6;
        }
        std::sort(times.begin(), times.end());
        const double median = times.at(times.size() / 2);
        out << label << " " << text.size() << " characters, " << runs << " runs: min "
            << QString::number(times.first(), 'f', 3) << " ms, median " << QString::number(median, 'f', 3)
            << " ms (result " << resultSize << " characters)\n";
        return median;
    };
    vn_replaceMacroText(QStringLiteral("$Y()")); // builds the macro table
    const double balanced = measure("balanced  ", QStringLiteral("$Y()").repeated(size / 4));
    const double unbalanced = measure("unbalanced", QStringLiteral("$Y(").repeated(size / 3));
    out << "factor of the medians " << unbalanced / std::max(balanced, 1e-3) << "\n";
    return 0;
}
