// Runs the readers' fuzz entry without libFuzzer: for every reader its seed,
// then a bounded number of inputs changed from the seed at random (bytes
// flipped, cut, repeated, markup and nesting of any depth put in), each
// reader's generator seeded by its place in the table, so that a failure
// comes back on every run. Beside it the limits of every reader: nesting at
// the depth is read as a shallow nesting is, a level more is refused, and a
// size at the limit is read, a byte more refused.

#include "fenutest.h"
#include "outsidereaders.h"

#include "base/log/vnlog.h"
#include "core/text/checkedreader.h"
#include "interview/formcatalog.h"

#include <QRandomGenerator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

Q_DECLARE_METATYPE(const OutsideReader*)

namespace {

constexpr int kRounds = 300;
constexpr int kDepth = KvoPlatformApi::CheckedReader::kMaxDepth;

const char* const kPieces[] = {"<", ">", "</", "/>", "<x>", "</x>", "<x a=\"1\">", "<!--", "-->", "<![CDATA[", "]]>",
                               "<?p ?>", "<!DOCTYPE a [<!ENTITY e \"<x>y</x>\">]>", "&e;", "&lt;", "&#0;", "\"", "'",
                               "=", "{", "}", "[", "]", ":", ",", "\\", "\\u0000", "\\ud800", "null", "1e999", "-0",
                               "\xff", "\xc3", "\xef\xbb\xbf", " ", "\n"};

QByteArray mutated(const QByteArray& seed, QRandomGenerator& random)
{
    QByteArray input = seed;
    const int changes = random.bounded(1, 6);
    for (int i = 0; i < changes; ++i) {
        const int at = random.bounded(input.size() + 1);
        switch (random.bounded(7)) {
        case 0:
            if (at < input.size())
                input[at] = char(input.at(at) ^ (1 << random.bounded(8)));
            break;
        case 1:
            input.remove(at, random.bounded(1, 40));
            break;
        case 2:
            input.insert(at, input.mid(at, random.bounded(1, 200)).repeated(random.bounded(1, 4)));
            break;
        case 3:
            input.insert(at, kPieces[random.bounded(int(sizeof(kPieces) / sizeof(kPieces[0])))]);
            break;
        case 4: {
            // Nesting below, at and far beyond the limit, closed or left open.
            const int levels = QVector<int>{kDepth - 1, kDepth + 1, 5000, 50000}.at(random.bounded(4));
            const bool xml = random.bounded(2) == 0;
            QByteArray nest = QByteArray(xml ? "<x>" : "[").repeated(levels);
            if (random.bounded(2) == 0)
                nest += QByteArray(xml ? "</x>" : "]").repeated(levels);
            input.insert(at, nest);
            break;
        }
        case 5:
            input.truncate(at);
            break;
        default:
            for (int n = random.bounded(1, 8); n > 0; --n)
                input.insert(at, char(random.bounded(256)));
            break;
        }
    }
    return input;
}

void run(int reader, const QByteArray& input)
{
    const QByteArray data = char(reader) + input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

// Every reader's row; with dealtOut only this part's (FenuTest::rowOfPart).
void addReaderRows(bool dealtOut = false)
{
    QTest::addColumn<const OutsideReader*>("reader");
    QTest::addColumn<int>("index");
    const QVector<OutsideReader>& readers = outsideReaders();
    for (int i = 0; i < readers.size(); ++i) {
        if (!dealtOut || FenuTest::rowOfPart(i))
            QTest::newRow(readers.at(i).name) << &readers.at(i) << i;
    }
}

// Made in place: at a limit of tens of megabytes a sum of two arrays would
// copy them once more.
QByteArray padded(const QByteArray& text, qint64 size)
{
    QByteArray input(int(size), ' ');
    return input.replace(0, text.size(), text);
}

} // namespace

class ReaderFuzzDriver : public QObject
{
    Q_OBJECT
    // A reader at its size limit reads tens of megabytes: the parts share
    // the readers.
    Q_CLASSINFO("FenuTestRowsInParts", "size")

private slots:
    void initTestCase()
    {
        KvoPlatformApi::Log::setFile(QStringLiteral("/dev/null"));
        FormCatalog::instance();
    }

    void seedsAreTaken_data() { addReaderRows(); }
    void seedsAreTaken()
    {
        QFETCH(const OutsideReader*, reader);
        const OutsideReader::Outcome read = reader->read(reader->seed);
        QVERIFY2(read.taken, qPrintable(read.reason));
    }

    void depth_data() { addReaderRows(); }
    void depth()
    {
        QFETCH(const OutsideReader*, reader);
        const OutsideReader::Outcome shallow = reader->read(reader->nested(2));
        const OutsideReader::Outcome atLimit = reader->read(reader->nested(kDepth));
        QCOMPARE(atLimit.taken, shallow.taken);
        QVERIFY2(!atLimit.reason.contains(KvoPlatformApi::CheckedReader::tooDeep()), qPrintable(atLimit.reason));
        for (const int levels : {kDepth + 1, 50000}) {
            const OutsideReader::Outcome over = reader->read(reader->nested(levels));
            QVERIFY(!over.taken);
            if (reader->reason == OutsideReader::NamesLimit)
                QVERIFY2(over.reason.contains(KvoPlatformApi::CheckedReader::tooDeep()), qPrintable(over.reason));
            else if (reader->reason == OutsideReader::OwnWords)
                QVERIFY(!over.reason.isEmpty());
        }
    }

    void size_data() { addReaderRows(true); }
    void size()
    {
        QFETCH(const OutsideReader*, reader);
        const OutsideReader::Outcome atLimit = reader->read(padded(reader->seed, reader->maxSize));
        QVERIFY2(atLimit.taken, qPrintable(atLimit.reason));
        const OutsideReader::Outcome over = reader->read(padded(reader->seed, reader->maxSize + 1));
        QVERIFY(!over.taken);
        if (reader->reason != OutsideReader::Silent)
            QVERIFY(!over.reason.isEmpty());
    }

    void mutations_data() { addReaderRows(); }
    void mutations()
    {
        QFETCH(const OutsideReader*, reader);
        QFETCH(int, index);
        QRandomGenerator random(quint32(20170101 + index));
        for (int round = 0; round < kRounds; ++round)
            run(index, mutated(reader->seed, random));
    }
};

FENU_TEST_MAIN(ReaderFuzzDriver)
#include "fuzz_readers_driver.moc"
