#include "fenutest.h"
#include "filesizelimit.h"
#include "smallfilesystem.h"

#include "core/text/datehelper.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "core/text/bufferedtextwriter.h"

#include <QTemporaryDir>

#include <memory>

class TextHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void separate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("brackets");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<bool>("found");
        QTest::newRow("no comma") << "getGebdat" << false << "getGebdat" << "" << false;
        QTest::newRow("empty") << "" << false << "" << "" << false;
        QTest::newRow("one comma") << "0,getGebdat" << false << "0" << "getGebdat" << true;
        QTest::newRow("first comma only") << "a,b,c" << false << "a" << "b,c" << true;
        QTest::newRow("leading comma") << ",x" << false << "" << "x" << true;
        QTest::newRow("not trimmed") << " a , b" << false << " a " << " b" << true;
        QTest::newRow("inside brackets counts") << "f(a,b),c" << false << "f(a" << "b),c" << true;
        QTest::newRow("outside brackets") << "f(a,b),c" << true << "f(a,b)" << "c" << true;
        QTest::newRow("only inside brackets") << "f(a,b)" << true << "f(a,b)" << "" << false;
    }
    void separate()
    {
        QFETCH(QString, text);
        QFETCH(bool, brackets);
        QString first = QStringLiteral("old"), rest = QStringLiteral("old");
        QTEST(StringHelper::separate(text, QStringLiteral(","), first, rest, brackets), "found");
        QTEST(first, "first");
        QTEST(rest, "rest");
    }

    void separateSave_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        QTest::newRow("no comma") << "ehegatte" << "ehegatte" << "";
        QTest::newRow("comma") << "ehegatte,text" << "ehegatte" << "text";
        QTest::newRow("nested call") << "getPN(0,x),y" << "getPN(0,x)" << "y";
        QTest::newRow("quoted") << "'a,b',c" << "'a,b'" << "c";
        QTest::newRow("double quoted") << "\"a,(b\",c" << "\"a,(b\"" << "c";
    }
    void separateSave()
    {
        QFETCH(QString, text);
        QString first, rest;
        StringHelper::separateSave(text, QStringLiteral(","), first, rest);
        QTEST(first, "first");
        QTEST(rest, "rest");
    }

    // Handlers separate the remainder again into the same variable.
    void separateIntoItsOwnInput()
    {
        QString first, rest = QStringLiteral("a,b,c");
        StringHelper::separate(rest, QStringLiteral(","), first, rest);
        QCOMPARE(first, QStringLiteral("a"));
        QCOMPARE(rest, QStringLiteral("b,c"));
        StringHelper::separate(rest, QStringLiteral(","), first, rest);
        QCOMPARE(first, QStringLiteral("b"));
        QCOMPARE(rest, QStringLiteral("c"));
    }

    void numWithFlags_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 1234.5 << 2 << "1234.50";
        QTest::newRow("trimmed six") << 1234.5 << 0x2006 << "1234.5";
        QTest::newRow("trimmed whole") << 3.0 << 0x2006 << "3";
        QTest::newRow("no decimals") << 2.6 << 0 << "3";
        QTest::newRow("negative zero") << -0.0001 << 0x2002 << "0";
        QTest::newRow("german") << -1234567.891 << 0x1002 << "-1.234.567,89";
        QTest::newRow("not finite") << qInf() << 2 << "0.00";
        QTest::newRow("display form") << -12345.6 << 768 << "-12.346";
        QTest::newRow("display form ignores decimals") << 999.5 << 0x302 << "1.000";
    }
    void numWithFlags()
    {
        QFETCH(double, value);
        QFETCH(int, flags);
        QTEST(StringHelper::getNumWithFlags(value, flags), "text");
    }

    // Separators and signs go, zeros in front go; the large rows take a
    // moment once and minutes for a removal that moves the rest per zero.
    void lettersAndDigitsWithoutLeadingZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const int large = 1000000;
        QTest::newRow("tax number") << "00/12-345" << "12345";
        QTest::newRow("zeros only") << "0 0/0" << "";
        QTest::newRow("zeros inside stay") << "a00b 0" << "a00b0";
        QTest::newRow("umlauts and signs go") << "Ä-1ß 0" << "10";
        QTest::newRow("many zeros in front") << QString(large, QLatin1Char('0')) + QStringLiteral("12") << "12";
        QTest::newRow("many separators and zeros")
            << QStringLiteral("0/").repeated(large / 2) + QStringLiteral("7-0") << "70";
        QTest::newRow("many letters") << QString(large, QLatin1Char('x')) << QString(large, QLatin1Char('x'));
    }
    void lettersAndDigitsWithoutLeadingZeros()
    {
        QFETCH(QString, text);
        QTEST(StringHelper::lettersAndDigitsWithoutLeadingZeros(text), "kept");
    }

    // The text of UTF-8 bytes as Qt's own overload makes it: cut at the first
    // zero, a broken sequence replaced, null for null.
    void fromUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QByteArray() << QString();
        QTest::newRow("empty") << QByteArray("") << QString("");
        QTest::newRow("umlauts") << QByteArray("Fu\xc3\x9f") << QStringLiteral("Fuß");
        QTest::newRow("cut at a zero") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
        QTest::newRow("a zero first") << QByteArray("\0cd", 3) << QString("");
        QTest::newRow("broken sequence") << QByteArray("a\xdf") << QStringLiteral("a\ufffd");
    }
    void fromUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString made = StringHelper::fromUtf8(bytes);
        QCOMPARE(made, text);
        QCOMPARE(made.isNull(), text.isNull());
        QCOMPARE(made, QString::fromUtf8(bytes));
    }

    void escaping()
    {
        QCOMPARE(StringHelper::encodeHtmlEntities(QStringLiteral("<a href=\"x\">M&M's</a>"), 0),
                 QStringLiteral("&lt;a href=\"x\"&gt;M&amp;M's&lt;/a&gt;"));
        QCOMPARE(StringHelper::encodeHtmlEntities(QStringLiteral("\"ä'\n"), 7),
                 QStringLiteral("&quot;&#228;&#39;<br>"));
        QCOMPARE(StringHelper::escapeRtfCmds(QStringLiteral("{\\par} ü\n")),
                 QStringLiteral("\\{\\\\par\\} \\u252?\\line "));
    }

    void dates()
    {
        QCOMPARE(DateHelper::getString(QDate(1956, 11, 23)), QStringLiteral("23.11.1956"));
        QCOMPARE(DateHelper::getString(QDate(1956, 11, 23), QStringLiteral("yyyy-MM-dd")), QStringLiteral("1956-11-23"));
        QCOMPARE(DateHelper::getString(QDate()), QString());
        QCOMPARE(DateHelper::fromString(QStringLiteral(" 1.2.2017 ")), QDate(2017, 2, 1));
        QVERIFY(!DateHelper::fromString(QStringLiteral("31.02.2017")).isValid());
    }

    // The date forms read what Qt's parser reads, and refuse what it refuses;
    // numeric forms without it, other forms through it.
    void dateFormsReadAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("iso date") << "2017-05-02" << "yyyy-MM-dd" << true << true;
        QTest::newRow("short fields") << "2017-5-2" << "yyyy-MM-dd" << false << true;
        QTest::newRow("two-digit year") << "17-05-02" << "yyyy-MM-dd" << false << true;
        QTest::newRow("no such day") << "2017-02-30" << "yyyy-MM-dd" << false << true;
        QTest::newRow("trailing text") << "2017-05-02x" << "yyyy-MM-dd" << false << true;
        QTest::newRow("other separator") << "2017/05/02" << "yyyy-MM-dd" << false << true;
        QTest::newRow("empty") << "" << "yyyy-MM-dd" << false << true;
        QTest::newRow("german date") << "23.11.1956" << "dd.MM.yyyy" << true << true;
        QTest::newRow("doubled fields take two digits") << "1.2.2017" << "dd.MM.yyyy" << false << true;
        QTest::newRow("single fields take one digit") << "1.2.2017" << "d.M.yyyy" << true << true;
        QTest::newRow("single fields take two digits") << "01.12.2017" << "d.M.yyyy" << true << true;
        QTest::newRow("single field, three digits") << "001.12.2017" << "d.M.yyyy" << false << true;
        QTest::newRow("single field, no digit") << ".12.2017" << "d.M.yyyy" << false << true;
        QTest::newRow("time") << "23:59:59" << "HH:mm:ss" << true << true;
        QTest::newRow("short hour") << "7:05:09" << "HH:mm:ss" << false << true;
        QTest::newRow("no such hour") << "24:00:00" << "HH:mm:ss" << false << true;
        QTest::newRow("time without seconds") << "07:05" << "HH:mm:ss" << false << true;
        QTest::newRow("hour of one digit") << "8:05" << "H:mm" << true << true;
        QTest::newRow("minutes of one digit") << "8:5" << "H:mm" << false << true;
        QTest::newRow("year of two digits (Qt's parser)") << "01.02.17" << "dd.MM.yy" << true << false;
        QTest::newRow("quoted text (Qt's parser)") << "am 01.02.2017" << "'am' dd.MM.yyyy" << true << false;
    }

    void dateFormsReadAsQtDoes()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QFETCH(bool, valid);
        QFETCH(bool, numeric);
        const QByteArray latin = form.toLatin1();
        if (form.startsWith(QLatin1Char('H'))) {
            const QTime time = DateHelper::timeFromForm(text, form);
            QCOMPARE(time.isValid(), valid);
            QCOMPARE(time, QTime::fromString(text, form));
            if (numeric)
                QCOMPARE(DateHelper::timeFromNumericForm(text, QLatin1String(latin)), time);
        } else {
            const QDate date = DateHelper::dateFromForm(text, form);
            QCOMPARE(date.isValid(), valid);
            QCOMPARE(date, QDate::fromString(text, form));
            if (numeric)
                QCOMPARE(DateHelper::dateFromNumericForm(text, QLatin1String(latin)), date);
        }
    }

    void literalsLiveInTheirScope()
    {
        QString placeholder;
        {
            LiteralText::Scope outer;
            QVERIFY(outer.isOutermost());
            placeholder = LiteralText::protect(QStringLiteral("a,b;$X(1)"));
            QVERIFY(!placeholder.contains(QLatin1Char('$')));
            QVERIFY(!placeholder.contains(QLatin1Char(',')));
            {
                LiteralText::Scope inner;
                QVERIFY(!inner.isOutermost());
                // A value holding a placeholder is stored resolved.
                const QString nested = LiteralText::protect(placeholder + QStringLiteral("!"));
                QCOMPARE(LiteralText::resolve(nested), QStringLiteral("a,b;$X(1)!"));
            }
            QCOMPARE(LiteralText::resolve(QStringLiteral("<") + placeholder + QStringLiteral(">")),
                     QStringLiteral("<a,b;$X(1)>"));
            QCOMPARE(LiteralText::materialize(placeholder, [](const QString& raw) { return raw.toUpper(); }),
                     QStringLiteral("A,B;$X(1)"));
        }
        // The table is gone with the outermost scope.
        QCOMPARE(LiteralText::resolve(placeholder), placeholder);
        QVERIFY(!LiteralText::containsPlaceholder(LiteralText::sanitize(placeholder)));
    }

    // An export written whole on a full disk: the text stays in the buffer
    // until close(), which must fail there and leave the file as it was.
    void wholeTextOnAFullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("mounted"); // a full tmpfs, else a size limit
        QTest::newRow("size limit") << false;
        QTest::newRow("full tmpfs") << true;
    }

    void wholeTextOnAFullDiskLeavesTheOldFile()
    {
        QFETCH(bool, mounted);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        FenuTest::SmallFileSystem medium(folder, 256 * 1024);
        if (mounted && !medium.isMounted())
            QSKIP("no right to mount a small file system");
        const QString path = QDir(folder).filePath(QStringLiteral("kunden.csv"));
        {
            BufferedTextWriter old(path, BufferedTextWriter::Target::Whole);
            QVERIFY(old.open());
            old.write(QLatin1String("alt\n"));
            QVERIFY(old.close());
        }
        std::unique_ptr<FenuTest::FileSizeLimit> limit;
        if (mounted)
            QVERIFY(medium.fill());
        else
            limit = std::make_unique<FenuTest::FileSizeLimit>(0);
        BufferedTextWriter out(path, BufferedTextWriter::Target::Whole);
        QVERIFY(out.open());
        out.write(QString(3000, QLatin1Char('x')));
        QVERIFY(out.ok());
        QVERIFY(!out.close());
        limit.reset();
        QVERIFY(!out.errorString().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alt\n"));
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kunden"));
        QCOMPARE(left, QStringList{QStringLiteral("kunden.csv")});
    }
};

FENU_TEST_MAIN(TextHelperTest)
#include "tst_texthelpers.moc"
