/*
 * Pins down the limits that CheckedReader puts on XML, JSON and files: nesting depth, attributes
 * per element and size. Small helpers build inputs that lie exactly at a limit, one step beyond it
 * or far beyond it, so a shifted boundary fails a row. Each table names the expected refusal, and
 * the test functions also compare the reason text and check what is left in the output afterwards.
 * Outputs are filled with old content first, to show that a refusal does not leave it standing.
 */
#include "fenutest.h"

#include "core/text/checkedreader.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QTemporaryDir>

#include <sys/stat.h>

using KvoPlatformApi::CheckedReader;

namespace {

// Follows the reader's own constant, so the rows move with it. The number itself is fixed only in
// theReasonsSayTheLimits().
constexpr int kLimit = CheckedReader::kMaxDepth;

// Two levels give <a><a></a></a>: well-formed, so that depth is the only thing that can be
// refused.
QByteArray nestedXml(int levels)
{
    return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
}

// The names are numbered a0, a1 and so on because XML forbids the same attribute twice in one
// element. Equal names would be refused as malformed before the limit mattered.
QByteArray withAttributes(int count)
{
    QByteArray tag = "<a";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return tag + "/>";
}

QByteArray nestedJson(int levels, const QByteArray& open = "[", const QByteArray& close = "]")
{
    return open.repeated(levels) + close.repeated(levels);
}

// The text padded with blanks after its end to exactly size bytes.
QByteArray padded(const QByteArray& text, int size)
{
    // The size must not be below the length of the text. Blanks after the end are allowed in both
    // XML and JSON, so "<a/>" with 96 of them is still valid and only its size changes.
    return text + QByteArray(size - text.size(), ' ');
}

} // namespace

class CheckedReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // A refusal is given by the start of its message. An empty problem means that the input must
    // be read.
    void xml_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<QString>("problem"); // the refusal's start; empty: read
        const QString deep = CheckedReader::tooDeep();
        QTest::newRow("just under the depth") << nestedXml(kLimit - 1) << qint64(1 << 20) << QString();
        QTest::newRow("at the depth") << nestedXml(kLimit) << qint64(1 << 20) << QString();
        QTest::newRow("over the depth") << nestedXml(kLimit + 1) << qint64(1 << 20) << deep;
        QTest::newRow("50,000 levels") << nestedXml(50000) << qint64(1 << 20) << deep;
        // The tags are never closed, so the text is malformed as well. Expecting the depth message
        // shows that the reader stops while going down and does not need the end.
        QTest::newRow("an open end beyond the depth") << QByteArray("<a>").repeated(50000) << qint64(1 << 20) << deep;
        // Holds 300 tags in each of five places where they are mere characters. Counting any of
        // them as levels would exceed 256.
        QTest::newRow("markup in CDATA, comments, values and instructions is no level")
            << "<a><![CDATA[" + QByteArray("<b>").repeated(300) + "]]><!--" + QByteArray("<c>").repeated(300)
                   + "--><d v=\"" + QByteArray("&lt;e&gt;").repeated(300) + "\"/><?p " + QByteArray("<f>").repeated(300)
                   + "?></a>"
            << qint64(1 << 20) << QString();
        // Neither part is too deep by itself: 100 levels outside and 200 in the entity. Together
        // they make 300, so the levels have to be counted where the entity is expanded.
        QTest::newRow("the levels of an entity count")
            << "<!DOCTYPE a [<!ENTITY e \"" + nestedXml(200) + "\">]>" + QByteArray("<a>").repeated(100) + "&e;"
                   + QByteArray("</a>").repeated(100)
            << qint64(1 << 20) << deep;
        const QString many = CheckedReader::tooManyAttributes();
        QTest::newRow("at the attributes") << withAttributes(CheckedReader::kMaxAttributes) << qint64(1 << 20) << QString();
        QTest::newRow("over the attributes") << withAttributes(CheckedReader::kMaxAttributes + 1) << qint64(1 << 20) << many;
        // These attributes take up slightly more than 1 MiB, so the size limit is raised to 4 MiB.
        // Otherwise the size would be refused first.
        QTest::newRow("100,000 attributes") << withAttributes(100000) << qint64(4 << 20) << many;
        const QByteArray signs = QByteArray("=").repeated(300);
        // Guards against counting attributes by their equals signs: 300 of them stand in each
        // place, but the element has only two attributes.
        QTest::newRow("signs = in values, text, CDATA, comments and instructions are no attribute")
            << "<a v=\"" + signs + "\" w='>" + signs + "'>" + signs + "<![CDATA[<" + signs + "]]><!--<" + signs
                   + "--><?p <" + signs + "?></a>"
            << qint64(1 << 20) << QString();
        QTest::newRow("at the size") << padded("<a/>", 100) << qint64(100) << QString();
        QTest::newRow("over the size") << padded("<a/>", 101) << qint64(100) << CheckedReader::tooLarge(100);
        // Only the fixed start of the message is compared, because the parser's own explanation
        // follows it.
        QTest::newRow("not well-formed") << QByteArray("<a><b></a>") << qint64(100)
                                         << QStringLiteral("Der Inhalt ist kein gültiges XML: ");
        QTest::newRow("an undeclared prefix is read as the DOM reads it") << QByteArray("<x:a/>") << qint64(100)
                                                                         << QString();
    }

    // Sends each input through four calls: readXml and checkXml, each with bytes and with
    // characters. All of them must agree on the limits.
    void xml()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, maxSize);
        QFETCH(QString, problem);
        QDomDocument dom;
        // Old content in both outputs shows that a refusal empties the document and that a success
        // clears the reason.
        dom.setContent(QStringLiteral("<alt/>"));
        QString why = QStringLiteral("alt");
        QCOMPARE(CheckedReader::readXml(input, maxSize, &dom, &why), problem.isEmpty());
        // Every text starts with an empty one, so the first half proves nothing for rows without a
        // problem. The second half makes sure that the reason is empty exactly then.
        QVERIFY2(why.startsWith(problem) && why.isEmpty() == problem.isEmpty(), qPrintable(why));
        QCOMPARE(dom.documentElement().isNull(), !problem.isEmpty());
        // The same text as characters; a stream reader's check lets a
        // malformed text pass to the reader.
        QCOMPARE(CheckedReader::readXml(QString::fromUtf8(input), maxSize, &dom), problem.isEmpty());
        // Separates the refusals over a limit from malformed input, since checkXml looks only at
        // the limits.
        const bool limitHit = problem == CheckedReader::tooDeep() || problem == CheckedReader::tooManyAttributes()
                              || problem.startsWith(CheckedReader::tooLarge(maxSize));
        QCOMPARE(CheckedReader::checkXml(input, maxSize, &why), !limitHit);
        QCOMPARE(why, limitHit ? problem : QString());
        QCOMPARE(CheckedReader::checkXml(QString::fromUtf8(input), maxSize), !limitHit);
    }

    // The text has 10 characters but 13 bytes in UTF-8, because each umlaut takes two. With a
    // limit of 10 it therefore passes as a QString and is refused as bytes.
    void aTextCountsItsCharacters()
    {
        const QString text = QStringLiteral("<a>äöü</a>");
        QDomDocument dom;
        QVERIFY(CheckedReader::readXml(text, text.size(), &dom));
        QVERIFY(!CheckedReader::readXml(text.toUtf8(), text.size(), &dom));
    }

    // The expected result is an error code of Qt's own, which the reader also uses for refusals
    // over its limits.
    void json_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<int>("error");
        QTest::newRow("arrays just under the depth") << nestedJson(kLimit - 1) << qint64(1 << 20)
                                                     << int(QJsonParseError::NoError);
        QTest::newRow("arrays at the depth") << nestedJson(kLimit) << qint64(1 << 20) << int(QJsonParseError::NoError);
        QTest::newRow("arrays over the depth") << nestedJson(kLimit + 1) << qint64(1 << 20)
                                               << int(QJsonParseError::DeepNesting);
        // Built by hand because an object needs a key on each level and a value in the innermost
        // one.
        QTest::newRow("objects over the depth") << QByteArray("{\"a\":").repeated(kLimit + 1) + "1"
                                                          + QByteArray("}").repeated(kLimit + 1)
                                                << qint64(1 << 20) << int(QJsonParseError::DeepNesting);
        QTest::newRow("50,000 levels") << nestedJson(50000) << qint64(1 << 20) << int(QJsonParseError::DeepNesting);
        // Depth has to be reported rather than the missing end, so the check must take effect on
        // the way down.
        QTest::newRow("an open end beyond the depth") << QByteArray("[").repeated(50000) << qint64(1 << 20)
                                                      << int(QJsonParseError::DeepNesting);
        // The escaped quote in the middle does not end the string. If it did, the 300 brackets
        // after it would count as levels.
        QTest::newRow("brackets in strings are no level")
            << "[\"" + QByteArray("[{").repeated(300) + "\\\"" + QByteArray("[").repeated(300) + "\"]" << qint64(1 << 20)
            << int(QJsonParseError::NoError);
        QTest::newRow("at the size") << padded("[1]", 100) << qint64(100) << int(QJsonParseError::NoError);
        QTest::newRow("over the size") << padded("[1]", 101) << qint64(100) << int(QJsonParseError::DocumentTooLarge);
        QTest::newRow("no JSON") << QByteArray("{\"a\" 1}") << qint64(100) << int(QJsonParseError::MissingNameSeparator);
    }

    // Reads each input through both overloads, one reporting a QJsonParseError and one a text, and
    // checks that they tell the same story.
    void json()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, maxSize);
        QFETCH(int, error);
        QJsonParseError parsed;
        // A refused input gives a null document.
        QCOMPARE(CheckedReader::readJson(input, maxSize, &parsed).isNull(), error != QJsonParseError::NoError);
        QCOMPARE(int(parsed.error), error);
        QString why = QStringLiteral("alt");
        CheckedReader::readJson(input, maxSize, &why);
        // Translates the code into the message expected from the other overload. Errors other than
        // the two limits share a fixed start, followed by details that are not compared.
        const QString expected = error == QJsonParseError::NoError            ? QString()
                                 : error == QJsonParseError::DeepNesting      ? CheckedReader::tooDeep()
                                 : error == QJsonParseError::DocumentTooLarge ? CheckedReader::tooLarge(maxSize)
                                                                              : QStringLiteral("Der Inhalt ist kein gültiges JSON: ");
        QVERIFY2(why.startsWith(expected) && why.isEmpty() == expected.isEmpty(), qPrintable(why));
    }

    // Here the numbers are spelled out, so changing a limit fails this test even though the other
    // rows follow the constants. 64 << 20 is 67,108,864, grouped with dots in the German way.
    void theReasonsSayTheLimits()
    {
        QCOMPARE(CheckedReader::tooDeep(), QStringLiteral("Der Inhalt ist tiefer als 256 Ebenen verschachtelt."));
        QCOMPARE(CheckedReader::tooManyAttributes(), QStringLiteral("Ein Element des Inhalts hat mehr als 256 Attribute."));
        QCOMPARE(CheckedReader::tooLarge(64 << 20), QStringLiteral("Der Inhalt ist größer als 67.108.864 Bytes."));
    }

    // The kind tells readFile() what to create at the path. The size limit there is 10 bytes.
    void readFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a regular file") << "regular" << QString();
        QTest::newRow("at the size") << "at" << QString();
        QTest::newRow("over the size") << "over" << CheckedReader::tooLarge(10);
        QTest::newRow("missing") << "missing" << "Die Datei kann nicht gelesen werden (nicht vorhanden).";
        // Opening a pipe for reading normally blocks until someone writes to it. Nobody does here,
        // so a reader that simply opened the path would hang the test.
        QTest::newRow("a pipe is never waited on") << "pipe"
                                                   << "Die Datei kann nicht gelesen werden (keine gewöhnliche Datei "
                                                      "(Verknüpfung, Pipe, Gerät oder Ordner)).";
    }

    // Creates the thing named by the row in a temporary folder, which disappears with its object,
    // and reads it with a limit of 10 bytes.
    void readFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("datei"));
        // One byte over the limit for "over", exactly 10 for "at". The regular file gets its own
        // three bytes below.
        const QByteArray content = kind == QLatin1String("over") ? QByteArray(11, 'x') : QByteArray(10, 'x');
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind != QLatin1String("missing")) {
            // The file has to be closed before the reader looks at it, since written bytes may
            // still be buffered. The end of this block does that.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kind == QLatin1String("regular") ? QByteArray("abc") : content);
        }
        // Old bytes show that a refusal empties the output instead of leaving it as it was.
        QByteArray bytes("alt");
        QString why;
        QCOMPARE(CheckedReader::readFile(path, 10, &bytes, &why), problem.isEmpty());
        QCOMPARE(why, problem);
        QCOMPARE(bytes, problem.isEmpty() ? (kind == QLatin1String("regular") ? QByteArray("abc") : content) : QByteArray());
    }
};

FENU_TEST_MAIN(CheckedReaderTest)
#include "tst_checkedreader.moc"
