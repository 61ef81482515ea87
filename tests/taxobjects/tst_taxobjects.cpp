#include "fenutest.h"

#include "taxcases.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "taxcalc/assessment/assessmentresult.h"
#include "core/data/tabliste.h"
#include "taxobjects/businessreturns.h"
#include "taxobjects/caseinputreader.h"

#include <QRegularExpression>
#include "taxobjects/steuerhilfen.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

using namespace TaxCases;

Q_DECLARE_METATYPE(TaxCases::Values)

namespace {

TSteuer* computation()
{
    return ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
}

QString amount(const TSteuer* steuer, const QString& name)
{
    const SteuerVariable* variable = steuer ? const_cast<TSteuer*>(steuer)->getVar(name) : nullptr;
    return variable ? variable->toEuro().getText(2, EuroType::Plain) : QStringLiteral("<none>");
}


// Fields of the catalogue that feed no figure of the computation on purpose
// ({n}: any entry of a list; [M]: either person of a record kept per person).
struct FeedsNothing
{
    const char* path;
    const char* reason;
};

const char* const kIdentifies = "identifies or reaches the person for the return; no figure depends on it";
const char* const kNames = "names an entry of a list for the user; no figure depends on it";
const char* const kFiling = "bank account, tax number or tax office of the return";

const FeedsNothing kFeedsNothing[] = {
    {"Aa_[M]\\Aa0001_\\aa1_Anrede", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Titel", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Vorname", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Name", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_AusgeuebterBeruf", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Strasse", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Hausnummer", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Hausnummerzusatz", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Adressergaenzung", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Postleitzahl", "fills town and state; the state (_aa1_Bundesland) feeds the church tax"},
    {"Aa_[M]\\Aa0001_\\aa1_Wohnort", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Telefon", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_eMail", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Mandantennummer", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_QLHWebPortalMandantennummer", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_GeschiedenSeit", "a divorced person is assessed alone by the family status; the date is for the return"},
    {"Aa_[M]\\Aa0001_\\aa1_GleichgeschlechtlicheEhe", "partners are spouses for the law (§ 2 Abs. 8 EStG); it chooses the return's wording"},
    {"Aa_[M]\\Aa0006_\\aa6_Anrede", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Titel", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Vorname", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_abweichenderFName", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_AusgeuebterBeruf", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_abweichendeAnschrift", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Strasse", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Hausnummer", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Hausnummerzusatz", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Adressergaenzung", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Postleitzahl", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_Wohnort", kIdentifies},
    {"Aa_[M]\\Aa0006_\\_aa6_Bundesland", "the joint assessment's church tax follows the taxpayer's state"},
    {"Aa_[M]\\Aa0006_\\aa6_Telefon", kIdentifies},
    {"Aa_[M]\\Aa0006_\\aa6_eMail", kIdentifies},
    {"Aa_[M]\\Aa0002_\\aa2_GueltigAb", "the lump sum is a yearly amount (§ 33b Abs. 3 EStG); the dates document the degree"},
    {"Aa_[M]\\Aa0002_\\aa2_GueltigBis", "the lump sum is a yearly amount (§ 33b Abs. 3 EStG); the dates document the degree"},
    {"Aa_[M]\\Aa0002_\\aa2_MerkzeichenG", "private trips are entered as costs (aa2_Privatfahrten); said at the field"},
    {"Aa_[M]\\Aa0002_\\aa2_MerkzeichenaG", "private trips are entered as costs (aa2_Privatfahrten); said at the field"},
    {"Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe", kFiling},
    {"Ad_[M]\\Ad0020_\\ad20_BIC", kFiling},
    {"Ad_[M]\\Ad0020_\\ad20_KreditInstitut", kFiling},
    {"Ad_[M]\\Ad0020_\\ad20_binSelberKontoinhaber", kFiling},
    {"Ad_[M]\\Ad0020_\\ad20_anderePerson", kFiling},
    {"Ad_[M]\\Ad0030_\\ad30_Steuernummer", kFiling},
    {"Ad_[M]\\Ad0030_\\ad30_AnderesBundesland", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Steuernummer.Mann", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Steuernummer.Frau", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Finanzamt.Beide", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Finanzamt.Mann", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Finanzamt.Frau", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Bundesland.Beide", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Bundesland.Mann", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_Bundesland.Frau", kFiling},
    {"Ad_[M]\\Ad0031_\\ad31_hatAngabenGatte", kFiling},
    {"Ad_[M]\\Bnr0001_\\bnr1_bundesland", kFiling},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_Vorname", kIdentifies},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_Name", kIdentifies},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_IdentifikationsnummerString", kIdentifies},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_Familienkasse", kIdentifies},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_Verhaeltnis",
     "every entered child counts as one's own; transfers to grandparents or step-parents (§ 32 Abs. 6 Satz 10 EStG) are not computed: said at the field"},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_WohnortInland",
     "the allowances of a child abroad by the country group (§ 32 Abs. 6 Satz 4 EStG) are not computed: said at the field"},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\ki1_Kindergeld",
     "§ 31 Satz 4 EStG counts the legal claim, which the computation takes from the law and the months; said at the field"},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\Ki0002_\\aa2_MerkzeichenG", "a child's private trips are not computed; the parents enter such costs as their own"},
    {"Ki_[M]\\Ki0000_\\Ki0001_{n}\\Ki0002_\\aa2_MerkzeichenaG", "a child's private trips are not computed; the parents enter such costs as their own"},
    {"G_[M]\\G0001_\\g1_Bezeichnung", kNames},
    {"S_[M]\\S0001_\\s1_Bezeichnung", kNames},
    {"L_[M]\\L0001_\\l1_Bezeichnung", kNames},
    {"V_[M]\\V0000_\\V0001_{n}\\v1_Bezeichnung", kNames},
    {"Agb_[M]\\Agb0002_\\agb2_Name", kNames},
};

