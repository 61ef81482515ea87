#include "fenutest.h"

#include "casefixture.h"
#include "tachofixture.h"
#include "taxcases.h"

#include "base/log/vnlog.h"
#include "core/params/testmode.h"
#include "interview/formcatalog.h"
#include "services/tacho/core/tachosteuerdata.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

using namespace TachoTest;
using namespace TaxCases;

namespace {

const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");

// The page of the income-tax meter over this definition for the active case.
QString page(const QByteArray& blocks)
{
    DefinitionFolder folder;
    folder.write(QStringLiteral("TACHOSTEUERDATA"), definition(blocks));
    KVO::TachoSteuerData meter;
    return meter.toXML();
}

QByteArray block(const QByteArray& lines, const QByteArray& head = QByteArray())
{
    return "<tachoblock>" + head + "<tacholines>" + lines + "</tacholines></tachoblock>";
}

QByteArray line(const QByteArray& caption, const QByteArray& variable, const QByteArray& attributes = QByteArray())
{
    return "<tacholine " + attributes + "><text>" + caption + "</text><variable>" + variable + "</variable></tacholine>";
}

QByteArray headline(const QByteArray& caption)
{
    return "<tacholine type=\"headline\"><text>" + caption + "</text></tacholine>";
}

} // namespace

// The income-tax meter over the real computation of a case.
class TachoSteuerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!FormCatalog::instance().isEmpty()); }
    void cleanup() { vn_setTestFlags(0); }

    // A single person with prepayments of 312.50, no income and an empty
    // definition: the refund row, its hairline and separator.
    void smallPage()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("Vz_[M]\\Vz0001_\\vz1_Einkommensteuer"), euro(312.5));
        const QString expected = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<page spacer=\"false\"><title><![CDATA[Zuduzuruzar]]></title>"
            "<layout><spacing type=\"horizontal\" size=\"20\"/><spacing type=\"vertical\" size=\"10\"/>"
            "<margin type=\"top\" size=\"10\"/><margin type=\"left\" size=\"0\"/><margin type=\"bottom\" size=\"10\"/>"
            "<margin type=\"right\" size=\"0\"/><colstretch column=\"0\" stretch=\"1\"/></layout>"
            "<elements>"
            "<label name=\"label_erg_text\" row=\"0\" column=\"0\" columnspan=\"2\">"
            "<text><![CDATA[$SEMIBOLD_ON()Erstattung$SEMIBOLD_OFF()]]></text></label>"
            "<label name=\"label_erg_aktuell\" align=\"right\" row=\"0\" column=\"2\">"
            "<text><![CDATA[<span style=\"whitespace-nowrap\">$SEMIBOLD_ON()312,50 €$SEMIBOLD_OFF()</span>]]></text></label>"
            "<hairline name=\"hairline1\" row=\"1\" orientation=\"horizontal\" weight=\"1\" color=\"$COLOR(COLOR_TACHO_HAIRLINE)\""
            " column=\"0\" columnspan=\"3\"/>"
            "<separator name=\"sep_hairline2\" row=\"2\" type=\"space\" orientation=\"horizontal\""
            " size=\"$TR(OverviewPage_Seperator_Height)\" column=\"0\" columnspan=\"3\"/>"
            "</elements></page>");
        const QString xml = page(QByteArray());
        QCOMPARE(canonical(xml), canonical(expected));
        QVERIFY(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<page spacer=\"false\">\n   <title>")));

        // A back payment keeps its sign.
        fixture.set(QStringLiteral("Vz_[M]\\Vz0001_\\vz1_Einkommensteuer"), euro(0));
        fixture.set(kWage, euro(30000));
        const QString owed = page(QByteArray());
        QCOMPARE(labelText(owed, QStringLiteral("label_erg_text")), QStringLiteral("$SEMIBOLD_ON()Nachzahlung$SEMIBOLD_OFF()"));
        QVERIFY(labelText(owed, QStringLiteral("label_erg_aktuell")).contains(QStringLiteral("ON()-")));
        QVERIFY(!owed.contains(QStringLiteral("label_erg_ungenau")));

        // Work expenses beyond what the computation can compute: the result
        // is said to be not exact, with the sum they came to.
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), euro(1e10));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(1e10));
        const QString capped = labelText(page(QByteArray()), QStringLiteral("label_erg_ungenau"));
        QVERIFY2(capped.contains(QStringLiteral("20.000.000.000,00 €")) && capped.contains(QStringLiteral("nicht genau")),
                 qPrintable(capped));
    }

    // Couples: the assessment type row; under individual assessment flag 2
    // adds both spouses' assessments and flag 5 takes the spouse's, under
    // joint assessment every value comes from the joint one.
    void couples_data()
    {
        QTest::addColumn<int>("veranlagungsart");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");  // taxpayer, spouse (flag 5), spouse (no flag), sum (flag 2)
        QTest::newRow("individual") << 8 << "Einzel" << QStringList{"49.000 €", "11.000 €", QString(), "60.000 €"};
        QTest::newRow("joint") << 2 << "Zusammen" << QStringList{"49.000 €", "11.000 €", "11.000 €", "60.000 €"};
    }
    void couples()
    {
        QFETCH(int, veranlagungsart);
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        CaseFixture fixture;
        enter(fixture, couple(veranlagungsart));
        const QString xml = page(block(line("Lohn", "NichtselbstaendigeArbeit[0].Einkuenfte")
                                       + line("Lohn E", "NichtselbstaendigeArbeit[1].Einkuenfte", "isGatteValue=\"true\"")
                                       + line("Lohn E ohne", "NichtselbstaendigeArbeit[1].Einkuenfte")
                                       + line("Summe", "SummeDerEinkuenfte", "addiereEinzelveranlagung=\"true\"")));
        QCOMPARE(labelText(xml, QStringLiteral("label_veranlagung_aktuell")), QStringLiteral("$SEMIBOLD_ON()%1$SEMIBOLD_OFF()").arg(type));
        QVERIFY(labelText(xml, QStringLiteral("label_veranlagung_original")).isNull());
        QStringList shown;
        for (const char* caption : {"Lohn", "Lohn E", "Lohn E ohne", "Summe"}) {
            QString value;
            for (const QString& entry : pageElements(xml)) {
                if (entry.endsWith(QLatin1Char('=') + QLatin1String(caption))) {
                    const QString row = entry.section(QLatin1Char('@'), 1).section(QLatin1Char(','), 0, 0);
                    value = labelText(xml, QStringLiteral("label_aktuellval%1_text").arg(row));
                    value.remove(QStringLiteral("<span style=\"whitespace-nowrap\">")).remove(QStringLiteral("</span>"));
                }
            }
            shown.append(value);
        }
        QCOMPARE(shown, values);
        // The balance is the filed assessment's.
        const EuroType filed = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true)
                                   ->getVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toEuro();
        QVERIFY(labelText(xml, QStringLiteral("label_erg_aktuell")).contains(filed.abs().getText(2, EuroType::Grouped)));
    }

    // A block's varcondition against the remembered (wage 30,000) and the
    // current computation (wage 40,000).
    void varConditions_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("report");
        const QByteArray wage = "NichtselbstaendigeArbeit[0].Bruttoarbeitslohn";
        QTest::newRow("AND: in both") << QByteArray("AND") << wage + " != 0" << true << true << QString();
        QTest::newRow("AND: only now") << QByteArray("AND") << wage + " == 40000" << true << false << QString();
        QTest::newRow("AND without a remembered one") << QByteArray("AND") << wage + " == 40000" << false << true << QString();
        QTest::newRow("OR: in either") << QByteArray("OR") << wage + " == 40000" << true << true << QString();
        QTest::newRow("no type: in either") << QByteArray() << wage + "==30000" << true << true << QString();
        QTest::newRow("&&: every term") << QByteArray("OR") << wage + "!=0 &amp;&amp; Verlustabzug==0" << true << true << QString();
        QTest::newRow("&&: one fails") << QByteArray("OR") << wage + "!=0 &amp;&amp; Verlustabzug!=0" << true << false << QString();
        QTest::newRow("||: one holds") << QByteArray("AND") << wage + "==1 || Verlustabzug==0" << true << true << QString();
        QTest::newRow("AND with ||: each term in both") << QByteArray("AND") << wage + "==40000 || " + wage + "==30000" << true
                                                        << false << QString();
        QTest::newRow("&& with ||") << QByteArray("OR") << wage + "==0 &amp;&amp; a==1 || b==1" << true << true
                                    << QStringLiteral("&& und || in einer Bedingung werden nicht unterstützt");
        QTest::newRow("two ==") << QByteArray("OR") << wage + "==0==0" << true << true
                                << QStringLiteral("Zu viele Operatoren in einem Vergleich");
        QTest::newRow("a decimal comma names a variable") << QByteArray("OR") << wage + "==40000,0" << true << false << QString();
        QTest::newRow("within the tolerance") << QByteArray("OR") << QByteArray("Steuerjahr==2017.00000001") << true << true
                                              << QString();
        QTest::newRow("beyond the tolerance") << QByteArray("OR") << QByteArray("Steuerjahr==2017.000001") << true << false
                                              << QString();
        QTest::newRow("no operator part") << QByteArray("OR") << QByteArray("a#T#b==1") << true << true
                                          << QStringLiteral("Kein Operator festgelegt!");
    }
    void varConditions()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, expression);
        QFETCH(bool, remembered);
        QFETCH(bool, shown);
        QFETCH(QString, report);
        CaseFixture fixture;
        enter(fixture, single(5));
        if (remembered)
            vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        fixture.set(kWage, euro(40000));
        const QByteArray typeAttribute = type.isNull() ? QByteArray() : " type=\"" + type + "\"";
        KvoPlatformApi::LogCapture log;
        const QString xml = page(block(headline("Kopf"), "<varcondition" + typeAttribute + ">" + expression + "</varcondition>"));
        QCOMPARE(xml.contains(QStringLiteral("Kopf")), shown);
        if (!report.isEmpty())
            QVERIFY(log.contains(report));
        else
            QVERIFY(!log.contains(QStringLiteral("tachosteuerdata")));
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
    }

    // The comparison layout: "showNegativ" reverses both values and the
    // difference; the result row's arrow follows the computations' totals.
    void comparison()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(6000));
        const QString xml = page(block(line("Gezahlt", "Anrechnung.Einkommensteuer", "showNegativ=\"true\"")));
        QCOMPARE(labelText(xml, QStringLiteral("label_comp_original")), QStringLiteral("$SEMIBOLD_ON()Original$SEMIBOLD_OFF()"));
        QCOMPARE(labelText(xml, QStringLiteral("label_comp_aktuell")),
                 QStringLiteral("$SEMIBOLD_ON()$IF(isNUVVersion();Änderung;Planspiel)$SEMIBOLD_OFF()"));
        QCOMPARE(labelText(xml, QStringLiteral("label_erg_text")),
                 QStringLiteral("$SEMIBOLD_ON()Erstattung / Nachzahlung (-)$SEMIBOLD_OFF()"));
        QCOMPARE(labelText(xml, QStringLiteral("label_erg_diff")),
                 QStringLiteral("<span style=\"whitespace-nowrap\">$SEMIBOLD_ON()1.000,00 €$SEMIBOLD_OFF()</span>"));
        QCOMPARE(labelText(xml, QStringLiteral("label_erg_tendenz")), QStringLiteral("$IMAGE(ICON_HOCH2%5Bn_s16%5D,16,16)"));
        QCOMPARE(labelText(xml, QStringLiteral("label_gemerktval4_text")), QStringLiteral("<span style=\"whitespace-nowrap\">-5.000 €</span>"));
        QCOMPARE(labelText(xml, QStringLiteral("label_aktuellval4_text")), QStringLiteral("<span style=\"whitespace-nowrap\">-6.000 €</span>"));
        QCOMPARE(labelText(xml, QStringLiteral("label_diffval4_text")), QStringLiteral("-1.000,00 €"));
        QCOMPARE(labelText(xml, QStringLiteral("label_tendenz4_text")), QStringLiteral("$IMAGE(ICON_RUNTER2%5Bn_s16%5D,16,16)"));
        QVERIFY(xml.contains(QStringLiteral("name=\"hairline2\" row=\"2\" orientation=\"horizontal\" weight=\"1\" "
                                            "color=\"$COLOR(COLOR_TACHO_HAIRLINE)\" column=\"0\" columnspan=\"4\"")));
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
    }

    // A whole-euro line shows the computation's figure as its page does: the
    // cents cut, never rounded up (the taxable income is cut to whole euros).
    void wholeEurosAreCut_data()
    {
        QTest::addColumn<double>("wage");
        QTest::addColumn<int>("cents");  // of the taxable income
        QTest::newRow("cents above one half") << 31358.95 << 95;
        QTest::newRow("cents below one half") << 31358.15 << 15;
    }
    void wholeEurosAreCut()
    {
        QFETCH(double, wage);
        CaseFixture fixture;
        enter(fixture, single(5));
        fixture.set(kWage, euro(wage));
        const EuroType taxable = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true)
                                     ->getVar(QStringLiteral("ZuVersteuerndesEinkommen"))->toEuro();
        QFETCH(int, cents);
        QCOMPARE(taxable.cents() % 100, qint64(cents));
        const QString xml = page(block(line("zvE", "ZuVersteuerndesEinkommen")));
        QString row;
        for (const QString& entry : pageElements(xml)) {
            if (entry.endsWith(QLatin1String("=zvE")))
                row = entry.section(QLatin1Char('@'), 1).section(QLatin1Char(','), 0, 0);
        }
        const QString whole = EuroType(double(taxable.cents() / 100)).getText(0, EuroType::Grouped);
        QCOMPARE(labelText(xml, QStringLiteral("label_aktuellval%1_text").arg(row)),
                 QStringLiteral("<span style=\"whitespace-nowrap\">%1 €</span>").arg(whole));
    }

    // The program's steps from the tariff tax to the income tax add up on
    // their face: a couple with two children whose allowances save more
    // than the benefit sees the benefit added, 2 x 12 x 192 = 4,608 euros.
    void programStepsOfTheTaxAddUp()
    {
        CaseFixture fixture;
        enter(fixture, couple(2));
        fixture.set(kWage, euro(150000));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Geburtsdatum"), DatenTyp(QDate(2010, 4, 1)));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Geburtsdatum"), DatenTyp(QDate(2012, 8, 1)));
        const TSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        QCOMPARE(computation->ergebnis().childBenefitAdded, TaxCalc::Cents(460800));
        const QStringList shown = pageElements(KVO::TachoSteuerData().toXML());
        int row = -1;
        for (int i = 0; i < shown.size(); ++i)
            if (shown.at(i).endsWith(QStringLiteral("=Hinzuzurechnendes Kindergeld")))
                row = i;
        QVERIFY(row >= 0 && row + 1 < shown.size());
        QVERIFY2(shown.at(row + 1).contains(QStringLiteral("4.608 €")), qPrintable(shown.at(row + 1)));
    }

    // A hidden block does not hide the next one; test flag 0x800 shows every
    // block and every row, also rows of zero.
    void hiddenBlocksAndTestFlag800()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        const QByteArray blocks = block(headline("Erster"), "<condition>0</condition>")
                                  + block(headline("Zweiter") + line("Null", "Verlustabzug") + line("Lohn", "NichtselbstaendigeArbeit[0].Einkuenfte"));
        const QString plain = page(blocks);
        QVERIFY(!plain.contains(QStringLiteral("Erster")));
        QVERIFY(plain.contains(QStringLiteral("Zweiter")) && plain.contains(QStringLiteral("Lohn")));
        QVERIFY(!plain.contains(QStringLiteral("Null")));
        vn_setTestFlags(0x800);
        const QString everything = page(blocks);
        for (const char* caption : {"Erster", "Zweiter", "Null", "Lohn"})
            QVERIFY2(everything.contains(QLatin1String(caption)), caption);
    }

    // Test flag 0x400000 reads the definition again before each page.
    void testFlagRereadsTheDefinition()
    {
        CaseFixture fixture;
        DefinitionFolder folder;
        folder.write(QStringLiteral("TACHOSTEUERDATA"), definition(block(headline("Alt"))));
        KVO::TachoSteuerData meter;
        folder.write(QStringLiteral("TACHOSTEUERDATA"), definition(block(headline("Neu"))));
        QVERIFY(meter.toXML().contains(QStringLiteral("Alt")));
        vn_setTestFlags(0x400000);
        QVERIFY(meter.toXML().contains(QStringLiteral("Neu")));
        QCOMPARE(meter.elements.size(), 6);
    }
};

FENU_TEST_MAIN(TachoSteuerTest)
#include "tst_tachosteuer.moc"
