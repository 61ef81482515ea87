#include "fenutest.h"

#include "casefixture.h"
#include "tachofixture.h"

#include "accounts/konten/journal.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "interview/formcatalog.h"
#include "services/tacho/core/tachoeurdata.h"

using namespace TachoTest;

namespace {

// A profit meter over a category list of the test.
class FakeEurData : public KVO::TachoEurData
{
public:
    explicit FakeEurData(const QVector<KategorieMitKonten>& list) : m_list(list) {}

protected:
    void fetchKategorien(QVector<KategorieMitKonten>& list) override { list = m_list; }

private:
    QVector<KategorieMitKonten> m_list;
};

KategorieMitKonten category(unsigned number, const QString& name, const QVector<Konto>& accounts)
{
    return {number, name, accounts};
}

Konto account(unsigned number, const QString& name, double amount)
{
    return {number, name, EuroType(amount)};
}

QString page(const QByteArray& blocks, const QVector<KategorieMitKonten>& list)
{
    DefinitionFolder folder;
    folder.write(QStringLiteral("TACHOEURDATA"), definition(blocks));
    FakeEurData meter(list);
    return meter.toXML();
}

QByteArray block(const QByteArray& caption, const QByteArray& accountBlocks)
{
    return "<tachoblock><tacholines><tacholine type=\"headline\"><text>" + caption + "</text></tacholine>" + accountBlocks
        + "</tacholines></tachoblock>";
}

QByteArray accounts(const QByteArray& categories, const QByteArray& attributes = QByteArray())
{
    return "<tacholine type=\"kontblock\" " + attributes + "><kategorien>" + categories + "</kategorien></tacholine>";
}

QString nowrap(const QString& text)
{
    return QStringLiteral("<span style=\"whitespace-nowrap\">%1</span>").arg(text);
}

QString bold(const QString& text)
{
    return QStringLiteral("$SEMIBOLD_ON()%1$SEMIBOLD_OFF()").arg(text);
}

QString important(const QString& text)
{
    return QStringLiteral("<font color=$COLOR(COLOR_IMPORTANT_TEXT)>%1</font>").arg(text);
}

QStringList profitRows(const QString& wording, const QString& amount)
{
    return {"label_erg_text@0,0=" + bold(wording), "label_erg_aktuell@0,1=" + nowrap(bold(amount)), "hairline1@1,0+2",
            "sep_hairline2@2,0+2"};
}

} // namespace

// The profit meter: accounts by category and block, the profit above them.
class TachoEurTest : public QObject
{
    Q_OBJECT

private slots:
    // Two account blocks write into one body and one sum; titles only for
    // categories that are no multiple of 1000; account numbers have four
    // digits at least; "habenPositiv" turns the shown amounts and the block
    // sum, not the profit; a block without amounts is dropped.
    void blocksOfAccounts()
    {
        const QVector<KategorieMitKonten> list{
            category(4000, "Erlöse", {account(7, "Kleinkonto", -1000), account(8400, "Null", 0)}),
            category(4100, "Sonstige", {account(12345, "Großkonto", -500)}),
            category(5000, "Waren", {account(3400, "Wareneingang", 300)}),
            category(5903, "IAB", {account(4851, "Abzug", 200)}),
            category(6000, "Leer", {account(6001, "Nichts", 0)}),
            category(9000, "Extra", {account(9001, "X", -100)}),
        };
        const QString xml = page(block("Einnahmen", accounts("4000..4999", "habenPositiv=\"true\"") + accounts("9000"))
                                     + block("Ausgaben", accounts("5000..5999")) + block("Leer", accounts("6000")),
                                 list);
        const QStringList expected = profitRows("Gewinn", "1.100,00 €")
                     + QStringList{"label_headline3_text@3,0=" + bold("Einnahmen"),
                                   "label_aktuellval3_text@3,1=" + bold("1.400,00 €"),
                                   "hairline4@4,0+2",
                                   "label_erg_text@5,0=0007 Kleinkonto",
                                   "label_erg_aktuell@5,1=" + nowrap("1.000,00 €"),
                                   "label_erg_text@6,0+2=" + bold("Sonstige"),
                                   "label_erg_text@7,0=12345 Großkonto",
                                   "label_erg_aktuell@7,1=" + nowrap("500,00 €"),
                                   "label_erg_text@8,0=9001 X",
                                   "label_erg_aktuell@8,1=" + nowrap(important("-100,00 €")),
                                   "sep_blockend9@9,0+2",
                                   "label_headline10_text@10,0=" + bold("Ausgaben"),
                                   "label_aktuellval10_text@10,1=" + bold("500,00 €"),
                                   "hairline11@11,0+2",
                                   "label_erg_text@12,0=3400 Wareneingang",
                                   "label_erg_aktuell@12,1=" + nowrap("300,00 €"),
                                   "label_erg_text@13,0+2=" + bold("IAB"),
                                   "label_erg_text@14,0=4851 Abzug",
                                   "label_erg_aktuell@14,1=" + nowrap("200,00 €"),
                                   "sep_blockend15@15,0+2"};
        QCOMPARE(pageElements(xml), expected);
    }

