// Runs the fuzz entry without libFuzzer: the seed inputs, then inputs made of
// random pieces of macro and script syntax and random bytes. The generator has
// a fixed seed, so a failure comes back on every run. Like libFuzzer's
// -timeout, an input that takes longer than the limit is a finding: the
// engines are meant to be linear, so even the large inputs take milliseconds.

#include "fenutest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Far above what any input needs; only a hang or a quadratic scan reaches it.
constexpr qint64 kInputTimeLimitMs = 5000;

void run(const QByteArray& input)
{
    QElapsedTimer timer;
    timer.start();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
    const qint64 took = timer.elapsed();
    QVERIFY2(took < kInputTimeLimitMs, qPrintable(QStringLiteral("%1 ms for the input starting \"%2\" (%3 bytes)")
                                                      .arg(took)
                                                      .arg(QString::fromUtf8(input.left(60).toPercentEncoding()))
                                                      .arg(input.size())));
}

} // namespace

class FuzzDriver : public QObject
{
    Q_OBJECT

private slots:
    void seeds()
    {
        const QDir corpus(QStringLiteral(FENU_FUZZ_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray seed = file.readAll();
            for (char selector : {'\x00', '\x01', '\x02', '\x80', '\x91', '\x20'})
                run(selector + seed.mid(1));
        }
    }

    void randomInputs()
    {
        static const char* const pieces[] = {
            "$IF(", "$GET(", "$VAL(", "$TR(", "$Y(", "$PRJYEAR", "$CUR", "$IMAGE(", "$COLOR(", "$DLGSUB(",
            "$HTMLBUTTON(", "$STRELIDE(", "$SEMIBOLD_ON()", "$SEMIBOLD", "$", "(", ")", ";", ",", "'", "\"",
            "get(", "set(", "isEdit(", "badDate()", "==", "!=", "<=", "&&", "||", "!", "+", "-", "*", "/",
            "aa1_Vorname", "Aa_[M]\\Aa0001_\\aa1_Geburtsdatum", "23.11.1956", "1.2.3", "42", " ", "\n",
            "speichern", "\xee\x80\x80", "\xee\x80\x81", "0", "x"};
        const int pieceCount = int(sizeof(pieces) / sizeof(pieces[0]));
        QRandomGenerator random(20170101);
        for (int i = 0; i < 20000; ++i) {
            QByteArray input(1, char(random.bounded(256)));
            const int length = random.bounded(1, 40);
            for (int j = 0; j < length; ++j) {
                if (random.bounded(8) == 0)
                    input += char(random.bounded(256));
                else
                    input += pieces[random.bounded(pieceCount)];
            }
            run(input);
        }
    }

    void largeInputs()
    {
        run(QByteArray(1, '\x00') + QByteArray("$IF(").repeated(5000));
        run(QByteArray(1, '\x80') + QByteArray("(").repeated(100000));
        run(QByteArray(1, '\x00') + QByteArray("$VAL(").repeated(2000) + QByteArray(")").repeated(2000));
        run(QByteArray(1, '\x01') + QByteArray("$TR(speichern)").repeated(20000));
        run(QByteArray(1, '\x00') + QByteArray("$Y(").repeated(60000));
        run(QByteArray(1, '\x10') + QByteArray("$IF(1;").repeated(30000));
    }
};

FENU_TEST_MAIN(FuzzDriver)
#include "fuzz_driver.moc"
