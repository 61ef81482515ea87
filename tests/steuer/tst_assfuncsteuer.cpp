/*
 * Checks the script functions that read values out of a tax computation: which computation a call
 * picks, how the value is turned into text and a result type, and what is logged on bad input.
 * Most tests fill a CaseFixture, run a function by name through call(), and compare the text with
 * a fixed amount or with the computation object itself. A call without a parse context works on
 * the active case, while a context can name another case, a partial computation or an error list.
 * Fixtures, global flags and remembered computations are shared state, so each test sets up what
 * it reads.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "taxcases.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "interview/formcatalog.h"
#include "steuer/assfunc.h"
#include "taxcalc/wagetax/vnlohnberechnung.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

using namespace TaxCases;

Q_DECLARE_METATYPE(TaxCases::Values)

namespace {

// Outcome of one function call. The type starts at -1 so that a type set by the function can be
// told from one it left alone.
struct Call
{
    QString result;
    int type = -1;
};

// Skips the expression parser and hands the arguments over as one comma-separated text, so an
// empty position such as "Name,,2018" leaves out the partner. The return value is dropped; a test
// sees a failure only in the result, the type or the log. Without ps the function runs with no
// context.
Call call(const QString& name, const QString& args, parseStruct* ps = nullptr)
{
    Call c;
    executeAssiUserFunc(name, args, c.result, c.type, ps);
    return c;
}

// Goes through the active project index, so the fixture has to be filled before this is called.
// The tests only read through the pointer and do not delete it.
TSteuer* current()
{
    return ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
}


} // namespace

class TaxValueFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Needed for the expressions that resultTypes() evaluates as text with vn_execute() and
        // vn_executeStr(); call() does not depend on it.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
        FormCatalog::instance();
    }

    // A partner argument reads the partial computation of the kind: the
    // joint one for joint assessment, the spouse's individual one for
    // separate assessment (8) and individual assessment (4).
    void partnerReadsThePartialComputation_data()
    {
        // filed is the assessment number given to couple(), partial the expected index into
        // MultiSteuerPtr. A partial of -1 stands for the computation itself rather than one of its
        // parts.
        QTest::addColumn<int>("filed");
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("partial");
        QTest::newRow("joint, F") << 2 << "ZahlungErstattungAbschlusszahlung,F" << 0;
        // The same arguments as in the joint row now lead to index 2 instead of 0, so the choice
        // depends on the assessment and not on the partner letter alone.
        QTest::newRow("separate, F") << 8 << "ZahlungErstattungAbschlusszahlung,F" << 2;
        QTest::newRow("separate, M") << 8 << "ZahlungErstattungAbschlusszahlung,M" << 1;
        QTest::newRow("kind BV, F") << 8 << "ZahlungErstattungAbschlusszahlung,F,BV" << 4;
        // The kind outranks the assessment here: ZV leads to the joint computation at index 0
        // although the case is filed separately.
        QTest::newRow("kind ZV of a separate case") << 8 << "ZahlungErstattungAbschlusszahlung,F,ZV" << 0;
        QTest::newRow("no partner: the case's own") << 8 << "ZahlungErstattungAbschlusszahlung" << -1;
    }
    void partnerReadsThePartialComputation()
    {
        QFETCH(int, filed);
        QFETCH(int, partial);
        QFETCH(QString, args);
        CaseFixture fixture;
        enter(fixture, couple(filed));
        TSteuer* steuer = current();
        // The expected amount is taken from the computation object, not from a literal. The test
        // therefore fixes which computation is read and stays valid if the amounts of the sample
        // couple change.
        const TSteuer* expected = partial < 0 ? steuer : steuer->MultiSteuerPtr[partial];
        const Call got = call(QStringLiteral("getSteuer"), args);
        QCOMPARE(got.result.toDouble(), expected->findVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toDouble());
        // Guards the comparison above: if the expected computation had the same amount as the
        // joint one, reading the wrong index would go unnoticed. It also applies to the -1 row,
        // whose amount must differ from index 0 too.
        if (partial != 0)
            QVERIFY(got.result.toDouble() != steuer->MultiSteuerPtr[0]->Erstattung);
        QCOMPARE(got.type, int(CheckErgType::erg_zahl));
    }

    // A wrong kind is logged and read as kind 1; a wrong partner as "M".
    void wrongArguments()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        KvoPlatformApi::LogCapture log;
        // The empty second position keeps the partner unset, so that XY arrives as the kind. The
        // fallback still has to deliver the taxable income of the case, 28230, and not 0.
        QCOMPARE(call(QStringLiteral("getSteuer"), QStringLiteral("ZuVersteuerndesEinkommen,,XY")).result, QStringLiteral("28230"));
        QVERIFY(log.contains(QStringLiteral("Parameter falsch: XY Nur GV / BV / ZV /GRV möglich.")));
        QCOMPARE(call(QStringLiteral("getSteuer"), QStringLiteral("ZuVersteuerndesEinkommen,Q")).result, QStringLiteral("28230"));
        QVERIFY(log.contains(QStringLiteral("Parameter falsch: Q")));

        // An unknown variable differs from a wrong kind or partner: there is nothing to fall back
        // to, so the result is "0".
        log.clear();
        QCOMPARE(call(QStringLiteral("getSteuer"), QStringLiteral("GibtEsNicht")).result, QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("Steuervariable (GibtEsNicht) ist unbekannt.")));
        // In a definition check the error goes to the context.
        parseStruct checking;
        checking.getErrorString().setCheckError(true);
        // The lookup just made has logged a line with GibtEsNicht. Without this clear, the check
        // at the end that the log does not contain the name would fail.
        log.clear();
        QCOMPARE(call(QStringLiteral("getSteuerberechnung"), QStringLiteral("GibtEsNicht"), &checking).result, QStringLiteral("0"));
        // Compares the whole list, so the error must be reported exactly once and must name the
        // function that was called.
        QCOMPARE(checking.getErrorString().errors(), QStringList{QStringLiteral("GibtEsNicht unbekannt bei getSteuerberechnung")});
        QVERIFY(!log.contains(QStringLiteral("GibtEsNicht")));
    }

    // The next-year functions read the computation the current one holds.
    void nextYear()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        // The two years give different tariff tax, 4806 for 2018 and 4873 for 2017. A function
        // that read the current year by mistake would therefore return 4873 and fail.
        QCOMPARE(call(QStringLiteral("getNeujahrberechnung"), QStringLiteral("TariflicheEinkommensteuer")).result, QStringLiteral("4806"));
        QCOMPARE(call(QStringLiteral("getNeujahrSteuer"), QStringLiteral("TariflicheEinkommensteuer")).result, QStringLiteral("4806"));
        // The year is the third argument, after an empty partner. Leaving it out, as in the next
        // call, reads the current year.
        QCOMPARE(call(QStringLiteral("getSteuerberechnung"), QStringLiteral("TariflicheEinkommensteuer,,2018")).result, QStringLiteral("4806"));
        QCOMPARE(call(QStringLiteral("getSteuerberechnung"), QStringLiteral("TariflicheEinkommensteuer")).result, QStringLiteral("4873"));
    }

    // existSteuer: the tax year always; other years from the case's list.
    void existSteuer()
    {
        CaseFixture fixture;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(call(QStringLiteral("existSteuer"), QStringLiteral("2017")).result, QStringLiteral("1"));
        // The tax year is answered without a log line, in contrast to the other years below, which
        // leave one when they are not found.
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(call(QStringLiteral("existSteuer"), QStringLiteral("2016")).result, QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("stlvj")));
        // The next year too comes only from the list.
        KvoPlatformApi::LogCapture nextYear;
        // Uses a capture of its own because the first one already holds the same text from the
        // query for 2016 and would satisfy the check by itself.
        QCOMPARE(call(QStringLiteral("existSteuer"), QStringLiteral("2018")).result, QStringLiteral("0"));
        QVERIFY(nextYear.contains(QStringLiteral("stlvj")));
        // The amount is stored in cents and read back in euros: -50000 becomes "-500", with the
        // sign kept. Only 2016 is added, so 2015 must still be reported as absent.
        storeYear(fixture.steuer(), 2016, -50000);
        QCOMPARE(call(QStringLiteral("existSteuer"), QStringLiteral("2016")).result, QStringLiteral("1"));
        QCOMPARE(call(QStringLiteral("existSteuer"), QStringLiteral("2015")).result, QStringLiteral("0"));
        QCOMPARE(call(QStringLiteral("getVorjahr"), QStringLiteral("ZahlungErstattungAbschlusszahlung")).result, QStringLiteral("-500"));
        QCOMPARE(call(QStringLiteral("getVorjahresberechnung"), QStringLiteral("ZahlungErstattungAbschlusszahlung")).result, QStringLiteral("-500"));
    }

    // The result by the variable's type: amounts as numbers, texts as text,
    // dates as dates (empty: a date), group nodes "0" with a log line.
    void resultTypes()
    {
        // Both variables are reused by the calls below, so each call has to overwrite what the one
        // before left in them.
        QString result;
        int type = -1;
        SteuerVariable date(QStringLiteral("Datum"), SteuerVariable::Datum);
        checkValueVariable(&date, result, type, 6);
        // An empty date gives an empty text, which result held from the start. The type, no longer
        // -1, shows that the call has set something.
        QCOMPARE(result, QString());
        QCOMPARE(type, int(CheckErgType::erg_datum));
        // Day and month differ on purpose in effect: 1 February must read "01.02.2017", and a
        // swapped order would give "02.01.2017".
        date = DatenTyp(QDate(2017, 2, 1));
        checkValueVariable(&date, result, type, 6);
        QCOMPARE(result, QStringLiteral("01.02.2017"));
        QCOMPARE(type, int(CheckErgType::erg_datum));
        SteuerVariable text(QStringLiteral("Tarif"), SteuerVariable::Text);
        text = DatenTyp("Grundtarif");
        checkValueVariable(&text, result, type, 6);
        QCOMPARE(type, int(CheckErgType::erg_text));
        SteuerVariable money(QStringLiteral("Betrag"), SteuerVariable::Betrag);
        money = DatenTyp(1234.5);
        checkValueVariable(&money, result, type, 6);
        // The text uses a decimal point and is not padded to two places, so 1234.5 stays "1234.5".
        QCOMPARE(result, QStringLiteral("1234.5"));
        QCOMPARE(type, int(CheckErgType::erg_zahl));
        KvoPlatformApi::LogCapture log;
        SteuerVariable group(QStringLiteral("Sonderausgaben"), SteuerVariable::Gruppe);
        checkValueVariable(&group, result, type, 6);
        QCOMPARE(result, QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("Steuervariable Sonderausgaben ist keine Wert-Variable.")));
        // A null variable is a permitted argument and reads as "0", like a group node.
        checkValueVariable(nullptr, result, type, 6);
        QCOMPARE(result, QStringLiteral("0"));

        CaseFixture fixture;
        enter(fixture, single(5));
        // From here the calls pass through the parser, where the variable name stands unquoted in
        // the brackets. A true comparison evaluates to 1.
        QCOMPARE(vn_executeStr(QStringLiteral("getSteuer(Tarif)")), QStringLiteral("Grundtarif"));
        QCOMPARE(vn_execute(QStringLiteral("getSteuer(ZahlungErstattungAbschlusszahlung)>145")), 1);
    }

    // A missing partial computation: logged only without a context or with
    // the context's flag 0x400; the whole computation is read.
    void missingPartialComputation()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        KvoPlatformApi::LogCapture log;
        // A single person's case has no partial computation at index 3, so the value comes from
        // the whole one. The capture is not cleared in this test, so the counts add up: 1 after
        // this call, still 1 after the quiet one, 2 once the flag is set.
        QCOMPARE(call(QStringLiteral("getSteuerberechnung"), QStringLiteral("ZuVersteuerndesEinkommen,3")).result, QStringLiteral("28230"));
        QCOMPARE(log.count(QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )")), 1);
        parseStruct quiet;
        call(QStringLiteral("getSteuerberechnung"), QStringLiteral("ZuVersteuerndesEinkommen,3"), &quiet);
        QCOMPARE(log.count(QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )")), 1);
        quiet.setFlag(0x400);
        call(QStringLiteral("getSteuerberechnung"), QStringLiteral("ZuVersteuerndesEinkommen,3"), &quiet);
        QCOMPARE(log.count(QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )")), 2);
        // The context's computation index chooses the partial computation.
        parseStruct joint;
        // The call names no partner, so the index can only come from the context.
        joint.setSteuerKontext(0);
        QCOMPARE(call(QStringLiteral("getSteuer"), QStringLiteral("ZuVersteuerndesEinkommen"), &joint).result, QStringLiteral("28230"));
    }

    // A call that belongs to a case in a side slot reads that case's
    // remembered and earlier-year computations, never the active case's.
    void sideSlotReadsItsOwnCase()
    {
        // The two cases get different amounts for everything that is read, so each result shows
        // which case it came from: 11100 cents against 22200 for the earlier year, 28230 against
        // 18964 for the taxable income.
        CaseFixture active;
        enter(active, single(5));
        storeYear(active.steuer(), 2016, 11100);
        // Remembers the computation of this slot as it stands now, so the entries have to be made
        // first. The same order is kept for the side slot below.
        vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());

        const ProjektIndex side = vn_getNextFreeSteuerPtrIndex();
        Steuer* other = vn_neuesProjekt(side);
        // With wages of 20000, the employee lump sum of 1000 and the special expenses lump sum of
        // 36 lead to the expected 18964.
        other->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(20000));
        storeYear(other, 2016, 22200);
        vn_createGemerkteSteuerberechnung(side);
        parseStruct onSide(QString(), nullptr);
        // Ties the context to the side case. The active index is not changed, which is why the
        // later calls without a context must still read the active case.
        onSide.setBasePtr(other);
        QCOMPARE(call(QStringLiteral("getGemerkteSteuer"), QStringLiteral("ZuVersteuerndesEinkommen"), &onSide).result, QStringLiteral("18964"));
        QCOMPARE(call(QStringLiteral("getGemerkteSteuerberechnung"), QStringLiteral("ZuVersteuerndesEinkommen"), &onSide).result, QStringLiteral("18964"));
        QCOMPARE(call(QStringLiteral("getVorjahr"), QStringLiteral("ZahlungErstattungAbschlusszahlung"), &onSide).result, QStringLiteral("222"));
        QCOMPARE(call(QStringLiteral("getVorjahr"), QStringLiteral("ZahlungErstattungAbschlusszahlung")).result, QStringLiteral("111"));
        QCOMPARE(call(QStringLiteral("getGemerkteSteuer"), QStringLiteral("ZuVersteuerndesEinkommen")).result, QStringLiteral("28230"));
        // The side slot belongs to no fixture, so the test has to free it. The remembered
        // computations go first, while both slots still have their case.
        vn_deleteGemerkteSteuerberechnung(side);
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        DeleteSteuerPtr(side);
    }

    // The wage tax of calcLohnSteuer is that of the flow plan with the
    // documented flags; an unknown class gives 0 with a log line.
    void wageTax()
    {
        // Computes the reference value directly with the wage tax class. All inputs must be set
        // before rechnung(), which produces the cents read afterwards.
        vnLohnberechnung expected;
        expected.setBrutto(3000.0);
        expected.setSteuerklasse(1);
        expected.setJahr(2017);
        expected.setLohnzahlungszeitraum(2);
        expected.setKVTyp(1);
        expected.setRVTyp(1);
        expected.rechnung();
        // Rejected input also gives "0.00" further down, so a reference of zero would match a
        // failed call.
        QVERIFY(expected.lohnsteuerCents() > 0);
        // The function returns euros as text with two decimals, so the cents are divided by 100
        // first: 40005 cents would read "400.05".
        QCOMPARE(call(QStringLiteral("calcLohnSteuer"), QStringLiteral("3000,1,1,1")).result,
                 QString::number(expected.lohnsteuerCents() / 100.0, 'f', 2));
        // Shows that the last two arguments have an effect: with both at 0 the tax must come out
        // differently.
        QVERIFY(call(QStringLiteral("calcLohnSteuer"), QStringLiteral("3000,1,0,0")).result != call(QStringLiteral("calcLohnSteuer"), QStringLiteral("3000,1,1,1")).result);
        KvoPlatformApi::LogCapture log;
        // Wage tax classes run from 1 to 6, so 7 is the first one above the range.
        QCOMPARE(call(QStringLiteral("calcLohnSteuer"), QStringLiteral("3000,7,1,1")).result, QStringLiteral("0.00"));
        QVERIFY(!log.lines().isEmpty());
        // Without the clear, the line logged for class 7 would also satisfy the check for the wage
        // that is not a number.
        log.clear();
        QCOMPARE(call(QStringLiteral("calcLohnSteuer"), QStringLiteral("drei,1,1,1")).result, QStringLiteral("0.00"));
        QVERIFY(!log.lines().isEmpty());

        CaseFixture fixture;
        enter(fixture, single(5));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(1680));
        QCOMPARE(call(QStringLiteral("getLohnsteuerberechnung"), QStringLiteral("Person[0].Freibetrag")).result, QStringLiteral("2414"));
        QCOMPARE(call(QStringLiteral("getLohnsteuerberechnung"), QStringLiteral("Person[0].Steuerklasse")).result, QStringLiteral("1"));
        log.clear();
        // The name must carry its path: Freibetrag is found below Person[0], but not by itself.
        QCOMPARE(call(QStringLiteral("getLohnsteuerberechnung"), QStringLiteral("Freibetrag")).result, QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("Lohnsteuervariable (Freibetrag) ist unbekannt.")));
    }

    void smallFunctions()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        // The reasonable burden expected below works out as 767 (5 % of 15,340) plus 800.40 (6 %
        // of the remaining 13,340), together 1567.4.
        fixture.set(QStringLiteral("Agb_[M]\\Agb0001_\\agb1_Krankheitskosten"), euro(3000));
        // § 33 Abs. 3 EStG in bands (BFH VI R 75/14), single without children:
        // 5 % of 15,340 plus 6 % of the rest up to the total income of 28,680.
        QCOMPARE(call(QStringLiteral("stAGB"), QStringLiteral("ZumutbareBelastung")).result, QStringLiteral("1567.4"));
        KvoPlatformApi::LogCapture log;
        // The argument is only the last part of the name. As the logged text shows, the function
        // puts the path of the current extraordinary burdens in front of it.
        QCOMPARE(call(QStringLiteral("stAGB"), QStringLiteral("Nichts")).result, QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("Steuervariable unbekannt:AussergewoehnlicheBelastungen\\Aktuell\\Nichts")));
        QCOMPARE(call(QStringLiteral("getKmPkwPauschal"), QString()).result, QStringLiteral("0.30"));
        // Without contributions the advance deduction stays unused; an
        // employer's pension contribution cuts it by 16 % of the wages, which
        // exceed the 900 euros (§ 10 Abs. 3 Nr. 2 EStG 2004).
        QCOMPARE(call(QStringLiteral("isHBausgen"), QString()).result, QStringLiteral("0"));
        // The same case is asked again after these entries, so the answer has to follow the
        // changed data and not the earlier result.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_RVBeitragAG"), euro(2805));
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_RVBeitragAN"), euro(2805));
        QCOMPARE(call(QStringLiteral("isHBausgen"), QString()).result, QStringLiteral("1"));
        // The identical call has just returned "1" for the wage earner. The "0" now expected shows
        // that it reads this second case, which has a profit and no employer contribution.
        CaseFixture business;
        business.set(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn"), euro(20000));
        QCOMPARE(call(QStringLiteral("isHBausgen"), QString()).result, QStringLiteral("0"));
    }

    void computationFlags_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("result");
        // This mode holds even with an empty flag word, while the next ones depend on a bit: 4 for
        // PRINTMODUS_ALLES, 8 for PRINTMODUS_STPR, 0x10 for PRINTMODUS_NAECHSTES_JAHR.
        QTest::newRow("details") << "PRINTMODUS_DETAILS" << 0 << "1";
        QTest::newRow("all, set") << "PRINTMODUS_ALLES" << 4 << "1";
        QTest::newRow("all, not set") << "PRINTMODUS_ALLES" << 8 << "0";
        QTest::newRow("tax advisor") << "PRINTMODUS_STPR" << 8 << "1";
        QTest::newRow("next year") << "PRINTMODUS_NAECHSTES_JAHR" << 0x10 << "1";
        // All eight low bits are set, so the "0" cannot come from one of them being clear. The
        // same holds for the unknown name.
        QTest::newRow("comment option off") << "PRINTMODUS_KOMMENTAR" << 0xff << "0";
        QTest::newRow("unknown") << "PRINTMODUS_X" << 0xff << "0";
    }
    void computationFlags()
    {
        QFETCH(QString, mode);
        QFETCH(int, flags);
        // The flag word is global and would carry over into later tests, hence the return to 0 at
        // the end.
        GetGlobal()->SetSteuerberechnungFlag(flags);
        QTEST(call(QStringLiteral("getSteuerberechnungFlag"), mode).result, "result");
        GetGlobal()->SetSteuerberechnungFlag(0);
    }

    // The kind of the reduction application or determination return by name;
    // an unknown name never matches.
    void reductionKind_data()
    {
        // The column type is int, and Qt Test demands that streamed values match it exactly. That
        // is why the constants below are cast.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        // The script name is not that of the constant here: KEIN_SUBMODUS asks for
        // KEIN_FREIBETRAG.
        QTest::newRow("none") << int(KEIN_FREIBETRAG) << "KEIN_SUBMODUS" << "1";
        QTest::newRow("small") << int(KLEINER_FREIBETRAG) << "KLEINER_FREIBETRAG" << "1";
        QTest::newRow("small, asked full") << int(KLEINER_FREIBETRAG) << "GROSSER_FREIBETRAG" << "0";
        QTest::newRow("joint determination") << int(GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG)
                                             << "GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG" << "1";
        QTest::newRow("separate determination") << int(GESONDERTE_FESTSTELLUNG) << "GESONDERTE_FESTSTELLUNG" << "1";
        QTest::newRow("number is no name") << int(KLEINER_FREIBETRAG) << "1" << "0";
    }
    void reductionKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // The kind is global as well and is put back to KEIN_FREIBETRAG after the comparison.
        GetGlobal()->SetWelcherFreibetrag(kind);
        QTEST(call(QStringLiteral("isFreibetrag"), name).result, "result");
        GetGlobal()->SetWelcherFreibetrag(KEIN_FREIBETRAG);
    }
};

// The moc include after this line has to stay: a class with Q_OBJECT defined in a source file
// needs its generated code compiled in the same unit.
FENU_TEST_MAIN(TaxValueFunctionsTest)
#include "tst_assfuncsteuer.moc"