// The records of the other returns and modules: the income-tax computation
// reads none of their fields (the trade-tax return's result it takes
// through Gst_::result, § 35).
bool otherReturn(const QString& recordPath)
{
    static const QStringList prefixes = {"Gef_", "Kont_", "Va_", "Zmz_", "Zmm_", "Ust_", "Gst_", "Losst_", "Ad_[M]\\Sks0001_",
                                         "Ad_[M]\\Sts0000_"};
    for (const QString& prefix : prefixes)
        if (recordPath.startsWith(prefix))
            return true;
    return false;
}

// A concrete path with its list entries written {n}.
QString genericPath(QString path)
{
    static const QRegularExpression entry(QStringLiteral("\\{\\d+\\}"));
    return path.replace(entry, QStringLiteral("{n}"));
}

// What the catalogue walk adds to a case so that the reader takes every
// branch: a child in training, away, with school fees and a single parent,
// a rental object each, a supported person.
Values catalogueWalkExtras()
{
    const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\");
    return {
        {child + QStringLiteral("ki1_Geburtsdatum"), DatenTyp(QDate(1998, 5, 1))},
        {child + QStringLiteral("ki1_InAusbildung"), DatenTyp(true)},
        {child + QStringLiteral("ki1_hatSchulgeld"), DatenTyp(true)},
        {child + QStringLiteral("ki1_istAlleinerziehender"), DatenTyp(true)},
        {QStringLiteral("V_[M]\\V0000_\\V0001_{1}\\v1_Mieteinnahmen"), euro(100)},
        {QStringLiteral("V_[F]\\V0000_\\V0001_{1}\\v1_Mieteinnahmen"), euro(100)},
        {QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Unterhaltsaufwendungen"), euro(100)},
    };
}

} // namespace

class TaxObjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!FormCatalog::instance().isEmpty()); }

    // Every variable of the catalogue comes from something the computation
    // has, every input is a path of the form catalogue, and the slider's 27
    // what-if variables are there with their category codes.
    void catalogueIsConsistent()
    {
        const SteuerVariablenKatalog& catalogue = SteuerVariablenKatalog::instance();
        QVERIFY(catalogue.rows().size() > 100);
        QSet<QString> figures;
        TaxCalc::AssessmentResult couple;
        couple.personCount = 2;
        for (const TaxCalc::Figure& figure : TaxCalc::figures(couple))
            figures.insert(figure.name);
        const QSet<QString> basic = {QStringLiteral("year"), QStringLiteral("kind"), QStringLiteral("filedKind"),
                                     QStringLiteral("tariff")};
        int deltas = 0;
        TLohnsteuerBeide wage;
        for (const SteuerVariablenDef& def : catalogue.rows()) {
            if (def.isDelta())
                ++deltas;
            else if (def.isWage())
                QVERIFY2(wage.getVar(def.name), qPrintable(def.name));
            else
                QVERIFY2(figures.contains(def.source) || basic.contains(def.source), qPrintable(def.source));
            for (const QString& input : def.inputs)
                QVERIFY2(FormCatalog::instance().hasPath(input), qPrintable(def.name + QStringLiteral(": ") + input));
            QVERIFY2(!def.meaning.isEmpty(), qPrintable(def.name));
        }
        QCOMPARE(deltas, 27);
        QCOMPARE(catalogue.find(QStringLiteral("Par35a.delta_AufwendungenHandwerkerAufwand"))->deltaCategory(), 51);
        QCOMPARE(catalogue.find(QStringLiteral("Lohnsteuerkarte[1].delta_Bruttolohn"))->person, 1);
        // Both separators name the same variable.
        QCOMPARE(catalogue.find(QStringLiteral("AussergewoehnlicheBelastungen\\Aktuell\\ZumutbareBelastung")),
                 catalogue.find(QStringLiteral("AussergewoehnlicheBelastungen.Aktuell.ZumutbareBelastung")));

        QStringList errors;
        SteuerVariablenKatalog::read("A\t100\trefund\tx\t-\nA\t100\trefund\tx\t-\nB\t7\trefund\tx\t-\nC\t100\n", &errors);
        QCOMPARE(errors, QStringList({QStringLiteral("2: A doppelt"), QStringLiteral("3: unbekannter Typ 7"),
                                      QStringLiteral("4: fünf Felder erwartet, 2 gefunden")}));
    }

    // The whole cases, entered through the catalogue's data paths: taxable
    // income to the euro, taxes and the balance to the cent.
    void wholeCases_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("expected");  // zvE, tax, surcharge, church tax, balance
        QTest::newRow("(a) single, 9 %") << single(5) << QStringList{"28230.00", "4873.00", "268.01", "438.57", "145.42"};
        QTest::newRow("(a) single, 8 % in Bayern") << single(9) << QStringList{"28230.00", "4873.00", "268.01", "389.84", "194.15"};
        QTest::newRow("(b) couple, joint") << couple(2) << QStringList{"59928.00", "10816.00", "594.88", "0.00", "-1115.88"};
    }
    void wholeCases()
    {
        QFETCH(Values, values);
        QFETCH(QStringList, expected);
        CaseFixture fixture;
        enter(fixture, values);
        const TSteuer* steuer = computation();
        const QStringList names = {"ZuVersteuerndesEinkommen", "FestzusetzendeEinkommensteuer", "Solidaritaetszuschlag.Festzusetzen",
                                   "Kirchensteuer.Festzusetzen", "ZahlungErstattungAbschlusszahlung"};
        QStringList shown;
        for (const QString& name : names)
            shown.append(amount(steuer, name));
        QCOMPARE(shown, expected);
        QCOMPARE(steuer->Erstattung, expected.last().toDouble());
        QCOMPARE(steuer->ErstattungTeil[0] + steuer->ErstattungTeil[1], steuer->Erstattung);
        QCOMPARE(steuer->Saldo[steuer->ErstattungsModus == 1 ? 1 : 0], steuer->Erstattung);
        // The partial computation 0 is the joint or basic assessment.
        QCOMPARE(amount(steuer->MultiSteuerPtr[0], QStringLiteral("ZahlungErstattungAbschlusszahlung")), expected.last());
    }

    // Amounts up to 10^9 euros compute exactly: § 32a Abs. 1 Satz 2 Nr. 5
    // EStG, 0.45 * 999,998,964 - 16,164.53 = 449,983,369.27.
    void largeAmounts()
    {
        CaseFixture fixture;
        enter(fixture, {{QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(1e9)}});
        const TSteuer* steuer = computation();
        QCOMPARE(amount(steuer, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("999998964.00"));
        QCOMPARE(amount(steuer, QStringLiteral("FestzusetzendeEinkommensteuer")), QStringLiteral("449983369.00"));
        QCOMPARE(amount(steuer, QStringLiteral("ZahlungErstattungAbschlusszahlung")).left(1), QStringLiteral("-"));
    }

    // A couple: joint and individual assessments both computed; filing
    // individually the case's balance is the sum of the two.
    void coupleAssessments()
    {
        CaseFixture fixture;
        enter(fixture, couple(8));
        const TSteuer* steuer = computation();
        QVERIFY(steuer->Ehegatten);
        QVERIFY(steuer->Grunddaten.GetBeideErklaerungen());
        QVERIFY(steuer->Grunddaten.IstVeranlagungsartAbgabe(4) && steuer->Grunddaten.IstVeranlagungsartAbgabe(8));
        QCOMPARE(steuer->Veranlagungsart, 8);
        for (int i = 0; i < 5; ++i)
            QVERIFY(steuer->MultiSteuerPtr[i]);
        QCOMPARE(steuer->MultiSteuerPtr[0]->Veranlagungsart, 2);
        QCOMPARE(steuer->MultiSteuerPtr[3]->Veranlagungsart, 4);
        QCOMPARE(steuer->MultiSteuerPtr[2]->ergebnis().person, 1);
        const EuroType individual = steuer->MultiSteuerPtr[3]->getVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toEuro()
                                    + steuer->MultiSteuerPtr[4]->getVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->toEuro();
        QCOMPARE(amount(steuer, QStringLiteral("ZahlungErstattungAbschlusszahlung")), individual.getText(2, EuroType::Plain));
        QCOMPARE(amount(steuer->MultiSteuerPtr[1], QStringLiteral("FestzusetzendeEinkommensteuer")),
                 amount(steuer->MultiSteuerPtr[3], QStringLiteral("FestzusetzendeEinkommensteuer")));
        // The joint figures stay those of the joint assessment.
        QCOMPARE(amount(steuer, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("59928.00"));

        // Married without the spouse's data: single, with a log line.
        KvoPlatformApi::LogCapture log;
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(false));
        steuer = computation();
        QVERIFY(!steuer->Ehegatten);
        QVERIFY(!steuer->MultiSteuerPtr[3]);
        QCOMPARE(steuer->Veranlagungsart, 1);
        QVERIFY(!log.lines().isEmpty());
    }

    // The next-year computation applies the law of 2018 to the same inputs.
    void nextYear()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        const TSteuer* next = computation()->getNeujahrSteuer();
        QVERIFY(next);
        QCOMPARE(next->Grunddaten.getSteuerjahr(), 2018);
        QCOMPARE(amount(next, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("28230.00"));
        // § 32a Abs. 1 EStG 2018 on 28,230: z = (28,230 - 13,996) / 10,000,
        // (220.13 * z + 2,397) * z + 948.49 = 4,806.38.
        QCOMPARE(amount(next, QStringLiteral("TariflicheEinkommensteuer")), QStringLiteral("4806.00"));
        QVERIFY(!next->getNeujahrSteuer());
    }

    // Computed on demand and kept until the case changes; the derived form
    // fields are written without marking the case as changed.
    void lazyComputationAndDerivedFields()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        ZeigeSteuer* shown = ProjektIndex::activeIndex().getSteuerberechnungPtr();
        QVERIFY(!shown->SteuerBerechnung(false));
        const int changes = fixture.steuer()->SichernNoetig();
        const quint64 stamp = fixture.steuer()->changeStamp();
        TSteuer* first = shown->SteuerBerechnung(true);
        QCOMPARE(shown->SteuerBerechnung(true), first);
        QCOMPARE(fixture.steuer()->SichernNoetig(), changes);
        QCOMPARE(fixture.steuer()->changeStamp(), stamp);
        QCOMPARE(fixture.value(QStringLiteral("N_[M]\\N0002_\\n2_Entfernungspauschale")).toDouble(), 1320.0);
        QCOMPARE(fixture.value(QStringLiteral("N_[M]\\N0002_\\n2_SummeWerbungskosten")).toDouble(), 1320.0);

        shown->setBerechnungNoetig(true);
        QVERIFY(shown->isBerechnungNoetig());
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), euro(500));
        const TSteuer* changed = shown->SteuerBerechnung(true);
        QCOMPARE(amount(changed, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("27730.00"));
        QCOMPARE(fixture.value(QStringLiteral("N_[M]\\N0002_\\n2_SummeWerbungskosten")).toDouble(), 1820.0);
        // Without a commuting distance no record is made for the derived zero.
        CaseFixture other;
        enter(other, {{QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(1000)}});
        computation();
        QVERIFY(!other.steuer()->GetDB(QStringLiteral("N_[M]\\N0002_")));
    }

    // The slider's contract: in a deep copy a delta variable moves the
    // result while the basic data are in delta mode; the case's own
    // computation stays as it was.
    void sliderContract()
    {
        CaseFixture fixture;
        enter(fixture, couple(2));
        TSteuer* own = computation();
        const QString balance = amount(own, QStringLiteral("ZahlungErstattungAbschlusszahlung"));

        TSteuer copy;
        copy.SetCopyMitMannFrauPtr(true);
        copy = *own;
        copy.SetCopyMitMannFrauPtr(false);
        TSteuer* joint = copy.MultiSteuerPtr[0];
        QVERIFY(joint && joint != own->MultiSteuerPtr[0]);
        double threshold = 0;
        double limit = 0;
        QCOMPARE(joint->get_delta_Schwellwert(1, 0, threshold, limit).getFlags(), 1ul);
        QCOMPARE(threshold, 1000.0);

        joint->Grunddaten.setDeltamodus(true);
        *joint->getVar(QStringLiteral("NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten")) = DatenTyp(2000.0);
        joint->Steuerberechnung();
        joint->Grunddaten.setDeltamodus(false);
        // 2,000 euros of expenses against the lump sum of 1,000.
        QCOMPARE(amount(joint, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("58928.00"));
        QVERIFY(amount(joint, QStringLiteral("ZahlungErstattungAbschlusszahlung")) > balance);

        // Outside delta mode the delta does not count.
        joint->Steuerberechnung();
        QCOMPARE(amount(joint, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("59928.00"));
        QCOMPARE(amount(own, QStringLiteral("ZahlungErstattungAbschlusszahlung")), balance);
        QCOMPARE(computation(), own);

        // A copy without the flag keeps no partial computations.
        TSteuer plain;
        plain = *own;
        QVERIFY(!plain.MultiSteuerPtr[0]);
        QCOMPARE(amount(&plain, QStringLiteral("ZahlungErstattungAbschlusszahlung")), balance);
    }

    // The remembered computation: a deep copy per slot for the session,
    // dropped when deleted or when another case is in the slot.
    void rememberedComputation()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        QVERIFY(!vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));
        TSteuer* remembered = vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        QCOMPARE(vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()), remembered);
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), euro(40000));
        QCOMPARE(amount(remembered, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("28230.00"));
        QCOMPARE(amount(computation(), QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("38230.00"));
        vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        QVERIFY(!vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));

        vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QVERIFY(!vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));

        // The planning mode's comparison computation takes and drops it.
        QVERIFY(VergleichsBerechnung(true, ProjektIndex::activeIndex()));
        QVERIFY(vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));
        QVERIFY(VergleichsBerechnung(false, ProjektIndex::activeIndex()));
        QVERIFY(!vn_getGemerkteSteuerberechnung(ProjektIndex::activeIndex()));
        QVERIFY(!VergleichsBerechnung(true, ProjektIndex(7)));
    }

    // The VAT and trade-tax returns: every stored form recomputes their
    // derived fields from the record, without marking the case changed; a
    // case without the record has none to read.
    void businessReturnsFollowTheirRecords()
    {
        CaseFixture fixture;
        Steuer* steuer = fixture.steuer();
        QVERIFY(!Ust_::record(steuer));
        QVERIFY(!Gst_::record(steuer));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Umsatz19"), DatenTyp(10000));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Umsatz7"), DatenTyp(1000));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Vorsteuer"), euro(500));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Vorauszahlungen"), euro(1200));
        fixture.set(QStringLiteral("Gst_[M]\\gst_Gewinn"), euro(60000));
        fixture.set(QStringLiteral("Gst_[M]\\gst_Hebesatz"), DatenTyp(400));
        fixture.set(QStringLiteral("Gst_[M]\\gst_Vorauszahlungen"), euro(5000));
        steuer->ClearSichernNoetig();
        steuer->UpdateAll();
        QVERIFY(!steuer->SichernNoetig());

        DatenBase* vat = Ust_::record(steuer);
        QVERIFY(vat);
        QCOMPARE(Ust_::getSaldo(*vat), EuroType(270.0));
        QCOMPARE(fixture.value(QStringLiteral("Ust_[M]\\ust_Verbleibend")), euro(1470));
        const TabListeSum turnovers = fixture.value(QStringLiteral("Ust_[M]\\ust_Umsaetze")).toTable();
        QCOMPARE(turnovers.getNumRows(), 2);
        QCOMPARE(turnovers.zeile(1).data(1), euro(70));
        QCOMPARE(turnovers.getSumZeile().data(1), euro(1970));

        DatenBase* tradeTax = Gst_::record(steuer);
        QVERIFY(tradeTax);
        QCOMPARE(fixture.value(QStringLiteral("Gst_[M]\\gst_Steuermessbetrag")), euro(1242.5));
        QCOMPARE(Gst_::getErgebnis(*tradeTax, 1), EuroType(4970.0));
        QCOMPARE(Gst_::getErgebnis(*tradeTax, 2), EuroType(5000.0));
        QCOMPARE(Gst_::getErgebnis(*tradeTax, 3), EuroType(30.0));
        QVERIFY(Gst_::getErgebnis(*tradeTax, 4).isNull());

        // Without a multiplier the law allows there is no tax to show.
        fixture.set(QStringLiteral("Gst_[M]\\gst_Hebesatz"), DatenTyp(150));
        steuer->UpdateAll();
        QVERIFY(Gst_::getErgebnis(*tradeTax, 1).isNull());
        QVERIFY(Gst_::getErgebnis(*tradeTax, 3).isNull());
    }

    // The year list is kept among the case's values: it survives a save and
    // a load, with its partial computations.
    void yearListIsSavedWithTheCase()
    {
        const QString file = FenuTest::homeDir() + QStringLiteral("/years.tolm2017");
        {
            CaseFixture fixture;
            QVERIFY(!fixture.steuer()->TSteuerListe());
            enter(fixture, couple(2));
            TSteuer lastYear(*computation());
            lastYear.getVar(QStringLiteral("ZahlungErstattungAbschlusszahlung"))->setEuro(EuroType::fromCents(-123456));
            TSteuerListe_::create(fixture.steuer())->setJahr(2016, lastYear);
            QVERIFY(fixture.steuer()->SichernNoetig());
            QCOMPARE(CaseStore::save(file, ProjektIndex::activeIndex()), 0);
        }
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(file, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        TSteuerListe_* list = GetSteuerPtr(ProjektIndex::activeIndex())->TSteuerListe();
        QVERIFY(list);
        QCOMPARE(list->jahre(), QList<int>{2016});
        QVERIFY(!list->getJahr(2015));
        TSteuer* lastYear = list->getJahr(2016);
        QVERIFY(lastYear);
        QCOMPARE(amount(lastYear, QStringLiteral("ZahlungErstattungAbschlusszahlung")), QStringLiteral("-1234.56"));
        QCOMPARE(amount(lastYear, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("59928.00"));
        QCOMPARE(lastYear->Erstattung, -1234.56);
        QVERIFY(lastYear->Ehegatten);
        QCOMPARE(lastYear->VeranlagungsartAbgabe, 2);
        QVERIFY(lastYear->MultiSteuerPtr[4]);
        // Values read back are kept: there are no inputs to compute from.
        lastYear->Steuerberechnung();
        QCOMPARE(amount(lastYear, QStringLiteral("ZuVersteuerndesEinkommen")), QStringLiteral("59928.00"));
    }

    // Group nodes are generic variables; names with "\" find the same
    // variable; unknown names are null unless made.
    void variableNames()
    {
        TSteuer steuer;
        QVERIFY(steuer.getVar(QStringLiteral("Sonderausgaben.Aktuell"))->isGenericType());
        QCOMPARE(steuer.getVar(QStringLiteral("Sonderausgaben\\Aktuell\\Summe")), steuer.getVar(QStringLiteral("Sonderausgaben.Aktuell.Summe")));
        QCOMPARE(steuer.getVar(QStringLiteral("Sonderausgaben.Aktuell"), QStringLiteral("Summe")), steuer.getVar(QStringLiteral("Sonderausgaben.Aktuell.Summe")));
        QVERIFY(!steuer.getVar(QStringLiteral("Unbekannt")));
        SteuerVariable* made = steuer.getVar(QStringLiteral("Unbekannt"), QString(), true);
        QVERIFY(made && made->isEmptyValue());
        // A variable keeps its place when others are made.
        SteuerVariable* kept = steuer.getVar(QStringLiteral("Einkommen"));
        for (int i = 0; i < 200; ++i)
            steuer.getVar(QStringLiteral("Neu%1").arg(i), QString(), true);
        QCOMPARE(steuer.getVar(QStringLiteral("Einkommen")), kept);
        // Amounts are null until computed, and 0 is a value.
        QVERIFY(kept->isEmptyValue());
        *kept = DatenTyp(0.0);
        QVERIFY(!kept->isEmptyValue());
        QCOMPARE(kept->toQString(), QStringLiteral("0,00"));
    }

    // The wage-tax allowance computation: § 39a EStG from the same records.
    void wageTaxAllowance()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(1680));
        TLohnsteuerBeide* wage = getLohnsteuerberechnungPtr(false, ProjektIndex::activeIndex())->LohnsteuerBerechnung();
        // Expenses 1,320 + 1,680 = 3,000 over the lump sum of 1,000: 2,000;
        // the church tax of 450 over the lump sum of 36: 414.
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].Freibetrag"))->toQString(), QStringLiteral("2414,00"));
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].FreibetragMonat"))->toQString(), QStringLiteral("201,17"));
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].BruttolohnMonat"))->toQString(), QStringLiteral("2500,00"));
        const EuroType without = wage->getVar(QStringLiteral("Person[0].LohnsteuerOhneFreibetrag"))->toEuro();
        const EuroType with = wage->getVar(QStringLiteral("Person[0].LohnsteuerMitFreibetrag"))->toEuro();
        QVERIFY(with < without);
        QVERIFY(wage->getVar(QStringLiteral("Person[0].ErsparnisMonat"))->toEuro() > without - with);
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].Steuerklasse"))->toDouble(), 1.0);
        // Below 600 euros of expenses no allowance for them.
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Entfernungskm"), DatenTyp(1));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(0));
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_KirchensteuerAN"), euro(100));
        wage = getLohnsteuerberechnungPtr(false, ProjektIndex::activeIndex())->LohnsteuerBerechnung();
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].Freibetrag"))->toQString(), QStringLiteral("0,00"));
    }

    // Every field a user can fill feeds the computation, or is listed in
    // the walk's table of fields that feed nothing on purpose, with its
    // reason; the table names no field the computation reads.
    void everyFieldFeedsTheComputationOrSaysWhy()
    {
        QSet<QString> read;
        {
            // A couple with a child in training and school fees, rental
            // objects and supported persons: every branch the reader takes.
            CaseFixture fixture;
            enter(fixture, couple(2));
            enter(fixture, catalogueWalkExtras());
            CaseInputReader::read(ProjektIndex::activeIndex(), &read);
        }
        {
            // A single parent: the fields read only without a spouse.
            CaseFixture fixture;
            enter(fixture, single(5));
            enter(fixture, catalogueWalkExtras());
            CaseInputReader::read(ProjektIndex::activeIndex(), &read);
        }
        QSet<QString> generic;
        for (const QString& path : read)
            generic.insert(genericPath(path));

        QStringList unexplained;
        QStringList stale;
        QSet<QString> listed;
        for (const FeedsNothing& entry : kFeedsNothing)
            listed.insert(QLatin1String(entry.path));
        for (const auto& record : FormCatalog::instance().records()) {
            if (otherReturn(record->path))
                continue;
            const QStringList owners = record->persons.contains(QStringLiteral("F"))
                                           ? QStringList{record->path, QString(record->path).replace(QStringLiteral("[M]"), QStringLiteral("[F]"))}
                                           : QStringList{record->path};
            for (const FieldDef& field : record->fields) {
                if (field.derived)
                    continue;
                QStringList names;
                for (const QString& sub : field.subValues)
                    names.append(field.name + QLatin1Char('.') + sub);
                if (names.isEmpty())
                    names.append(field.name);
                for (const QString& name : names) {
                    const QString path = record->path + QLatin1Char('\\') + name;
                    for (const QString& owner : owners) {
                        const QString concrete = owner + QLatin1Char('\\') + name;
                        const bool isRead = generic.contains(concrete);
                        if (!isRead && !listed.contains(path))
                            unexplained.append(concrete);
                        if (isRead && listed.contains(path))
                            stale.append(concrete);
                    }
                    listed.remove(path);
                }
            }
        }
        QVERIFY2(unexplained.isEmpty(), qPrintable(QStringLiteral("read by nothing: ") + unexplained.join(QStringLiteral(", "))));
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("listed but read: ") + stale.join(QStringLiteral(", "))));
        QVERIFY2(listed.isEmpty(), qPrintable(QStringLiteral("no such field: ") + QStringList(listed.values()).join(QStringLiteral(", "))));
    }

    // Helpers the later parts call.
    void helpers()
    {
        QCOMPARE(CFzgVerwaltung::getKmPauschale(1, 1), 0.30);
        QCOMPARE(CFzgVerwaltung::getKmPauschale(2, 1), 0.20);
        QCOMPARE(CFzgVerwaltung::getKmPauschale(4, 2), 0.30);
        QCOMPARE(CFzgVerwaltung::getKmPauschale(9, 1), 0.0);
        QCOMPARE(vn_mapSteuerVar2DataPath(QStringLiteral("NichtselbstaendigeArbeit[1].Bruttoarbeitslohn"), nullptr),
                 QStringLiteral("N[F]\\N0001"));
        QCOMPARE(vn_mapSteuerVar2DataPath(QStringLiteral("AussergewoehnlicheBelastungen.Aktuell.Unterhalt"), nullptr),
                 QStringLiteral("AGB[M]\\AGB0002"));
        QCOMPARE(vn_mapSteuerVar2DataPath(QStringLiteral("Einkommen"), nullptr), QString());

        CaseFixture fixture;
        enter(fixture, couple(2));
        QCOMPARE(getSteuerKontext(1), 0);
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(8));
        QCOMPARE(getSteuerKontext(1), 3);
        QCOMPARE(getSteuerKontext(3), 4);

        // Church tax: what was withheld counts when less was entered as paid.
        fixture.set(QStringLiteral("N_[F]\\N0001_\\n1_KirchensteuerAN"), euro(300));
        fixture.set(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_KirchensteuerErstattet"), euro(50));
        const int changes = fixture.steuer()->SichernNoetig();
        Sa_(fixture.steuer()->GetDB(QStringLiteral("Sa_[M]"))).fillVerbleibendeKirchensteuer();
        QCOMPARE(fixture.value(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_VerbleibendeKirchensteuer")).toDouble(), 250.0);
        QCOMPARE(fixture.steuer()->SichernNoetig(), changes);
    }
};

FENU_TEST_MAIN(TaxObjectsTest)
#include "tst_taxobjects.moc"
