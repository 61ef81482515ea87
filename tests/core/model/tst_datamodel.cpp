/*
 * Tests the tree of records behind a case: vnPath splits a text into segments, the segments find
 * or create DatenBase records, and the records hold typed DatenTyp values that can be stored as
 * text and read back. Several tests send the same input along two routes and demand one result,
 * such as text against UTF-8 bytes, or DatenBaseBuilder against setValue. Others follow the rules
 * of the tree: list numbering, change marks, removal of empty records, schemas, tables and
 * history. The trees are local to their tests, but schemas, record classes and case slots are
 * shared, so tests that use them undo their changes or keep to a path of their own.
 */
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "casefixture.h"
#include "core/data/eurotype.h"
#include "core/data/tabliste.h"
#include "core/model/datenbase.h"
#include "core/model/datenbasebuilder.h"
#include "core/model/recordclasses.h"
#include "core/model/recordschema.h"
#include "core/model/vnpath.h"

#include <limits>

namespace {

// A record of a class of its own, known by its type number.
class MarkedRecord : public DatenBase
{
public:
    MarkedRecord(const DatenPathSegment& segment, DatenBase* parent) : DatenBase(segment, parent) {}
    // Plain records answer 0, so a 77 proves that the registered maker built the record.
    quint16 typeNumber() const override { return 77; }
};

} // namespace

// There is no init() here: the tests build their own trees, and the order in which they run does
// not matter as long as shared schemas and slots are given back.
class DataModelTest : public QObject
{
    Q_OBJECT

private slots:
    // The owner belongs to the whole path, while name and index are those of the last segment. A
    // lastIndex of -1 means that this segment has none.
    void wellFormedPaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<int>("lastIndex");

