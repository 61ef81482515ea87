// The script functions about the filing: taken-over and pre-filled data,
// the last filing, print and objection, the filing through a user account
// and what the form contents call for.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "assfunccall.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/parsestruct.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "steuer/assfunc.h"

#include <memory>

namespace {

using namespace ScriptCall;

// Keeps a filing of the kind on the day with the description and files.
void file(Steuer* steuer, int kind, const QDate& day, const QString& description = QString(),
          const QList<int>& documents = {}, int owner = 3)
{
    // The filing is a local object that gets its time, text and documents first and is saved last.
    // The default owner 3 stands for both partners, 2 for the spouse.
    kvoAbgabeDaten filing(kind, owner);
    // Noon is fixed, so filings of different rows differ by the day alone.
    filing.setZeitpunkt(QDateTime(day, QTime(12, 0)));
    // An empty description is not written, so the filing keeps whatever the constructor gave it.
    if (!description.isEmpty())
        filing.setDescription(description);
    // QVERIFY returns from this helper only: after a failed save the filing is not stored, the
    // test is marked as failed, but the calling test function runs on.
    for (int document : documents)
        QVERIFY(filing.saveFileData(document, 0, QByteArray("x"), QStringLiteral("Dokument")));
    steuer->Prt()->saveAbgabe(filing);
}

// Options are not part of the case, so a new CaseFixture alone does not stand for fresh options;
// cleanup() has to reset them between rows.
void setOption(const char* key, const DatenTyp& value, const QString& section)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(value, QLatin1String(key), section);
}

// Ends with the separator, so callers append the bare field name.
const QString kTaxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");

// Leaves the recalculation to the caller, which sets its other fields first and then runs
// UpdateAll once.
void marryBothFile(CaseFixture& fixture)
{
    fixture.set(kTaxpayer + QStringLiteral("aa1_Familienstand"), DatenTyp(1));
    fixture.set(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
}

} // namespace

