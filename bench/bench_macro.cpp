// Expands texts of the same size with balanced and with unbalanced macros and
// prints how long each took: the scanner must stay linear, so the unbalanced
// text (every "(" left open) takes no more than a small factor of the other.
// Usage: bench_macro [size in kB, default 200]

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("FENU_HOME", home.path().toLocal8Bit());
    KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null"));
    const int kilobytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int size = kilobytes * 1000;
    QTextStream out(stdout);

    const auto measure = [&out](const char* label, const QString& text) {
        QElapsedTimer timer;
        timer.start();
        const QString result = vn_replaceMacroText(text);
        const qint64 took = timer.elapsed();
        out << label << " " << text.size() << " characters: " << took << " ms (result " << result.size()
            << " characters)\n";
        return took;
    };
    vn_replaceMacroText(QStringLiteral("$Y()")); // builds the macro table
    const qint64 balanced = measure("balanced  ", QStringLiteral("$Y()").repeated(size / 4));
    const qint64 unbalanced = measure("unbalanced", QStringLiteral("$Y(").repeated(size / 3));
    out << "factor " << double(unbalanced) / double(qMax<qint64>(balanced, 1)) << "\n";
    return 0;
}
