/*
 * Tests the text form of filing records at two levels. Single texts go through the percent coding
 * against fixed expected strings, and then complete entries are added and read back as stored
 * strings. The entry test relies on the coding: it cuts a stored string at its separators first
 * and decodes the pieces afterwards.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefixture.h"

#include "core/case/fallinfoxml.h"
#include "core/case/steuer.h"

class FallInfoXmlTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, even a failed one.
    void cleanup() { FenuTest::resetGlobalState(); }

    void encodingKeepsEveryText_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("separators") << "a,b#c-|||-d" << "a%2Cb%23c-%7C%7C%7C-d";
        // The percent sign becomes %25 here because 2C follows it; left alone, decoding would turn
        // the literal %2C into a comma.
        QTest::newRow("percent before a code") << "%2C," << "%252C%2C";
        QTest::newRow("rtf stays readable") << "\\b Name\\b0 \\line Anna\\line" << "\\b Name\\b0 \\line Anna\\line";
        QTest::newRow("empty") << "" << "";
    }

    void encodingKeepsEveryText()
    {
        // Comparing each direction with a literal catches matching errors in both functions, which
        // a plain round trip would hide.
        QFETCH(QString, plain);
        QFETCH(QString, encoded);
        QCOMPARE(VNFallInfoXml::toEncoded(plain), encoded);
        QCOMPARE(VNFallInfoXml::fromEncoded(encoded), plain);
    }

    // Text not in the encoded form stays as written.
    void strayPercentStays()
    {
        // Lower-case %2c decodes to a comma, while a percent sign without two hex digits after it,
        // as in "% " and "%4", is kept.
        QCOMPARE(VNFallInfoXml::fromEncoded(QStringLiteral("100% %2c %4")), QStringLiteral("100% , %4"));
    }

    // Each filing adds one entry of all fields; a text holding the
    // separators stays in its field.
    void entriesAreAppended()
    {
        CaseFixture fixture;
        Steuer* steuer = fixture.steuer();
        VNFallInfoXml::Abgabeeintrag entry;
        entry.description = QStringLiteral("Einkommensteuererklärung 2017, Anna #1");
        // Single-digit month, day, minute and second show the zero padding in 01.03.2018 and
        // 10:05:07.
        entry.time = QDateTime(QDate(2018, 3, 1), QTime(10, 5, 7));
        entry.ticket = QStringLiteral("FA-1");
        entry.reports = QStringList{QStringLiteral("\\b Art der Erklärung\\b0 \\line ESt, 2017\\line"), QStringLiteral("zwei")};
        entry.owner = 2;
        entry.taxYear = 2017;
        entry.name = QStringLiteral("Anna, Berta");
        entry.filingKind = 4;
        QVERIFY(VNFallInfoXml::addAbgabeeintrag(entry));
        // Only the class differs from the first entry, so index 1 below must be the later one.
        entry.filingClass = VNFallInfoXml::OtherFiling;
        QVERIFY(VNFallInfoXml::addAbgabeeintrag(entry));
        const QStringList entries = VNFallInfoXml::entries();
        QCOMPARE(entries.size(), 2);
        // Split before decoding: description, name and first report contain commas that would
        // otherwise add fields.
        const QStringList fields = entries.at(1).split(QLatin1Char(','));
        QCOMPARE(fields.size(), int(VNFallInfoXml::FieldCount));
        QCOMPARE(VNFallInfoXml::fromEncoded(fields.at(VNFallInfoXml::Description)), entry.description);
        QCOMPARE(fields.at(VNFallInfoXml::Date), QStringLiteral("01.03.2018"));
        QCOMPARE(fields.at(VNFallInfoXml::Time), QStringLiteral("10:05:07"));
        QCOMPARE(fields.at(VNFallInfoXml::Owner), QStringLiteral("2"));
        QCOMPARE(VNFallInfoXml::fromEncoded(fields.at(VNFallInfoXml::Name)), entry.name);
        QCOMPARE(fields.at(VNFallInfoXml::FilingClass), QStringLiteral("2"));
        QCOMPARE(fields.at(VNFallInfoXml::FilingKind), QStringLiteral("4"));
        const QStringList reports = fields.at(VNFallInfoXml::Reports).split(VNFallInfoXml::reportSeparator());
        QCOMPARE(reports.size(), 2);
        QCOMPARE(VNFallInfoXml::fromEncoded(reports.first()), entry.reports.first());
        QCOMPARE(steuer->property(QStringLiteral("AbgabeProgrammversion")).toQString(), QStringLiteral("2018 18.0 1"));
    }
};

FENU_TEST_MAIN(FallInfoXmlTest)
#include "tst_fallinfoxml.moc"