// Apart from adviser() and one row of printFlagsWithoutWindow(), the tests build a fresh case,
// fill it through fields, properties, filings or options and ask a function by name. run() starts
// with the text "unverändert" and type -1, so even an expected empty result proves that the
// function wrote its answer.
class FilingFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // run() calls the dispatcher directly and does not pass through this entry; the
        // registration serves expressions that the script engine evaluates itself.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }
    // Runs after each row as well. Without it the options would leak: in printFlagsWithoutWindow
    // the row "no case" sets both print options, and the next row expects the flags of options
    // never set.
    void cleanup() { FenuTest::resetGlobalState(); }

    // Columns: a print on the day (or none), a filing on the day (or none),
    // the filing's description, selector, result.
    void getLastPrint_data()
    {
        QTest::addColumn<QDate>("printed");
        QTest::addColumn<QDate>("sent");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        const QDate march(2018, 3, 1);
        const QDate april(2018, 4, 2);
        // A default QDate is invalid; the test checks isValid() and then stores no filing of that
        // kind.
        const QDate none;
        // Selector 1 reads prints, 2 electronic filings, 3 the later of both, and 4 only filings
        // whose description begins like "tolm:Versand am", which 2 in turn leaves out. A missing
        // selector still finds the print, while an unknown one such as 7 gives an empty text.
        QTest::newRow("print only, 1") << march << none << "" << "1" << "01.03.2018";
        QTest::newRow("print only, 2") << march << none << "" << "2" << "";
        QTest::newRow("print only, 3") << march << none << "" << "3" << "01.03.2018";
        QTest::newRow("print only, no selector") << march << none << "" << "" << "01.03.2018";
        // The print of 2 April is later than the filing of 1 March, so 3 gives 02.04.2018, while 2
        // on the same data gives 01.03.2018.
        QTest::newRow("both, 3 the later") << april << march << "" << "3" << "02.04.2018";
        QTest::newRow("both, 2") << april << march << "" << "2" << "01.03.2018";
        QTest::newRow("dispatch, 2") << none << march << "tolm:Versand am" << "2" << "";
        QTest::newRow("dispatch, 4") << none << march << "tolm:Versand am" << "4" << "01.03.2018";
        QTest::newRow("own filing, 4") << none << march << "ELSTER" << "4" << "";
        QTest::newRow("other selector") << march << march << "" << "7" << "";
        // The print is stored with owner 3, yet asking for F expects an empty text.
        QTest::newRow("spouse's") << march << none << "" << "1,F" << "";
        QTest::newRow("nothing") << none << none << "" << "3" << "";
    }
    void getLastPrint()
    {
        QFETCH(QDate, printed);
        QFETCH(QDate, sent);
        QFETCH(QString, description);
        QFETCH(QString, args);
        CaseFixture fixture;
        if (printed.isValid())
            file(fixture.steuer(), kvoAbgabeDaten::Druck, printed);
        if (sent.isValid())
            file(fixture.steuer(), kvoAbgabeDaten::ElsterVersand, sent, description);
        const Call call = run(QStringLiteral("getLastPrint"), args);
        QTEST(call.result, "result");
        // The type is 3 for an empty result too, whereas getElsterAbgabeDatum gives its date with
        // type 1.
        QCOMPARE(call.type, 3);
    }

    void selectorZeroIsLogged()
    {
        CaseFixture fixture;
        KvoPlatformApi::LogCapture log;
        // A selector of 0 is handled: the result is overwritten with an empty text and the log
        // gets an entry, unlike a selector that is left out.
        QCOMPARE(result(QStringLiteral("getLastPrint"), QStringLiteral("0")), QString());
        QVERIFY(log.contains(QStringLiteral("sel")));
    }

    void lastFilingDocuments()
    {
        CaseFixture fixture;
        // With no filing at all, each of the four functions must answer "0" and not an empty text.
        for (const char* name : {"hasLastElsterAbgabeSendebericht", "hasLastElsterAbgabeAkteFinanzamt",
                                 "alreadyOnElsterStack", "hasLastAbgabeEinspruch"})
            QCOMPARE(result(QLatin1String(name)), QStringLiteral("0"));
        // Holds the transmission report but not the tax office's file, so the two document queries
        // below must differ.
        file(fixture.steuer(), kvoAbgabeDaten::ElsterVersand, QDate(2018, 3, 1), QString(),
             {kvoAbgabeDaten::Sendebericht});
        // Owner 2 is the spouse. Only "Frau" finds this entry; "Beide" does not, so the owner has
        // to match exactly and sharing a person is not enough.
        file(fixture.steuer(), kvoAbgabeDaten::ElsterStapel, QDate(2018, 3, 1), QString(), {}, 2);
        // This is the newest filing, but the report of 1 March is still found afterwards: the last
        // filing is looked up by kind, not over all kinds.
        file(fixture.steuer(), kvoAbgabeDaten::EinspruchElster, QDate(2018, 6, 1), QString(),
             {kvoAbgabeDaten::EinspruchDokument});
        QCOMPARE(result(QStringLiteral("hasLastElsterAbgabeSendebericht")), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("hasLastElsterAbgabeAkteFinanzamt")), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("alreadyOnElsterStack"), QStringLiteral("M")), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("alreadyOnElsterStack"), QStringLiteral("Frau")), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("alreadyOnElsterStack"), QStringLiteral("Beide")), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("hasLastAbgabeEinspruch")), QStringLiteral("1"));
    }

    void datesOfTheCase()
    {
        CaseFixture fixture;
        QCOMPARE(result(QStringLiteral("getElsterAbgabeDatum")), QString());
        QCOMPARE(result(QStringLiteral("getBescheidabholungsDatum")), QString());
        // With no transmission date stored, the print date answers. Once 28.03.2018 is set as the
        // transmission date below, it takes the place of 01.03.2018.
        fixture.steuer()->setProperty(QStringLiteral("AbgabeGedrucktAmDatum"), DatenTyp(QDate(2018, 3, 1)));
        QCOMPARE(result(QStringLiteral("getElsterAbgabeDatum")), QStringLiteral("01.03.2018"));
        fixture.steuer()->setProperty(QStringLiteral("AbgabeUebertragenAmDatum"), DatenTyp(QDate(2018, 3, 28)));
        fixture.steuer()->setProperty(QStringLiteral("AbgabeBescheidabholungAmDatum"), DatenTyp(QDate(2018, 5, 18)));
        QCOMPARE(run(QStringLiteral("getElsterAbgabeDatum")).result, QStringLiteral("28.03.2018"));
        QCOMPARE(run(QStringLiteral("getElsterAbgabeDatum")).type, 1);
        QCOMPARE(result(QStringLiteral("getBescheidabholungsDatum")), QStringLiteral("18.05.2018"));
    }

    void preFilledData()
    {
        CaseFixture fixture;
        for (const char* name : {"existsVaStData", "countVaStBelege", "countAssumedVaStBelege"})
            QCOMPARE(result(QLatin1String(name)), QStringLiteral("0"));
        kvoVaStDaten daten;
        QList<kvoVaStBeleg> belege;
        // Gives three receipts with the ids "0", "1" and "2", taken from the list size before each
        // append, so they stay distinct. Two of them are assumed, which leads to the counts 3 and
        // 2 below.
        for (bool assumed : {true, false, true}) {
            kvoVaStBeleg beleg;
            beleg.setBelegID(QString::number(belege.size()));
            beleg.setAssumed(assumed);
            belege.append(beleg);
        }
        daten.setBelegeList(belege);
        QVERIFY(fixture.steuer()->Prt()->addVaStDaten(daten));
        QCOMPARE(result(QStringLiteral("existsVaStData")), QStringLiteral("1"));
        // The same data answers "1" without an argument and "0" with the argument 1, so the
        // argument narrows the search.
        QCOMPARE(result(QStringLiteral("existsVaStData"), QStringLiteral("1")), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("countVaStBelege")), QStringLiteral("3"));
        QCOMPARE(result(QStringLiteral("countAssumedVaStBelege")), QStringLiteral("2"));
        // The form's data object holds no value of these receipts.
        parseStruct ps(QString(), fixture.steuer()->GetDB(QStringLiteral("N_[M]\\N0001_"), true));
        QCOMPARE(run(QStringLiteral("hasVaStData"), QString(), &ps).result, QStringLiteral("0"));
        // Without a parseStruct there is no record to look at, and the answer is "0" even though
        // the case holds receipts.
        QCOMPARE(result(QStringLiteral("hasVaStData")), QStringLiteral("0"));
    }

    void takenOverData_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("record only") << "0" << "0";
        QTest::newRow("with children") << "1" << "1";
        QTest::newRow("true in capitals") << "TRUE" << "1";
    }
    void takenOverData()
    {
        CaseFixture fixture;
        DatenBase* record = fixture.steuer()->GetDB(QStringLiteral("N_[M]"), true);
        // Only the child record is marked as taken over. With "0" the function looks at the outer
        // record alone and finds nothing; with "1" or "TRUE" it goes on to the children.
        fixture.steuer()->GetDB(QStringLiteral("N_[M]\\N0001_"), true)->setEditingStatus(DatenBase::TakenOver, 0);
        parseStruct ps(QString(), record);
        QFETCH(QString, args);
        QTEST(run(QStringLiteral("hasDueData"), args, &ps).result, "result");
        // The record comes from the parseStruct alone, so without one the answer is "0" for every
        // row, including those that ask for the children.
        QCOMPARE(run(QStringLiteral("hasDueData"), args).result, QStringLiteral("0"));
    }

    // "F" and "Frau" read the spouse's data, anything else the taxpayer's.
    void oxuIsPending_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("result");
        // The comparison is case-sensitive: "frau" is not recognised as the spouse and so gets the
        // taxpayer's answer.
        QTest::newRow("frau reads the taxpayer's") << "frau" << "1";
        QTest::newRow("Frau") << "Frau" << "0";
        QTest::newRow("F") << "F" << "0";
        QTest::newRow("none") << "" << "1";
    }
    void oxuIsPending()
    {
        CaseFixture fixture;
        // The account named in the JSON text is the same as the one stored in the next property.
        // The spouse's text is no JSON at all and has to end in "0", not in an error.
        fixture.steuer()->setProperty(QStringLiteral("AbgabeAbgabeOXUDatenStpfl"),
                                      DatenTyp(QStringLiteral("{\"owner\": 0, \"account\": \"konto\", \"status\": 2}")));
        fixture.steuer()->setProperty(QStringLiteral("AbgabeAbgabeOXUZelkkontoStpfl"), DatenTyp(QStringLiteral("konto")));
        fixture.steuer()->setProperty(QStringLiteral("AbgabeAbgabeOXUDatenGatte"), DatenTyp(QStringLiteral("kein JSON")));
        QFETCH(QString, person);
        QTEST(result(QStringLiteral("oxuIsPending"), person), "result");
    }

    void noFilingThroughAUserAccount()
    {
        CaseFixture fixture;
        // The case has no account data, so the answer is "0" whatever the spelling of the person,
        // including no person.
        for (const char* person : {"frau", "MANN", ""}) {
            QCOMPARE(result(QStringLiteral("isOXUPossible"), QLatin1String(person)), QStringLiteral("0"));
            QCOMPARE(result(QStringLiteral("hasOXUUSt"), QLatin1String(person)), QStringLiteral("0"));
        }
    }

    // Receipts are asked for by the capital-income form, which only the
    // spouse has.
    void isBelegeNotwendig_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        // These numbers are not the owner values 1, 2 and 3 used elsewhere: here 0 is the
        // taxpayer, 1 the spouse and 2 both. Text that is no number counts as both and not as 0; a
        // number outside the range, such as 5, counts as the taxpayer.
        QTest::newRow("0: the taxpayer") << "0" << "0";
        QTest::newRow("1: the spouse") << "1" << "1";
        QTest::newRow("2: both") << "2" << "1";
        QTest::newRow("none: both") << "" << "1";
        QTest::newRow("no number: both") << "x" << "1";
        QTest::newRow("other number: the taxpayer") << "5" << "0";
    }
    void isBelegeNotwendig()
    {
        CaseFixture fixture;
        marryBothFile(fixture);
        fixture.set(QStringLiteral("Kap_[F]\\Kap0001_\\kap1_Kapitalertraege"), DatenTyp(100.0));
        // Runs after the family status and the income are set, so that everything calculated from
        // them is up to date before the question is asked.
        fixture.steuer()->UpdateAll();
        QFETCH(QString, args);
        QTEST(result(QStringLiteral("isBelegeNotwendig"), args), "result");
    }

    // "AUTOBESITZER" takes the persons chosen in the print options when both
    // partners file separately; the spouse alone is a member of a tax-advising
    // profession, so the taxpayer (1) answers "0", the spouse (2) and both
    // (3) "1"; with the taxpayer alone a member, 2 answers "0".
    void autoOwner_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("taxpayerChosen");
        QTest::addColumn<bool>("spouseChosen");
        QTest::addColumn<int>("owner");
        // The print options name the taxpayer alone, but they count only for separate returns, so
        // the owner stays 3.
        QTest::newRow("one return: the default") << false << true << false << 3;
        QTest::newRow("both chosen") << true << true << true << 3;
        QTest::newRow("spouse chosen") << true << false << true << 2;
        QTest::newRow("taxpayer chosen") << true << true << false << 1;
        QTest::newRow("none chosen: the default") << true << false << false << 3;
    }
    void autoOwner()
    {
        QFETCH(bool, separate);
        QFETCH(int, owner);
        CaseFixture fixture;
        marryBothFile(fixture);
        // Has to come before UpdateAll, together with the family status; the professions further
        // down are set after it and are read without another update.
        if (separate)
            fixture.set(kTaxpayer + QStringLiteral("aa1_Veranlagungsart"), DatenTyp(8));
        fixture.steuer()->UpdateAll();
        QFETCH(bool, taxpayerChosen);
        QFETCH(bool, spouseChosen);
        setOption("AuswahlStpfl", DatenTyp(taxpayerChosen), OptionSection::Printer);
        setOption("AuswahlGatte", DatenTyp(spouseChosen), OptionSection::Printer);
        // This field holds the spouse's profession, although its path lies under [M]; the
        // taxpayer's own is aa1_SteuerberatenderBeruf.
        const QString profession = QStringLiteral("Aa_[M]\\Aa0006_\\aa6_SteuerberatenderBeruf");
        fixture.set(profession, DatenTyp(true));
        const bool spouseSide = result(QStringLiteral("isAngehoerigerSteuerberatenderBerufe"),
                                       QStringLiteral("AUTOBESITZER")) == QLatin1String("1");
        // Taken back before the taxpayer's field is set. Otherwise both would be members and the
        // second call would answer "1" for the spouse as well.
        fixture.set(profession, DatenTyp(false));
        fixture.set(kTaxpayer + QStringLiteral("aa1_SteuerberatenderBeruf"), DatenTyp(true));
        const bool taxpayerSide = result(QStringLiteral("isAngehoerigerSteuerberatenderBerufe"),
                                         QStringLiteral("AUTOBESITZER")) == QLatin1String("1");
        // Rebuilds the owner from the two answers. For owner 2 the first call gives "1" and the
        // second "0", so 0 | 2 is 2; for owner 3 both give "1", so 1 | 2 is 3.
        QCOMPARE((taxpayerSide ? 1 : 0) | (spouseSide ? 2 : 0), owner);
    }

    void unsupportedOwnerText()
    {
        CaseFixture fixture;
        KvoPlatformApi::LogCapture log;
        // An unsupported owner text is still a handled call: it answers "0" and leaves a message
        // that quotes the text.
        QCOMPARE(result(QStringLiteral("containsEUR"), QStringLiteral("<b>")), QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("String-Bezeichner [<b>] für Besitzer wird nicht unterstützt.")));
    }

    // Columns: function, arguments, result, log.
    void twoItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("log");
        QTest::newRow("data kind, one item") << "istDatenartElsterMoeglich" << "ESt"
                                             << "0" << "Für istDatenartElsterMoeglich keine 2 Parameter angegeben: ESt.";
        // Too many items are refused just like too few; the function does not drop the third one
        // and go on.
        QTest::newRow("data kind, three items") << "istDatenartElsterMoeglich" << "ESt,M,x" << "0"
                                                << "keine 2 Parameter angegeben: ESt,M,x.";
        QTest::newRow("data kind ESt") << "istDatenartElsterMoeglich" << "ESt,M" << "1" << "";
        QTest::newRow("data kind USt") << "istDatenartElsterMoeglich" << "USt,M" << "0" << "";
        QTest::newRow("form, one item") << "istFormularElsterMoeglich" << "2101" << "0" << "items.size() == 2";
        QTest::newRow("form, no number") << "istFormularElsterMoeglich" << "x,M" << "0" << "Formularnummer x";
        QTest::newRow("form the case holds") << "istFormularElsterMoeglich" << "2101,M" << "1" << "";
        QTest::newRow("form the case lacks") << "istFormularElsterMoeglich" << "2114,M" << "0" << "";
        QTest::newRow("repetitions, none") << "getMaxMZIUeberschritten" << "" << "0" << "!items.isEmpty()";
        // For code 200014 the limit lies at 99: 99 repetitions are still within it and 100 are
        // beyond. A code without a known limit is never exceeded, as the last row shows with 1000.
        QTest::newRow("repetitions within") << "getMaxMZIUeberschritten" << "200014,Mann,99" << "0" << "";
        QTest::newRow("repetitions beyond") << "getMaxMZIUeberschritten" << "200014,Mann,100" << "1" << "";
        QTest::newRow("repetitions, unknown code") << "getMaxMZIUeberschritten" << "1,Frau,1000" << "0" << "";
    }
    void twoItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, args);
        QFETCH(QString, log);
        CaseFixture fixture;
        // The name is the only field filled in here; with it the rows expect form 2101 to be held
        // and form 2114 to be missing.
        fixture.set(kTaxpayer + QStringLiteral("aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        KvoPlatformApi::LogCapture capture;
        const Call call = run(name, args);
        // Wrong arguments count as handled too, with the result "0" and type 1, so the engine does
        // not go on to look for another function.
        QCOMPARE(call.handled, 1);
        QTEST(call.result, "result");
        QCOMPARE(call.type, 1);
        // An empty log column means that the log is not checked, not that it has to be empty.
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
    }

    // Columns: forms held, function, argument, result.
    void formSet_data()
    {
        // Holds a full field path, not only a record; filling this one field is what brings the
        // form into the case.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        // One trade profit is enough to make electronic filing compulsory and to rule out the
        // simplified return; wages alone do the opposite. The rows for VAT and 34a make sure that
        // a trade does not bring in forms the case lacks.
        const QString trade = QStringLiteral("G_[M]\\G0001_\\g1_Gewinn");
        const QString employment = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
        QTest::newRow("trade: profit statement") << trade << "containsEUR" << "M" << "1";
        QTest::newRow("trade: compulsory") << trade << "istELSTERAbgabeZwingend" << "Mann" << "1";
        QTest::newRow("trade: authenticated") << trade << "istAuthentifizierteELSTERAbgabeZwingend" << "" << "1";
        QTest::newRow("trade: no simplified return") << trade << "istEST1Vmoeglich" << "" << "0";
        QTest::newRow("trade: attachments") << trade << "isFormularAnlagenNotwendig" << "" << "1";
        QTest::newRow("trade: no VAT") << trade << "containsUST" << "B" << "0";
        QTest::newRow("trade: no 34a") << trade << "contains34A" << "B" << "0";
        QTest::newRow("employment: simplified return") << employment << "istEST1Vmoeglich" << "" << "1";
        QTest::newRow("employment: not compulsory") << employment << "istELSTERAbgabeZwingend" << "" << "0";
        QTest::newRow("employment: no trade tax") << employment << "containsGST" << "" << "0";
        QTest::newRow("employment: no certificate") << employment << "isELSTERAuthenticationNecessary" << "" << "0";
    }
    void formSet()
    {
        QFETCH(QString, record);
        QFETCH(QString, name);
        QFETCH(QString, args);
        CaseFixture fixture;
        fixture.set(kTaxpayer + QStringLiteral("aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        fixture.set(record, DatenTyp(1000.0));
        QTEST(result(name, args), "result");
    }

    void adviser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("result");
        // An adviser who is not entered at all counts as valid. Once something is entered, both
        // parts are needed, and the number may have 7 digits but not 8.
        QTest::newRow("none") << "" << "" << "1";
        QTest::newRow("valid") << "Steuerbüro Muster" << "1234567" << "1";
        QTest::newRow("number too long") << "Steuerbüro Muster" << "12345678" << "0";
        QTest::newRow("name missing") << "" << "123" << "0";
    }
    void adviser()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        // No case is opened, because the answer comes from the global options alone.
        setOption("MitwirkenderName", DatenTyp(name), QStringLiteral("Elster"));
        setOption("MitwirkenderBeraternummer", DatenTyp(number), QStringLiteral("Elster"));
        QTEST(result(QStringLiteral("isGlobalMitwirkenderActiveValid")), "result");
    }

    // The case's print options, read without a window: a person never
    // chosen is printed; no case, no flags.
    void printFlagsWithoutWindow_data()
    {
        QTest::addColumn<bool>("withCase");
        QTest::addColumn<bool>("forOffice");
        QTest::addColumn<int>("abgabeart");
        QTest::addColumn<QString>("result");
        QTest::newRow("no case") << false << true << 2 << "0";
        // The result is the decimal text of the combined bits: 131072 + 262144 gives "393216". In
        // the next row 4096 + 8192 is added, which gives "405504".
        QTest::newRow("options never set") << true << false << 0 << QString::number(0x20000 | 0x40000);
        QTest::newRow("office copy, ELSTER")
            << true << true << 2 << QString::number(0x1000 | 0x2000 | 0x20000 | 0x40000);
    }
    void printFlagsWithoutWindow()
    {
        QFETCH(bool, withCase);
        QFETCH(bool, forOffice);
        QFETCH(int, abgabeart);
        // The case has to live until the function is called, yet must not exist in the first row,
        // so it is held by pointer and not declared inside an if.
        std::unique_ptr<CaseFixture> fixture(withCase ? new CaseFixture : nullptr);
        // The options are written only when the row asks for it, so the second row tests options
        // never set, not options set to 0.
        if (forOffice)
            setOption("AusdruckFinanzamt", DatenTyp(1), QStringLiteral("Printer"));
        if (abgabeart != 0)
            setOption("Abgabeart", DatenTyp(abgabeart), QStringLiteral("Printer"));
        QTEST(result(QStringLiteral("getAbgabeDialogFlags")), "result");
    }
};

FENU_TEST_MAIN(FilingFunctionsTest)
#include "tst_assfuncabgabe.moc"