        // The owner is found although it stands in the first segment and the last one names none.
        QTest::newRow("value of a record") << "Aa_[M]\\Aa0001_\\aa1_Geburtsdatum" << 3 << int(BesitzerMann) << "aa1_Geburtsdatum" << -1;
        QTest::newRow("indexed record") << "Zmz_[M]\\Zmz0001_[0]" << 2 << int(BesitzerMann) << "Zmz0001_" << 0;
        QTest::newRow("list row") << "Aa_[B]\\Kind_(12)" << 2 << int(BesitzerBeide) << "Kind_" << 12;
        QTest::newRow("owner and index") << "Losst_[F][1]" << 1 << int(BesitzerFrau) << "Losst_" << 1;
        // Without an owner letter the path has the owner BesitzerKeiner; a number in the same
        // brackets is an index.
        QTest::newRow("indexed field") << "aa_Abgabe_ETin[1]" << 1 << int(BesitzerKeiner) << "aa_Abgabe_ETin" << 1;
        QTest::newRow("dialog path") << "STEUER[M]\\y800" << 2 << int(BesitzerMann) << "y800" << -1;
        // A row in parentheses may follow a bracket index; this is the one combination of two
        // selectors with numbers that is accepted.
        QTest::newRow("row after index") << "Losst_[M]\\Bds003_[1](1)" << 2 << int(BesitzerMann) << "Bds003_" << 1;
        QTest::newRow("list entry") << "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_Vorname" << 4 << int(BesitzerMann) << "ki1_Vorname" << -1;
        // The part behind the dot is kept apart from the name, yet toString() must write it back.
        QTest::newRow("sub-value") << "Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide" << 3 << int(BesitzerMann) << "ad31_Steuernummer" << -1;
    }

    void wellFormedPaths()
    {
        QFETCH(QString, text);
        QFETCH(int, segments);
        QFETCH(int, owner);
        QFETCH(QString, lastName);
        QFETCH(int, lastIndex);
        QString error;
        const vnPath path = vnPath::parse(text, &error);
        // The parser's message is shown on failure, so a refused path tells its reason.
        QVERIFY2(path.isValid(), qPrintable(error));
        QCOMPARE(path.count(), segments);
        QCOMPARE(int(path.getBesitzer()), owner);
        QCOMPARE(path.last().name, lastName);
        QCOMPARE(path.last().index, lastIndex);
        // The text form is the identifier: it survives a round trip unchanged.
        QCOMPARE(path.toString(), text);
    }

    // The expected message may be a part of the real one. Positions count characters from 1: in
    // "Aa_\\Bb", as the parser sees it, the second backslash is the fifth character.
    void malformedPaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << "" << "empty data path";
        QTest::newRow("leading backslash") << "\\Aa_" << "empty segment at position 1";
        QTest::newRow("trailing backslash") << "Aa_\\" << "path ends with a backslash";
        QTest::newRow("double backslash") << "Aa_\\\\Bb" << "empty segment at position 5";
        QTest::newRow("slash") << "Aa_/Bb" << "unexpected \"/\" at position 4";
        QTest::newRow("blank") << "Aa_ Bb" << "unexpected \" \"";
        QTest::newRow("digit first") << "1Aa" << "must begin with a letter";
        QTest::newRow("unknown owner") << "Aa_[X]\\Bb" << "unknown owner \"X\"";
        // Owner letters are case-sensitive, so "m" is not taken for "M".
        QTest::newRow("lower-case owner") << "Aa_[m]" << "unknown owner \"m\"";
        QTest::newRow("second owner") << "Aa_[M][F]" << "second owner";
        // An index closes the segment: the owner has to stand before it, and no second index may
        // follow.
        QTest::newRow("owner after index") << "Aa_[0][M]" << "nothing may follow the index";
        QTest::newRow("two bracket indexes") << "Aa_[0][1]" << "nothing may follow the index";
        QTest::newRow("index after row") << "Aa_(1)[0]" << "nothing may follow the index";
        QTest::newRow("second row") << "Aa_[0](1)(2)" << "nothing may follow the index";
        // List entries in braces start at 1, whereas a bracket index may be 0.
        QTest::newRow("list entry 0") << "Ki0001_{0}" << "counted from 1";
        // {n} is the pattern that genericText() writes; it cannot be read as the path of a record.
        QTest::newRow("list placeholder") << "Ki0001_{n}" << "is not a number";
        QTest::newRow("sub-value of a record") << "Ad0031_.Beide\\x" << "only a value may have a sub-value";
        QTest::newRow("empty sub-value") << "ad31_Steuernummer." << "sub-value must begin";
        // The position is that of the opening bracket, not of the place where the missing one was
        // noticed.
        QTest::newRow("unclosed") << "Aa_[M\\Bb" << "\"[\" is not closed at position 4";
        QTest::newRow("negative index") << "Aa_[-1]" << "index \"-1\" is not a number";
        QTest::newRow("empty index") << "Aa_()" << "index \"\" is not a number";
        // Eleven digits do not fit into an int, so the text is refused instead of wrapping round.
        QTest::newRow("huge index") << "Aa_[12345678901]" << "is not a number";
        QTest::newRow("text after selector") << "Aa_[M]x" << "unexpected \"x\"";
    }

    void malformedPaths()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QString error;
        const vnPath path = vnPath::parse(text, &error);
        QVERIFY(!path.isValid());
        QVERIFY2(error.contains(message), qPrintable(error));
        // The message given through the pointer is also kept in the path, for callers that pass no
        // pointer.
        QCOMPARE(path.errorString(), error);
    }

    // Only the number in braces becomes {n}, so all entries of a list share one text. Bracket
    // indexes and rows name fixed records and stay.
    void genericTextNamesTheListEntryPattern()
    {
        QCOMPARE(vnPath(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{12}")).genericText(),
                 QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{n}"));
        QCOMPARE(vnPath(QStringLiteral("Losst_[M]\\Bds003_[1](1)")).genericText(), QStringLiteral("Losst_[M]\\Bds003_[1](1)"));
    }

    void pathQueries()
    {
        const vnPath path(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"));
        QVERIFY(path.startsWith(vnPath(QStringLiteral("Aa_[M]"))));
        QVERIFY(!path.startsWith(vnPath(QStringLiteral("Aa_[F]"))));
        // A longer path is not a beginning of a shorter one, even if all the shorter one's
        // segments agree.
        QVERIFY(!path.startsWith(vnPath(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name\\x"))));
        QVERIFY(path.containsName(QStringLiteral("Aa0001_")));
        QCOMPARE(path.parentPath().toString(), QStringLiteral("Aa_[M]\\Aa0001_"));
        // A malformed path starts with nothing, although its text begins the same way.
        QVERIFY(!vnPath(QStringLiteral("Aa_[")).startsWith(vnPath(QStringLiteral("Aa_"))));
    }

    void valuesByPathKeepTheirType()
    {
        DatenBase root;
        QVERIFY(root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1970, 5, 1))));
        QVERIFY(root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder"), DatenTyp(2)));
        QVERIFY(root.setValue(QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Name"), DatenTyp("Muster")));

        const DatenTyp birthday = root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"));
        QCOMPARE(birthday.getTyp(), char(DatenTyp::Date));
        QCOMPARE(birthday.toDate(), QDate(1970, 5, 1));
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder")), DatenTyp(2));
        // Owners select different records.
        QVERIFY(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).isGenericType());

        DatenBase* record = root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"));
        QVERIFY(record);
        QCOMPARE(record->GetPath(), QStringLiteral("Aa_[M]\\Aa0001_"));
        // The root is level 0, Aa_[M] level 1 and Aa0001_ level 2.
        QCOMPARE(record->getLevel(), 2);
        QCOMPARE(record->GetRootPtr(), &root);
        QCOMPARE(record->getValue(QStringLiteral("aa1_Kinder")), DatenTyp(2));
        // Without the create flag a look-up returns null for a record that does not exist.
        QVERIFY(!root.GetDB(QStringLiteral("Aa_[M]\\Aa0002_")));

        QStringList lines;
        root.dump(&lines);
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum = D:1970-05-01"),
                            QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder = I:2"),
                            QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Name = S:Muster"),
                        }));
    }

    // The numbers lie just outside what the type can hold: an int ends at 2147483647, an unsigned
    // at 4294967295. "inf" and "nan" would convert to a double but are no usable number.
    void numbersOutsideTheTypeAreRefused_data()
    {
        QTest::addColumn<char>("typ");
        QTest::addColumn<QString>("text");
        QTest::newRow("int above range") << char(DatenTyp::Int) << QStringLiteral("3000000000");
        QTest::newRow("int below range") << char(DatenTyp::Int) << QStringLiteral("-3000000000");
        QTest::newRow("unsigned above range") << char(DatenTyp::Unsigned) << QStringLiteral("5000000000");
        QTest::newRow("amount infinite") << char(DatenTyp::Amount) << QStringLiteral("inf");
        QTest::newRow("double not a number") << char(DatenTyp::Double) << QStringLiteral("nan");
    }

    void numbersOutsideTheTypeAreRefused()
    {
        QFETCH(char, typ);
        QFETCH(QString, text);
        // Starts from 7 so that the comparison at the end shows a refused text leaving the old
        // value in place.
        DatenTyp value = DatenTyp::fromStorageText(typ, QStringLiteral("7"));
        QVERIFY(!value.DatenTypFromString(text, QString()));
        QCOMPARE(value, DatenTyp::fromStorageText(typ, QStringLiteral("7")));
    }

    // Stored text read from UTF-8 bytes (the case store) is judged exactly as
    // the text is: the plain-number shortcut changes no answer.
    void storedTextFromBytesAsFromText()
    {
        // The last letter, Q, names no type; both readers have to treat it alike as well.
        const char letters[] = {DatenTyp::Int, DatenTyp::Unsigned, DatenTyp::Amount, DatenTyp::Double,
                                DatenTyp::Bool, DatenTyp::Date, DatenTyp::Text, 'Q'};
        // The texts sit where a shortcut could go wrong: signs, leading zeros and blanks, the
        // limits of int and unsigned and one beyond, exponents that overflow or vanish, missing
        // digits round the point, long amounts, and a text with characters of more than one byte.
        const QStringList texts{
            QString(), "0", "-0", "007", "12", "+12", " 12", "12 ", "-1", "2147483647", "2147483648",
            "-2147483649", "4294967295", "4294967296", "1.25", "-1234.56", "1e+20", "1e400", "1e-400", "nan",
            "inf", "-inf", "0x10", "1,5", "1.", ".5", "2017-12-31", "2017-02-30", "Ümläut", "1",
            "1.005", "12.50", "0.00", "-0.05", "00.10", "9999999999999.99", "10000000000000.5", "-.5", "-", "1.2.3",
            "1e2", "-1234.5"};
        for (const char typ : letters) {
            for (const QString& text : texts) {
                // Both start from the same generic value, so they still compare equal when both
                // readers refuse and leave them alone.
                DatenTyp fromText = DatenTyp::ofType(DatenTyp::Generic);
                DatenTyp fromBytes = fromText;
                const QByteArray utf8 = text.toUtf8();
                const bool textOk = DatenTyp::parseStorageText(typ, text, &fromText);
                const bool bytesOk = DatenTyp::parseStorageText(typ, utf8.constData(), utf8.size(), &fromBytes);
                // Serves as the failure message and names the type letter and the text, for
                // example "I:12".
                const QByteArray row = QByteArray(1, typ) + ":" + utf8;
                // Only the agreement of the two readers is checked, not which answer is right.
                QVERIFY2(textOk == bytesOk, row.constData());
                QVERIFY2(fromText.getTyp() == fromBytes.getTyp() && fromText.toStorageText() == fromBytes.toStorageText(),
                         row.constData());
            }
        }
    }

    // An amount is stored as the shortest decimal of its double, whatever
    // way the text is made.
    void amountsStoredAsShortestDecimals()
    {
        // Amounts are rounded to the cent before they are stored: 1.005 becomes 1.01 and 0.001
        // becomes 0. The tiny negative amount loses its minus, so no "-0" is stored.
        const QVector<QPair<double, QString>> amounts{
            {1234.56, "1234.56"}, {7, "7"}, {0.05, "0.05"}, {-0.5, "-0.5"}, {1e6, "1000000"},
            {1.005, "1.01"}, {-1.005, "-1.01"}, {0.001, "0"}, {-0.0001, "0"}, {9999999999999.99, "9999999999999.99"},
            {1e14, "100000000000000"}, {-12345678.9, "-12345678.9"}};
        for (const auto& amount : amounts)
            QCOMPARE(DatenTyp::amount(amount.first).toStorageText(), amount.second);
        // A step of 37 cents runs through many different endings. The factors carry the same
        // pattern into large amounts: the biggest product is about 2e15, which a double still
        // holds exactly before the division by 100.
        for (qint64 cents = -200000; cents <= 200000; cents += 37) {
            for (const qint64 scale : {1LL, 1000003LL, 10000000019LL}) {
                const double euro = double(cents * scale) / 100;
                const QString text = DatenTyp::amount(euro).toStorageText();
                // Qt's shortest decimal serves as the yardstick for whatever faster way
                // toStorageText() takes.
                QCOMPARE(text, QString::number(DatenTyp::amount(euro).toDouble(), 'f', QLocale::FloatingPointShortest));
                DatenTyp read;
                const QByteArray utf8 = text.toUtf8();
                QVERIFY(DatenTyp::parseStorageText(DatenTyp::Amount, utf8.constData(), utf8.size(), &read));
                // The shortest text still has to give the same amount when it is read back from
                // bytes.
                QCOMPARE(read, DatenTyp::amount(euro));
            }
        }
    }

    // The plain form of an amount (bookings, stored files): an optional
    // minus, at most 16 digits, at most two decimals after a point; read to
    // the cent, anything else refused as no amount.
    void plainAmountTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("decimals") << "-1234.56" << true << qint64(-123456);
        QTest::newRow("whole") << "7" << true << qint64(700);
        QTest::newRow("one decimal") << "0.5" << true << qint64(50);
        QTest::newRow("minus zero") << "-0" << true << qint64(0);
        // Sixteen digits before the point and two behind give 18 digits in cents, which fits a
        // qint64 but is more than a double holds exactly. The text must therefore not pass through
        // a double.
        QTest::newRow("sixteen digits") << "9999999999999999.99" << true << qint64(999999999999999999);
        // One line feed at the end is accepted; the row "two line feeds" shows that a second one
        // is not.
        QTest::newRow("final line feed") << "12.30\n" << true << qint64(1230);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("minus alone") << "-" << false << qint64(0);
        QTest::newRow("point without decimals") << "1." << false << qint64(0);
        QTest::newRow("point first") << ".5" << false << qint64(0);
        QTest::newRow("three decimals") << "1.234" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("seventeen digits") << "12345678901234567" << false << qint64(0);
        QTest::newRow("plus") << "+1" << false << qint64(0);
        QTest::newRow("two minus") << "--1" << false << qint64(0);
        QTest::newRow("comma") << "1,50" << false << qint64(0);
        // The German form with a grouping point and a comma is refused and not read as 1.234 or 1.
        QTest::newRow("grouped") << "1.234,50" << false << qint64(0);
        QTest::newRow("blank before") << " 1" << false << qint64(0);
        QTest::newRow("two line feeds") << "1\n\n" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // These are Arabic-Indic digits, which Unicode also classes as decimal digits; only 0 to 9
        // may count here.
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
    }
    void plainAmountTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(qint64, cents);
        // Starts as the opposite of what is expected, so the test fails if the call does not write
        // it.
        bool ok = !read;
        const EuroType amount = EuroType::fromPlainText(text, &ok);
        QCOMPARE(ok, read);
        // A refused text gives a null amount, which differs from an amount of zero such as the one
        // read from "-0".
        QCOMPARE(amount.isNull(), !read);
        if (read)
            QCOMPARE(amount.cents(), cents);
    }

    // Filling a tree row by row gives the tree that setValue gives, and
    // refuses the same paths.
    void builderFillsAsSetValueDoes()
    {
        // Good and malformed paths are mixed on purpose: after a refused row the builder must not
        // go on from a half-changed position. Paths that occur twice check that the later value
        // replaces the earlier one.
        QStringList paths{
            "Aa_[M]\\Aa0001_\\aa1_Name", "Aa_[M]\\Aa0001_\\aa1_Vorname", "Aa_[M]\\Aa0002_\\aa1_Name",
            "Aa_[F]\\Aa0001_\\aa1_Name", "Bu_[M]\\Bu0001_[0]\\bu1_Betrag", "Bu_[M]\\Bu0001_[1]\\bu1_Betrag",
            "Bu_[M]\\Bu0001_[007]\\bu1_Betrag", "Bu_[M]\\Bu0001_[7]\\bu1_Text", "Aa_[M]\\Aa0001_\\aa1_Kinder",
            "Bu_[M]\\Bu0001_(2)\\bu1_Betrag", "Wurzelwert", "Aa_[M]\\Aa0001_\\Unter_[B]\\x",
            "Aa_[M]", "", "\\Aa_[M]\\x", "Aa_[M]\\", "Aa_[M]\\\\x", "Aa_[X]\\x", "Aa_[M]\\Aa0001_[1]\\x",
            "Aa_[M]\\Aa0001_[1]x\\y", "1Aa\\x", "Aa_[M]\\Aa0001_\\aa1_Name", "Bu_[M]\\Bu0001_[1]\\bu1_Betrag",
            // The records of the previous row are reused only as far as whole
            // segments agree: a name or index that begins like the previous
            // one, deeper and shallower rows, a record met again later.
            "Ab\\x", "Abc\\x", "Ab\\y", "Ab\\Cd\\Ef\\x", "Ab\\Cd\\x", "Ab\\Cd\\Ef\\Gh\\x", "Ab\\x2",
            "Ab\\Cd_[1]\\x", "Ab\\Cd_[10]\\x", "Ab\\Cd_[1]\\y", "Ab\\Cd_[1](2)\\x", "Ab\\Cd_{1}\\x",
            "Ab\\Cd_{12}\\x", "Ab\\Cd_[M]\\x", "Ab\\Cd_[F]\\x", "Ab\\Cd_[M]\\y", "Ab\\Cd.z", "Ab\\Cd\\Ef\\y",
            // The field's name is taken from the previous row only when it is
            // the same text whole: a longer or shorter one, one that differs
            // in its last sign, a malformed one between two alike.
            "Fe\\wert", "Fe\\wert2", "Fe\\wer", "Fe\\werx", "Fe\\wert", "Fe\\1wert", "Fe\\wert", "Fe\\wert[M]",
            "Fe\\wert.a", "Fe\\wert.b", "Fe\\wert", "Fe\\Ge\\wert", "wert", "Fe\\Ge\\wert.a"};
        // Past a few children a record finds them through its table: a long
        // list, its entries met again out of order.
        for (const int entry : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 3, 17, 0, 19, 20})
            paths.append(QStringLiteral("Li_[B]\\Li0001_[%1]\\li1_Wert").arg(entry));
        // Entries with rows, whose places in the table lie near one another,
        // and the highest numbers, met again after the others.
        for (const int row : {0, 1, 2, 0}) {
            for (const int entry : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 999999999, 999999998})
                paths.append(QStringLiteral("Ro_[M]\\Ro0001_[%1](%2)\\ro1_Wert").arg(entry).arg(row));
        }
        // A large load: past its first ten thousand values the records'
        // pages are written ahead by a thread beside.
        for (int entry = 0; entry < 12000; ++entry)
            paths.append(QStringLiteral("Gr_[B]\\Gr0001_[%1]\\gr1_Wert").arg(entry));
        // Returns to a list entry made thousands of rows earlier and adds a second field to it.
        paths.append(QStringLiteral("Li_[B]\\Li0001_[3]\\li1_Text"));
        DatenBase bySetValue;
        DatenBase byBuilder;
        DatenBaseBuilder builder(&byBuilder);
        // Takes up the messages about the malformed paths, which are expected here and are not
        // checked.
        KvoPlatformApi::LogCapture quiet;
        for (int i = 0; i < paths.size(); ++i) {
            // The value is the row's number, so a value written to the wrong record or not
            // replaced shows up in the dump.
            const DatenTyp value(i);
            // Both routes must also return the same answer, so that a path refused by one is
            // refused by the other.
            QVERIFY2(builder.add(paths.at(i), value) == bySetValue.setValue(paths.at(i), value), qPrintable(paths.at(i)));
        }
        QStringList expected;
        QStringList built;
        bySetValue.dump(&expected);
        byBuilder.dump(&built);
        // The dump lists the records in the order of the tree, so order, types and values are
        // compared at once.
        QCOMPARE(built, expected);
        QVERIFY(byBuilder.invariantAll());
        // The last path added carries the highest number, paths.size() - 1.
        QCOMPARE(byBuilder.getValue(QStringLiteral("Li_[B]\\Li0001_[3]\\li1_Text")), DatenTyp(paths.size() - 1));
    }

    // A class registered while a load goes on applies to the next record of
    // its path, also where the record before of that name was a plain one.
    void recordClassRegisteredMeanwhileApplies()
    {
        DatenBase root;
        DatenBaseBuilder builder(&root);
        // Makes a record of the same name with another owner first. No class is registered at this
        // time, so it is a plain one.
        QVERIFY(builder.add(QStringLiteral("Rk_[M]\\Rk0001_[M]\\x"), DatenTyp(1)));
        // The registration is not taken back at the end; it names a path that only this test uses.
        RecordClasses::add(QStringLiteral("Rk_[M]\\Rk0001_[F]"), [](const DatenPathSegment& segment, DatenBase* parent) {
            return std::unique_ptr<DatenBase>(new MarkedRecord(segment, parent));
        });
        // Differs from the row before only in the owner. A builder that remembered "no class" by
        // the bare name would make a plain record here.
        QVERIFY(builder.add(QStringLiteral("Rk_[M]\\Rk0001_[F]\\x"), DatenTyp(2)));
        QCOMPARE(root.GetDB(QStringLiteral("Rk_[M]\\Rk0001_[M]"))->typeNumber(), quint16(0));
        QCOMPARE(root.GetDB(QStringLiteral("Rk_[M]\\Rk0001_[F]"))->typeNumber(), quint16(77));
    }

    void conversionsKeepLargeNumbers()
    {
        QCOMPARE(DatenTyp(3000000000u).toUnsigned(), 3000000000u);
        // Converting between number types stops at the nearest limit instead of wrapping round:
        // 3e9 becomes 2147483647, and -1 as unsigned becomes 0.
        QCOMPARE(DatenTyp(3e9).toInt(), std::numeric_limits<int>::max());
        QCOMPARE(DatenTyp(-3e9).toInt(), std::numeric_limits<int>::min());
        QCOMPARE(DatenTyp(-1).toUnsigned(), 0u);
        DatenTyp count = DatenTyp::ofType(DatenTyp::Int);
        // SetValue converts and therefore limits the number, whereas DatenTypFromString refuses
        // the same text for an int.
        count.SetValue(DatenTyp(QStringLiteral("3000000000")));
        QCOMPARE(count.toInt(), std::numeric_limits<int>::max());
    }

    void onlyRealChangesMarkTheCase()
    {
        DatenBase root;
        QCOMPARE(root.SichernNoetig(), 0);
        root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder"), DatenTyp(2));
        const int afterFirst = root.SichernNoetig();
        // The mark is a number that grows with changes, so the later steps compare it with this
        // one and not just with 0.
        QVERIFY(afterFirst != 0);
        root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Kinder"), DatenTyp(2));
        // Setting an equal value of the same type leaves the mark alone.
        QCOMPARE(root.SichernNoetig(), afterFirst);
        // The same number as another type is a change.
        root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->setValue(QStringLiteral("aa1_Kinder"), DatenTyp(2.0));
        QVERIFY(root.SichernNoetig() > afterFirst);
        root.ClearSichernNoetig();
        QCOMPARE(root.SichernNoetig(), 0);
    }

    void malformedPathStoresNothingAndIsLogged()
    {
        KvoPlatformApi::LogCapture log;
        DatenBase root;
        QVERIFY(!root.setValue(QStringLiteral("Aa_[X]\\aa1_Name"), DatenTyp("x")));
        QVERIFY(root.getValue(QStringLiteral("Aa_[X]\\aa1_Name")).isGenericType());
        // Even with the create flag a malformed path makes no record.
        QVERIFY(!root.GetDB(QStringLiteral("Aa_[X]"), true));
        QVERIFY(root.allValues().isEmpty());
        QCOMPARE(root.SichernNoetig(), 0);
        // One message each from setValue, getValue and GetDB.
        QCOMPARE(log.count(QStringLiteral("unknown owner \"X\"")), 3);
    }

    // Entries are numbered from 1 without gaps; removing one moves the later
    // ones up together with their values. A long list (its records found
    // through a table of the children) keeps every entry findable.
    void listEntries_data()
    {
        // The number of further records of another name beside the list; 60 is enough to have the
        // children found through the table.
        QTest::addColumn<int>("extra");
        QTest::newRow("three entries") << 0;
        QTest::newRow("long list") << 60;
    }

    void listEntries()
    {
        QFETCH(int, extra);
        DatenBase root;
        DatenBase* children = root.GetDB(QStringLiteral("Ki_[M]\\Ki0000_"), true);
        // appendListEntry returns the new record, so Anna, Ben and Clara get the numbers 1, 2 and
        // 3.
        for (const char* name : {"Anna", "Ben", "Clara"})
            children->appendListEntry(QStringLiteral("Ki0001_"))->setValue(QStringLiteral("ki1_Vorname"), DatenTyp(name));
        // These share the parent with the list entries and must not be counted among them.
        for (int i = 0; i < extra; ++i)
            children->GetDB(QStringLiteral("Kx_[%1]").arg(i), true)->setValue(QStringLiteral("kx_Wert"), DatenTyp(i));
        QCOMPARE(children->listEntryCount(QStringLiteral("Ki0001_")), 3);
        QCOMPARE(root.getValue(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_Vorname")).toQString(), QStringLiteral("Clara"));
        // A record given back leaves the others findable.
        if (extra > 0) {
            // The index equals extra and is thus one past those in use, so a new empty record is
            // made and given back at once.
            children->GetDB(QStringLiteral("Kx_[%1]").arg(extra), true)->release();
            QVERIFY(!children->GetDB(QStringLiteral("Kx_[%1]").arg(extra)));
            // Every remaining record has to be found with its own value, which would fail if the
            // release had disturbed the table.
            for (int i = 0; i < extra; ++i)
                QCOMPARE(root.getValue(QStringLiteral("Ki_[M]\\Ki0000_\\Kx_[%1]\\kx_Wert").arg(i)).toInt(), i);
        }

        // Clears the mark so that the two refused removals can be seen to change nothing: 4 is
        // past the end and 0 is below the first entry.
        root.ClearSichernNoetig();
        QVERIFY(!children->removeListEntry(QStringLiteral("Ki0001_"), 4));
        QVERIFY(!children->removeListEntry(QStringLiteral("Ki0001_"), 0));
        QCOMPARE(root.SichernNoetig(), 0);
        // Takes out Ben. Clara moves from {3} to {2}, and her record reports the new number in its
        // path.
        QVERIFY(children->removeListEntry(QStringLiteral("Ki0001_"), 2));
        QVERIFY(root.SichernNoetig() != 0);
        QCOMPARE(children->listEntryCount(QStringLiteral("Ki0001_")), 2);
        QCOMPARE(children->listEntry(QStringLiteral("Ki0001_"), 2)->GetPath(), QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}"));
        QCOMPARE(root.getValue(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Vorname")).toQString(), QStringLiteral("Clara"));
        QVERIFY(!children->listEntry(QStringLiteral("Ki0001_"), 3));
        QVERIFY(root.invariantAll());
        // Empties the extra records so that killAllEmpty() removes them; the dump then holds only
        // the two list entries in both data rows.
        for (int i = 0; i < extra; ++i)
            children->GetDB(QStringLiteral("Kx_[%1]").arg(i))->ClearAll();
        children->killAllEmpty();
        QStringList lines;
        root.dump(&lines);
        QCOMPARE(lines, (QStringList{QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname = S:Anna"),
                                     QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Vorname = S:Clara")}));
        QVERIFY(root.invariantAll());
    }

    // A record with a schema reads unentered values as the start value of
    // their type; values outside the schema keep what they hold.
    void schemaGivesTypesAndStartValues()
    {
        // The key in the fields map and the name inside the schema have to agree, which is why
        // both are written for each field.
        const auto field = [](const char* name, DatenTyp::Typ typ, const DatenTyp& start) {
            FieldSchema made;
            made.name = QLatin1String(name);
            made.typ = typ;
            made.startValue = start;
            return made;
        };
        RecordSchema person;
        person.className = QStringLiteral("Aa0001_");
        person.fields.insert(QStringLiteral("aa1_Geburtsdatum"), field("aa1_Geburtsdatum", DatenTyp::Date, DatenTyp::ofType(DatenTyp::Date)));
        person.fields.insert(QStringLiteral("aa1_Veranlagungsart"), field("aa1_Veranlagungsart", DatenTyp::Int, DatenTyp(2)));
        FieldSchema etin = field("aa_Abgabe_ETin", DatenTyp::Text, DatenTyp::ofType(DatenTyp::Text));
        // Two elements allow the indexes 0 and 1, so [1] reads as a text below and [2] as a value
        // outside the schema.
        etin.arraySize = 2;
        FieldSchema number = field("ad31_Steuernummer", DatenTyp::Text, DatenTyp::ofType(DatenTyp::Text));
        // Only the listed names count as sub-values: "Frau" reads with the field's type, "Mann"
        // does not.
        number.subValues = QStringList{QStringLiteral("Beide"), QStringLiteral("Frau")};
        RecordSchema group;
        group.className = QStringLiteral("Aa_");
        group.fields.insert(etin.name, etin);
        group.fields.insert(number.name, number);
        // The look-up returns pointers to the two schemas in this function and captures them by
        // reference, so it may stay installed only while they exist.
        RecordSchemas::install([&](const QString& path) -> const RecordSchema* {
            return path == QLatin1String("Aa_[M]\\Aa0001_") ? &person : path == QLatin1String("Aa_[M]") ? &group : nullptr;
        });

        DatenBase root;
        // No record has been made yet: type and start value come from the schema alone.
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum")).getTyp(), char(DatenTyp::Date));
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart")), DatenTyp(2));
        QVERIFY(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Unbekannt")).isGenericType());
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\aa_Abgabe_ETin[1]")).getTyp(), char(DatenTyp::Text));
        QVERIFY(root.getValue(QStringLiteral("Aa_[M]\\aa_Abgabe_ETin[2]")).isGenericType());
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\ad31_Steuernummer.Frau")).getTyp(), char(DatenTyp::Text));
        QVERIFY(root.getValue(QStringLiteral("Aa_[M]\\ad31_Steuernummer.Mann")).isGenericType());
        // Reading start values neither stores them nor marks the case as changed.
        QCOMPARE(root.SichernNoetig(), 0);

        DatenBase* record = root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), true);
        QCOMPARE(record->className(), QStringLiteral("Aa0001_"));
        // A detached tree belongs to no case slot.
        QVERIFY(!record->isSteuerDatenBase());
        // With a class name given, the record is returned only if its class is that one; asking
        // for Aa0006_ gives null although the record exists.
        QVERIFY(root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), "Aa0001_", false, true, false, false));
        QVERIFY(!root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), "Aa0006_", false, true, false, false));
        // From a record, fromRoot reads the path from the case root.
        QCOMPARE(record->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), false, true, false, false), record);
        // Without fromRoot the path is looked up below the record itself, where there is no
        // Aa_[M].
        QVERIFY(!record->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), false, false, false, false));

        // Variables: known fields and stored values are found, others only with create.
        Variable* birth = record->getVar(QStringLiteral("aa1_Geburtsdatum"), QString(), false);
        QVERIFY(birth);
        // Later calls return the same object, so a caller may keep the pointer while the record
        // lives.
        QCOMPARE(record->getVar(QStringLiteral("aa1_Geburtsdatum"), QString(), false), birth);
        // There is no 31 February, so the text is refused and the record still counts as empty.
        QVERIFY(!birth->DatenTypFromString(QStringLiteral("31.02.1980")));
        QVERIFY(record->IstLeerAll());
        QVERIFY(birth->DatenTypFromString(QStringLiteral("23.11.1956")));
        // The variable writes into the tree: the value is found by its path without a further
        // step.
        QCOMPARE(root.getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum")).toDate(), QDate(1956, 11, 23));
        QVERIFY(!record->IstLeerAll());
        QVERIFY(!record->getVar(QStringLiteral("aa1_Frei"), QString(), false));
        Variable* free = record->getVar(QStringLiteral("aa1_Frei"), QString(), true);
        // A variable outside the schema is made on request and has no schema to offer.
        QVERIFY(free && !free->schema());
        free->SetValue(DatenTyp("x"));
        // Once it holds a value, the variable is found without the create flag too.
        QCOMPARE(record->getVar(QStringLiteral("aa1_Frei"), QString(), false), free);
        QCOMPARE(root.GetDB(QStringLiteral("Aa_[M]"))->getVar(QStringLiteral("ad31_Steuernummer"), QStringLiteral("Beide"), false)->getName(),
                 QStringLiteral("ad31_Steuernummer.Beide"));
        // Takes the look-up away before the schemas it points to go out of scope, and lets other
        // tests read without schemas.
        RecordSchemas::install({});
    }

    void emptyRecordsAreRemoved()
    {
        DatenBase root;
        root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
        // The date has a type but no content, so its record counts as empty when killAllEmpty()
        // runs.
        root.setValue(QStringLiteral("Aa_[M]\\Aa0002_\\aa2_Datum"), DatenTyp::ofType(DatenTyp::Date));
        DatenBase* empty = root.GetDB(QStringLiteral("Aa_[M]\\Aa0003_"), true);
        QVERIFY(empty);
        // Aa0001_, Aa0002_ and the new Aa0003_, which shows that creating a record is enough to
        // make it a child.
        QCOMPARE(root.GetDB(QStringLiteral("Aa_[M]"))->children().size(), 3);

        // The record is gone after this, so the pointer is not used again; the next line looks it
        // up by path.
        empty->release();
        QVERIFY(!root.GetDB(QStringLiteral("Aa_[M]\\Aa0003_")));
        root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->release();  // holds data: stays
        QVERIFY(root.GetDB(QStringLiteral("Aa_[M]\\Aa0001_")));

        root.killAllEmpty();
        // Removed because its only value has no content. Compare clearEmptyCachedDBs() in the next
        // test, which keeps such a record.
        QVERIFY(!root.GetDB(QStringLiteral("Aa_[M]\\Aa0002_")));
        QCOMPARE(root.allValues().size(), 1);
        QVERIFY(!root.isAllEmpty());
        root.ClearAll();
        QVERIFY(root.isAllEmpty());
        QVERIFY(root.children().isEmpty());
    }

    // Records that look-ups made and nothing filled go back in the cases of
    // every slot; a record with a value, a value without content, a
    // child or an editing status stays, and the case is not changed.
    void bareRecordsOfTheCasesAreReleased()
    {
        CaseFixture fixture;
        // A second case in another slot, to show that the clean-up reaches more than the fixture's
        // own case. It is deleted by hand at the end of the test.
        Steuer* second = vn_neuesProjekt(ProjektIndex(ProjektIndex::kFirstFreeSlot));
        Steuer* steuer = fixture.steuer();
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0002_\\aa2_Datum"), DatenTyp::ofType(DatenTyp::Date));
        // Holds no value; its editing status alone has to keep it.
        steuer->GetDB(QStringLiteral("Aa_[M]\\Aa0003_"), true)->setEditingStatus(DatenBase::Generated, DatenBase::ViewNo());
        // Two nested records without content, so their parents become bare as soon as they have
        // gone.
        QVERIFY(steuer->GetDB(QStringLiteral("Bds_[M]\\Leer_\\Leer2_"), true));
        QVERIFY(second->GetDB(QStringLiteral("Losst_[M]\\Bds003_[0]"), true));
        // Clears the mark and takes the stamp after the set-up, so that any change seen later
        // comes from the clean-up.
        steuer->ClearSichernNoetig();
        const quint64 stamp = steuer->changeStamp();

        DatenBase::clearEmptyCachedDBs();
        // The whole chain is gone up to the first segment, not just the innermost record.
        QVERIFY(!steuer->GetDB(QStringLiteral("Bds_[M]")));
        QVERIFY(!second->GetDB(QStringLiteral("Losst_[M]")));
        for (const char* kept : {"Aa_[M]\\Aa0001_", "Aa_[M]\\Aa0002_", "Aa_[M]\\Aa0003_"})
            QVERIFY2(steuer->GetDB(QString::fromLatin1(kept)), kept);
        QCOMPARE(steuer->SichernNoetig(), 0);
        QCOMPARE(steuer->changeStamp(), stamp);
        DeleteSteuerPtr(ProjektIndex(ProjektIndex::kFirstFreeSlot));
    }

    // Table values: the sum row adds each column of numbers exactly (amounts
    // to the cent), leaves a column with a text empty and counts short rows;
    // cells and rows outside the table read empty; the stored text gives the
    // table back.
    void tableValues()
    {
        // The rows have three, two and one cells. The second column mixes a text with a number,
        // and only the first row reaches the third column.
        const TabListeSum table({Zeile({DatenTyp::amount(0.1), DatenTyp("19 %"), DatenTyp(2)}),
                                 Zeile({DatenTyp::amount(0.2), DatenTyp(1.5)}),
                                 Zeile({DatenTyp::amount(1e9)})});
        const Zeile sum = table.getSumZeile();
        QCOMPARE(sum.getNumCols(), 3);
        // 0.1 and 0.2 and 1000000000 give 1000000000.3 to the cent, without the error that adding
        // doubles would bring.
        QCOMPARE(sum.data(0), DatenTyp::amount(1000000000.3));
        // One text is enough to leave the sum empty; the 1.5 in the same column is not shown as a
        // partial sum.
        QVERIFY(sum.data(1).isEmptyValue());
        // The int 2 comes back as a double, the type in which plain numbers are summed.
        QCOMPARE(sum.data(2), DatenTyp(2.0));
        QVERIFY(table.zeile(3).data(0).isEmptyValue());
        QVERIFY(table.zeile(-1).data(0).isEmptyValue());
        // The row exists but has only two cells, so its third reads as empty.
        QVERIFY(table.zeile(1).data(2).isEmptyValue());
        QVERIFY(TabListeSum().getSumZeile().cells().isEmpty());

        const DatenTyp value = DatenTyp::table(table);
        QCOMPARE(value.getTyp(), char(DatenTyp::Table));
        QVERIFY(DatenTyp::table(TabListeSum()).isEmptyValue());
        DatenTyp read;
        QVERIFY(DatenTyp::parseStorageText(DatenTyp::Table, value.toStorageText(), &read));
        QCOMPARE(read, value);
        QCOMPARE(read.toTable(), table);
        QVERIFY(read != DatenTyp::table(TabListeSum({Zeile({DatenTyp::amount(0.1)})})));
        // A value of another type converts to a table without rows.
        QVERIFY(DatenTyp(5).toTable().getNumRows() == 0);
        // Tables are computed, never typed in.
        DatenTyp typed = DatenTyp::ofType(DatenTyp::Table);
        QVERIFY(!typed.DatenTypFromString(QStringLiteral("12"), QString()));
    }

    // The stored form is a JSON array of rows, each an array of texts made of a type letter, a
    // colon and the value. Each row breaks one of these rules.
    void malformedStoredTablesAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no JSON") << QStringLiteral("[[\"W:1\"");
        QTest::newRow("no array") << QStringLiteral("{\"W\":1}");
        QTest::newRow("row no array") << QStringLiteral("[\"W:1\"]");
        QTest::newRow("cell no text") << QStringLiteral("[[1]]");
        QTest::newRow("cell without letter") << QStringLiteral("[[\"12\"]]");
        QTest::newRow("unknown letter") << QStringLiteral("[[\"Q:1\"]]");
        QTest::newRow("value of another type") << QStringLiteral("[[\"I:zwölf\"]]");
        // A table may not be a cell of another table, even when the inner one is empty.
        QTest::newRow("table in a table") << QStringLiteral("[[\"T:[]\"]]");
    }
    // The checks of test runs: a sound tree passes, and sorting makes the
    // dump independent of the order the records were made in.
    void treeChecksAndSortedDump()
    {
        // Values are set out of order, with list entry 2 before 1 and owner F before M, so that
        // sorting has something to do.
        DatenBase made;
        made.setValue(QStringLiteral("Ki_[B]\\Ki0001_{2}\\ki1_Name"), DatenTyp("Zwei"));
        made.setValue(QStringLiteral("Aa_[F]\\Aa0001_\\aa1_Name"), DatenTyp("Frau"));
        made.setValue(QStringLiteral("Ki_[B]\\Ki0001_{1}\\ki1_Name"), DatenTyp("Eins"));
        made.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Mann"));
        DatenBase other;
        for (const DatenBase::Entry& entry : made.allValues())
            other.setValue(entry.path, entry.value);
        other.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Mann"));
        KvoPlatformApi::LogCapture log;
        QVERIFY(made.invariantAll());
        QVERIFY(made.testAll_debug(QString()));
        QVERIFY(!log.contains(QStringLiteral("ERROR")));
        made.sortLBAll();
        QStringList lines;
        made.dump(&lines);
        // Sorting puts the owner M before F and, further down, entry {1} before {2}.
        QCOMPARE(lines.first(), QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name = S:Mann"));
        QCOMPARE(lines.at(2), QStringLiteral("Ki_[B]\\Ki0001_{1}\\ki1_Name = S:Eins"));
        other.sortLBAll();
        QStringList otherLines;
        other.dump(&otherLines);
        QCOMPARE(otherLines, lines);
    }

    // The developer's history point: changed, new and cleared values each
    // give one line in path order; without a point or a change nothing.
    void historyDiffAgainstTheLastPoint()
    {
        const QString name = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
        const QString wage = QStringLiteral("Bu_[M]\\Bu0001_\\bu1_Betrag");
        const QString child = QStringLiteral("Ki_[B]\\Ki0001_{1}\\ki1_Name");
        DatenBase root;
        root.setValue(name, DatenTyp("Mann"));
        root.setValue(wage, DatenTyp(100));
        QStringList lines;
        // Without a point there is nothing to compare with, so the call reports false.
        QVERIFY(!root.dumpHistoryDiff(lines, QString()));
        root.pushHistory(2, true);
        // With a point but no change since, the result is false too and no line is added.
        QVERIFY(!root.dumpHistoryDiff(lines, QString()));
        QVERIFY(lines.isEmpty());

        root.setValue(wage, DatenTyp(250));
        root.setValue(child, DatenTyp("Eins"));
        // Sets a generic value without content, which clears the name and has to appear as a
        // change as well.
        root.setValue(name, DatenTyp());
        QVERIFY(root.dumpHistoryDiff(lines, QStringLiteral("> ")));
        // The changes were made in the order wage, child, name, but the lines come in the order
        // name, wage, child.
        QCOMPARE(lines.size(), 3);
        // The given prefix stands before the path, and the old value follows the colon.
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("> ") + name + QStringLiteral(": Mann")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("> ") + wage + QStringLiteral(": 100")), qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).contains(QStringLiteral(" -> 250")));
        // A value that did not exist at the point is shown as (leer) on the old side.
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("> ") + child + QStringLiteral(": (leer) -> Eins")),
                 qPrintable(lines.at(2)));

        // A new point takes the changes in.
        root.pushHistory(2, true);
        lines.clear();
        QVERIFY(!root.dumpHistoryDiff(lines, QString()));
    }

    // Uses the rows of malformedStoredTablesAreRefused_data() further up, which Qt Test finds by
    // its name. The 7 must survive, so a refused text leaves neither a half-read table nor an
    // empty value.
    void malformedStoredTablesAreRefused()
    {
        QFETCH(QString, text);
        DatenTyp value(7);
        QVERIFY(!DatenTyp::parseStorageText(DatenTyp::Table, text, &value));
        QCOMPARE(value, DatenTyp(7));
    }
};

// As Q_OBJECT stands in a source file, the moc output is included below the class.
FENU_TEST_MAIN(DataModelTest)
#include "tst_datamodel.moc"
