#include "core/data/datentyp.h"
#include "fenutest.h"

#include "taxcases.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "interview/formcatalog.h"
#include "steuer/assfunc.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

#include <QFile>

using namespace TaxCases;

Q_DECLARE_METATYPE(TaxCases::Values)

namespace {

QString expand(const QString& text, parseStruct* ps = nullptr, int* state = nullptr)
{
    parseStruct plain(QString(), nullptr, nullptr, parseStruct::DecoPlain);
    return vn_replaceMacroText(text, ps ? ps : &plain, state);
}

// A page of the program's pages, its macros expanded for the active case.
QString expandedPage(const QString& name)
{
    QFile file(QStringLiteral(":/pages/") + name);
    return file.open(QIODevice::ReadOnly) ? expand(QString::fromUtf8(file.readAll())) : QString();
}

// The rows of the test's table on a page: its case entered, the page shows
// each text of "shown" and none of "notShown".
void checkPageLines(const QString& name)
{
    QFETCH(Values, values);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    CaseFixture fixture;
    enter(fixture, values);
    const QString page = expandedPage(name);
    QVERIFY(!page.isEmpty());
    for (const QString& part : shown)
        QVERIFY2(page.contains(part), qPrintable(part));
    for (const QString& part : notShown)
        QVERIFY2(!page.contains(part), qPrintable(part));
}

TSteuer* current()
{
    return ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
}


} // namespace

class TaxResultMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
        FormCatalog::instance();
    }

    void cleanup() { KVO::Project::reset(); }

    // Amounts with two decimals or those of the format, and the definition
    // state by their sign; texts as they are.
    void amountsAndState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("state");
        QTest::newRow("negative, no format") << "$GETSTEUER(Lohnsteuerkarte[0].delta_Bruttolohn)" << "-1234,50 €" << 2;
        QTest::newRow("format 0") << "$GETSTEUER(Lohnsteuerkarte[0].delta_Bruttolohn,0)" << "-1235 €" << 2;
        QTest::newRow("pattern format") << "$GETSTEUER(ZuVersteuerndesEinkommen,#.##0)" << "28230 €" << 1;
        QTest::newRow("zero") << "$GETSTEUER(Verlustabzug)" << "0,00 €" << 0;
        QTest::newRow("text") << "$GETSTEUER(Tarif)" << "Grundtarif" << 1;
        QTest::newRow("backslash names") << "$GETSTEUER(Solidaritaetszuschlag\\Festzusetzen)" << "268,01 €" << 1;
    }
    void amountsAndState()
    {
        QFETCH(QString, text);
        CaseFixture fixture;
        enter(fixture, single(5));
        current()->getVar(QStringLiteral("Lohnsteuerkarte[0].delta_Bruttolohn"))->setEuro(EuroType::fromCents(-123450));
        int state = -5;
        QTEST(expand(text, nullptr, &state), "expected");
        QTEST(state, "state");
    }

    // An earlier year without a computation gives nothing and no log line
    // about the pointer; the next year reads the current computation's.
    void years()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(expand(QStringLiteral("[$GETVORJAHR(ZahlungErstattungAbschlusszahlung)]")), QStringLiteral("[]"));
        QVERIFY(!log.contains(QStringLiteral("Steuerzeiger")));
        QCOMPARE(expand(QStringLiteral("$GETNEUJAHRSTEUER(TariflicheEinkommensteuer,0)")), QStringLiteral("4806 €"));
        storeYear(fixture.steuer(), 2016, 31415);
        storeYear(fixture.steuer(), 2015, -100);
        QCOMPARE(expand(QStringLiteral("$GETVORJAHR(ZahlungErstattungAbschlusszahlung)")), QStringLiteral("314,15 €"));
        QCOMPARE(expand(QStringLiteral("$GETVORVORJAHR(ZahlungErstattungAbschlusszahlung)")), QStringLiteral("-1,00 €"));
        // The remembered computation, else the current one.
        QCOMPARE(expand(QStringLiteral("$GETGEMERKTESTEUER(ZuVersteuerndesEinkommen,0)")), QStringLiteral("28230 €"));
        vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(31000));
        QCOMPARE(expand(QStringLiteral("$GETGEMERKTESTEUER(ZuVersteuerndesEinkommen,0)")), QStringLiteral("28230 €"));
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(ZuVersteuerndesEinkommen,0)")), QStringLiteral("29230 €"));
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        log.clear();
        QCOMPARE(expand(QStringLiteral("[$GETSTEUER(GibtEsNicht)]")), QStringLiteral("[]"));
        QVERIFY(log.contains(QStringLiteral("Steuervariable GibtEsNicht nicht gefunden (RepStrFuncGetSteuer)")));
    }

    // The computation pages: amounts with thousands separated, the taxable
    // income in whole euros rounded down, and the derivation with every line
    // of the computation, a heading per step and the couple's comparison.
    void computationPages()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        current()->getVar(QStringLiteral("ZuVersteuerndesEinkommen"))->setEuro(EuroType::fromCents(2823099));
        QCOMPARE(expand(QStringLiteral("$GETSTEUERBETRAG(NichtselbstaendigeArbeit[0].Bruttoarbeitslohn)")), QStringLiteral("30.000,00 €"));
        QCOMPARE(expand(QStringLiteral("$GETSTEUERGERUNDET(ZuVersteuerndesEinkommen)")), QStringLiteral("28.230 €"));
        const QString derivation = expand(QStringLiteral("$STEUERHERLEITUNG"));
        for (const char* part : {"<h3>Einkünfte aus nichtselbständiger Arbeit</h3>", "Bruttoarbeitslohn ohne Versorgungsbezüge – Max",
                                 "30.000,00 €", "Entfernungspauschale", "<b>Zu versteuerndes Einkommen</b>", "<b>28.230 €</b>",
                                 "Festzusetzende Kirchensteuer", "Höchstbetrag der Versicherungsbeiträge"})
            QVERIFY2(derivation.contains(QString::fromUtf8(part)), part);
        QVERIFY(!derivation.contains(QStringLiteral("Zusammenveranlagung oder Einzelveranlagung")));
        QVERIFY(!derivation.contains(QStringLiteral("$")));

        CaseFixture couple;
        enter(couple, TaxCases::couple(8));
        QVERIFY(expand(QStringLiteral("$STEUERHERLEITUNG")).contains(QStringLiteral("Zusammenveranlagung oder Einzelveranlagung")));
    }

    // The computation page says what each line holds: the law of 2004 and
    // its reduced Vorwegabzug only where that law gave the deduction, the
    // tax withheld on capital income named among the credits where it counts.
    void computationPageLines_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QString certificate = QStringLiteral("N_[M]\\N0001_\\");
        const QString insurance = QStringLiteral("Vor_[M]\\Vor0001_\\");
        const QString capital = QStringLiteral("Kap_[M]\\Kap0001_\\");
        // Current law 3,179 + 4,444 = 7,623 against the old law's 2,001,
        // whose Vorwegabzug of 900 the 16 % of 50,000 used up.
        QTest::newRow("current law, Vorwegabzug reduced in the comparison")
            << person(QDate(1975, 1, 1), 0, 5) + wage(50000, 9000)
                   + Values{{certificate + "n1_RVBeitragAN", euro(4675)}, {certificate + "n1_RVBeitragAG", euro(4675)},
                            {certificate + "n1_KVBeitragAN", euro(3900)}, {certificate + "n1_PVBeitragAN", euro(700)}}
            << QStringList{"<td>Vorsorgeaufwendungen</td><td align=\"right\">- 7.623,00 €</td>",
                           "<td>ab Steuerabzug vom Lohn und Vorauszahlungen</td>"}
            << QStringList{"2004", "Vorwegabzug", "vom Kapitalertrag"};
        // A civil servant: the old law's 2,001 beat 1,900; its Vorwegabzug of
        // 900 less 16 % of 30,000 = 4,800 leaves nothing.
        QTest::newRow("law of 2004")
            << person(QDate(1975, 1, 1), 0, 5) + wage(30000, 4500, 247.5)
                   + Values{{insurance + "vor1_OhneEigeneBeitraege", DatenTyp(true)}, {insurance + "vor1_KVBasisPrivat", euro(1500)},
                            {insurance + "vor1_Unfall", euro(500)}, {insurance + "vor1_Haftpflicht", euro(200)},
                            {insurance + "vor1_Lebensversicherung", euro(1800)}}
            << QStringList{"<td>Vorsorgeaufwendungen nach dem Recht von 2004, günstiger als 1.900,00 € nach geltendem Recht (§ 10 Abs. 4a EStG)</td><td align=\"right\">- 2.001,00 €</td>",
                           "<td>dabei Vorwegabzug von 900,00 € gekürzt um 16 % des Arbeitslohns, 4.800,00 € (§ 10 Abs. 3 Nr. 2 Satz 2 EStG 2004), verbleibender Vorwegabzug</td><td align=\"right\">0,00 €</td>"}
            << QStringList{"darin Kürzung"};
        // Capital income at the tariff (4,199 after the allowance, no tax):
        // the tax withheld on it is credited.
        QTest::newRow("tax withheld on capital income credited")
            << person(QDate(1975, 1, 1), 0, 5)
                   + Values{{capital + "kap1_Kapitalertraege", euro(5000)}, {capital + "kap1_SparerpauschbetragGenutzt", euro(801)},
                            {capital + "kap1_Kapitalertragsteuer", euro(1049.75)}, {capital + "kap1_Guenstigerpruefung", DatenTyp(true)}}
            << QStringList{"<td>ab Steuerabzug vom Lohn und vom Kapitalertrag und Vorauszahlungen</td><td align=\"right\">1.049,75 €</td>"}
            << QStringList{"<td>ab Steuerabzug vom Lohn und Vorauszahlungen</td>"};
    }
    void computationPageLines()
    {
        checkPageLines(QStringLiteral("steuerberechnung.html"));
    }

    // The reduction application's page: the expenses against the limit of
    // 600 euros, the allowance and its month. Training of 1,680 beside the
    // commute of 1,320: 3,000 over the lump sum of 1,000 gives 2,000, the
    // church tax of 450 over the lump sum of 36 gives 414; with 100 of
    // church tax only and no expenses to speak of the limit is not passed.
    void reductionPageLines_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QString training = QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung");
        const QString passed = QStringLiteral("übersteigen die Antragsgrenze von 600 € (§ 39a Abs. 2 Satz 4 EStG) und gehen in den Freibetrag ein");
        const QString notPassed = QStringLiteral("übersteigen die Antragsgrenze von 600 € (§ 39a Abs. 2 Satz 4 EStG) nicht");
        QTest::newRow("limit passed")
            << single(5) + Values{{training, euro(1680)}}
            << QStringList{"<b>Antrag auf Lohnsteuer-Ermäßigung 2018</b>", "<b>2.450,00 €</b>", passed, "<td align=\"right\">2.000,00 €</td>", "<td align=\"right\">414,00 €</td>",
                           "<b>2.414,00 €</b>", "<b>201,17 €</b>"}
            << QStringList{notPassed, "$"};
        QTest::newRow("limit not passed")
            << single(5) + Values{{QStringLiteral("N_[M]\\N0002_\\n2_Entfernungskm"), DatenTyp(1)},
                                  {QStringLiteral("N_[M]\\N0001_\\n1_KirchensteuerAN"), euro(100)}}
            << QStringList{notPassed, "kann kein Freibetrag eingetragen werden", "<b>0,00 €</b>"} << QStringList{passed, "$"};
    }

    void reductionPageLines()
    {
        checkPageLines(QStringLiteral("lohnsteuerermaessigung.html"));
    }

    // The index argument chooses a partial computation when it exists.
    void partialComputations()
    {
        CaseFixture fixture;
        enter(fixture, couple(8));
        const TSteuer* steuer = current();
        const QString spouse = steuer->MultiSteuerPtr[2]->findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toQString() + QStringLiteral(" €");
        const QString whole = steuer->findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toQString() + QStringLiteral(" €");
        QVERIFY(spouse != whole);
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(ZahlungErstattungAbschlusszahlung,,2)")), spouse);
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(ZahlungErstattungAbschlusszahlung,,x)")), whole);

        CaseFixture single;
        enter(single, TaxCases::single(5));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(ZuVersteuerndesEinkommen,0,2)")), QStringLiteral("28230 €"));
        QVERIFY(!log.contains(QStringLiteral("st->MultiSteuerPtr[index]")));
        parseStruct flagged(QString(), nullptr, nullptr, parseStruct::DecoPlain);
        flagged.setFlag(0x400);
        expand(QStringLiteral("$GETSTEUER(ZuVersteuerndesEinkommen,0,2)"), &flagged);
        QVERIFY(log.contains(QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )")));
    }

    // The refund or back payment of the assessment the case files.
    void refund()
    {
        CaseFixture fixture;
        QCOMPARE(expand(QStringLiteral("$GETERSTATTUNG")), QStringLiteral("Erstattung 0,00 €"));
        enter(fixture, couple(2));
        QCOMPARE(expand(QStringLiteral("$GETERSTATTUNG")), QStringLiteral("Nachzahlung 1.115,88 €"));
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(8800 + 615.88));
        QCOMPARE(expand(QStringLiteral("$GETERSTATTUNG")), QStringLiteral("Nachzahlung 500,00 €"));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(8));
        const TSteuer* steuer = current();
        const EuroType individual = steuer->MultiSteuerPtr[3]->findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toEuro()
                                    + steuer->MultiSteuerPtr[4]->findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toEuro();
        QCOMPARE(expand(QStringLiteral("$GETERSTATTUNG")),
                 (individual.isNegative() ? QStringLiteral("Nachzahlung ") : QStringLiteral("Erstattung ")) + individual.abs().getText(2, 12));

        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("performanceSteuerberechnung"), QStringLiteral("Private"));
        QCOMPARE(expand(QStringLiteral("$GETERSTATTUNG")), QStringLiteral("Erstattung 0,00 €"));
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("performanceSteuerberechnung"), QStringLiteral("Private"));
    }

    // Values of the wage-tax allowance computation.
    void allowanceValues()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(1680));
        QCOMPARE(expand(QStringLiteral("$GETFBSTEUER(Person[0].FreibetragMonat)")), QStringLiteral("201,17 €"));
        QCOMPARE(expand(QStringLiteral("$GETFBSTEUER(Person[0].Steuerklasse)")), QStringLiteral("1"));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(expand(QStringLiteral("$GETFBSTEUER(Person[0].FreibetragMonat,zwei)")), QStringLiteral("201 €"));
        QVERIFY(log.contains(QStringLiteral("$GETFBSTEUER erwartet als Format ein Zahl. Format zwei ist kein Zahl für Nachkommastellen.")));
        QCOMPARE(expand(QStringLiteral("[$GETFBSTEUER(Unbekannt)]")), QStringLiteral("[]"));
    }

    // In HTML output of the income-tax modes an amount links to its form.
    void linksToTheInputForm()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        KVO::Project::setCurrentModi(1);
        parseStruct html(QString(), nullptr, nullptr, parseStruct::DecoHtml);
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(NichtselbstaendigeArbeit[0].Bruttoarbeitslohn,0)"), &html),
                 QStringLiteral("<a href=\"vndlg://N[M]\\N0001\">30000 €</a>"));
        QCOMPARE(expand(QStringLiteral("$GETSTEUER(ZuVersteuerndesEinkommen,0)"), &html), QStringLiteral("28230 €"));
    }

    // A report for a case in a side slot reads that case's
    // remembered and earlier-year computations.
    void sideSlotReadsItsOwnCase()
    {
        CaseFixture active;
        enter(active, single(5));
        storeYear(active.steuer(), 2016, 100);
        vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        const ProjektIndex side = vn_getNextFreeSteuerPtrIndex();
        Steuer* other = vn_neuesProjekt(side);
        other->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(20000));
        storeYear(other, 2016, 200);
        parseStruct onSide(QString(), nullptr, nullptr, parseStruct::DecoPlain);
        onSide.setBasePtr(other);
        QCOMPARE(expand(QStringLiteral("$GETVORJAHR(ZahlungErstattungAbschlusszahlung)"), &onSide), QStringLiteral("2,00 €"));
        QCOMPARE(expand(QStringLiteral("$GETGEMERKTESTEUER(ZuVersteuerndesEinkommen,0)"), &onSide), QStringLiteral("18964 €"));
        QCOMPARE(expand(QStringLiteral("$GETVORJAHR(ZahlungErstattungAbschlusszahlung)")), QStringLiteral("1,00 €"));
        QCOMPARE(expand(QStringLiteral("$GETGEMERKTESTEUER(ZuVersteuerndesEinkommen,0)")), QStringLiteral("28230 €"));
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        DeleteSteuerPtr(side);
    }
};

FENU_TEST_MAIN(TaxResultMacrosTest)
#include "tst_repdefsteuer.moc"