    // Category 5903 counts towards the profit while the profit so far is at
    // most 200,000; its accounts are listed and summed either way.
    void cappedCategory_data()
    {
        QTest::addColumn<double>("income");
        QTest::addColumn<QString>("profit");
        QTest::newRow("200,000: counts") << 200000.0 << "198.800,00 €";
        QTest::newRow("200,000.01: does not") << 200000.01 << "200.000,01 €";
    }
    void cappedCategory()
    {
        QFETCH(double, income);
        QFETCH(QString, profit);
        const QString xml = page(block("E", accounts("4000")) + block("IAB", accounts("5903")),
                                 {category(4000, "E", {account(8400, "Erlöse", -income)}),
                                  category(5903, "IAB", {account(4851, "A", 500), account(4852, "B", 700)})});
        QCOMPARE(labelText(xml, QStringLiteral("label_erg_aktuell")), nowrap(bold(profit)));
        QCOMPARE(labelText(xml, QStringLiteral("label_aktuellval7_text")), bold("1.200,00 €"));
    }

    void loss()
    {
        const QString xml = page(block("A", accounts("4000..5999")),
                                 {category(4000, "E", {account(8400, "Erlöse", -100)}), category(5000, "W", {account(3400, "Ware", 300)})});
        QCOMPARE(pageElements(xml).mid(0, 2), profitRows("Verlust", important("200,00 €")).mid(0, 2));
        QCOMPARE(labelText(xml, QStringLiteral("label_aktuellval3_text")), bold("200,00 €"));
    }

    // Malformed entries are reported and skipped; three dots read the
    // second number as none (0), an empty entry as 0: both match nothing.
    void malformedCategories()
    {
        KvoPlatformApi::LogCapture log;
        const QString xml = page(block("A", accounts("4000....4999&amp;4000...4999&amp;")), {category(4000, "E", {account(8400, "Erlöse", -100)})});
        QCOMPARE(log.count(QStringLiteral("TachoEurData::toXML: Fehler in der Kategorien-Angabe")), 1);
        QCOMPARE(pageElements(xml), profitRows("Gewinn", QString()));
    }

    void noCategories()
    {
        QCOMPARE(pageElements(page(block("A", accounts("4000..5999")), {})), profitRows("Gewinn", QString()));
    }

    // A case's bookings through the chart of accounts and the program's
    // definition.
    void caseThroughItsBookings()
    {
        QVERIFY(!FormCatalog::instance().isEmpty());
        CaseFixture fixture;
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        accounts->setUstPflicht(false);
        Journal journal(*accounts);
        const QDate day(fixture.steuer()->taxYear(), 3, 1);
        QVERIFY(journal.buchen(BuchungsEingabe::einfach(day, {}, {}, 1200, 8400, EuroType(5000.0), 0), nullptr));
        QVERIFY(journal.buchen(BuchungsEingabe::einfach(day, {}, {}, 4930, 1200, EuroType(120.5), 0), nullptr));
        QVERIFY(journal.buchen(BuchungsEingabe::einfach(day, {}, {}, 4851, 1200, EuroType(1000.0), 0), nullptr));
        const QString xml = KVO::TachoEurData().toXML();
        QCOMPARE(labelText(xml, QStringLiteral("label_erg_aktuell")), nowrap(bold("3.879,50 €")));
        QVERIFY(xml.contains(QStringLiteral("8400 Erlöse 19 % USt")));
        QVERIFY(xml.contains(bold("Büro und Kommunikation")));
        QVERIFY(xml.contains(QStringLiteral("4851 Investitionsabzugsbetrag")));
    }
};

FENU_TEST_MAIN(TachoEurTest)
#include "tst_tachoeur.moc"
