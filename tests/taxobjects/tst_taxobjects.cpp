#include "core/data/datentyp.h"
#include "fenutest.h"

#include "taxcases.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/project/programmode.h"
#include "interview/formcatalog.h"
#include "interview/formeditor.h"
#include "interview/formularinhalt.h"
#include "interview/recorddef.h"
#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/law/countrygroups.h"
#include "core/data/tabliste.h"
#include "taxobjects/businessreturns.h"
#include "taxobjects/caseinputreader.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include "taxobjects/steuerhilfen.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"
#include "taxcalc/wagetax/vnlohnberechnung.h"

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
const char* const kFiling = "bank account, tax number, tax office or filing data of the return";

const FeedsNothing kFeedsNothing[] = {
    {"Aa_[M]\\Aa0001_\\aa1_Anrede", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Titel", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Vorname", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_Name", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_AusgeuebterBeruf", kIdentifies},
    {"Aa_[M]\\Aa0001_\\aa1_SteuerberatenderBeruf", kFiling},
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
    {"Aa_[M]\\Aa0006_\\aa6_SteuerberatenderBeruf", kFiling},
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
    {"Agb_[M]\\Agb0002_\\Agb0003_{n}\\agb3_Name", kNames},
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
// a rental object each, a supported person in a state whose group the
// user chooses.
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
        {QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\agb3_Unterhaltsaufwendungen"), euro(100)},
        {QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\agb3_Wohnsitzstaat"), DatenTyp(QStringLiteral("XX"))},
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
    // income to the euro, taxes and the balance to the cent; `nextYear` reads
    // the computation under the law of 2018. Each row's figures are worked
    // out by hand from the paragraphs named (tariff values by the formula of
    // § 32a Abs. 1 EStG 2017 or 2018; surcharges SolZG §§ 3, 4; church tax
    // 9 % in Hessen and Nordrhein-Westfalen).
    void wholeCases_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("nextYear");
        QTest::addColumn<QStringList>("expected");  // zvE, tax, surcharge, church tax, balance
        QTest::newRow("(a) single, 9 %") << single(5) << false << QStringList{"28230.00", "4873.00", "268.01", "438.57", "145.42"};
        QTest::newRow("(a) single, 8 % in Bayern") << single(9) << false << QStringList{"28230.00", "4873.00", "268.01", "389.84", "194.15"};
        QTest::newRow("(b) couple, joint") << couple(2) << false << QStringList{"59928.00", "10816.00", "594.88", "0.00", "-1115.88"};

        const QString pension = QStringLiteral("Re_[M]\\Re0001_\\");
        // § 22 Nr. 1 Satz 3 a aa: pension since 1.7.2010 (taxable share 60 %),
        // 18,000 in 2017 of which 2,400 regular increases since the tax-free
        // part was fixed: tax-free (18,000 - 2,400) * 40 % = 6,240; taxable
        // 11,760 - 102 (§ 9a Nr. 3) = 11,658. § 10 Abs. 1 Nr. 3: health 1,413
        // without sick pay (no 4 % cut) + care 459 = 1,872, under the 1,900 cap;
        // old law 900 + 972 the same. § 10c 36. zvE 9,750: y = 0.093,
        // (1,007.27 y + 1,400) y = 138.91 -> 138; church tax 12.42.
        QTest::newRow("pensioner since 2010, Rentenanpassungsbetrag")
            << person(QDate(1945, 3, 1), 1, 6)
                   + Values{{pension + "re1_Rentenart", DatenTyp(1)}, {pension + "re1_Rentenbetrag", euro(18000)},
                            {pension + "re1_Rentenanpassungsbetrag", euro(2400)}, {pension + "re1_Rentenbeginn", DatenTyp(QDate(2010, 7, 1))},
                            {pension + "re1_KVBeitrag", euro(1413)}, {pension + "re1_PVBeitrag", euro(459)}}
            << false << QStringList{"9750.00", "138.00", "0.00", "12.42", "-150.42"};

        const QString insurance = QStringLiteral("Vor_[M]\\Vor0001_\\");
        // Civil servant, 30,000: basic 1,500, other 2,500 (accident,
        // liability, life). New law: max(1,500, min(4,000, 1,900)) = 1,900.
        // Law of 2004 (§ 10 Abs. 4a): Vorwegabzug 900 less 16 % of 30,000 =
        // 0; basic maximum 1,334, half of the rest 2,666 at most 667: 2,001.
        // zvE 29,000 - 2,001 - 36 = 26,963: z = 1.3194, (223.76 z + 2,397) z
        // + 939.57 = 4,491.70 -> 4,491; surcharge 247.00; refund 9 + 0.50.
        QTest::newRow("civil servant: Vorwegabzug reduced")
            << person(QDate(1975, 1, 1), 0, 5) + wage(30000, 4500, 247.5)
                   + Values{{insurance + "vor1_OhneEigeneBeitraege", DatenTyp(true)}, {insurance + "vor1_KVBasisPrivat", euro(1500)},
                            {insurance + "vor1_Unfall", euro(500)}, {insurance + "vor1_Haftpflicht", euro(200)},
                            {insurance + "vor1_Lebensversicherung", euro(1800)}}
            << false << QStringList{"26963.00", "4491.00", "247.00", "0.00", "9.50"};

        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\");
        // § 24b Abs. 4: single parent from October: 1,908 * 3/12 = 477.
        // 29,000 - 477 - 36 = 28,487. § 31: half allowances 3,678 save
        // 4,952 - 3,858 = 1,094 < half benefit 1,152: tax 4,952; surcharge on
        // 3,858 (with the allowances): 212.19.
        QTest::newRow("single parent from October")
            << person(QDate(1985, 2, 1), 0, 5) + wage(30000, 4000, 200)
                   + Values{{child + "ki1_Vorname", DatenTyp("Lena")}, {child + "ki1_Geburtsdatum", DatenTyp(QDate(2010, 5, 1))},
                            {child + "ki1_istAlleinerziehender", DatenTyp(true)},
                            {child + "ki1_EntlastungsbetragBeruecksichtigungsmonate", DatenTyp(3)}}
            << false << QStringList{"28487.00", "4952.00", "212.19", "0.00", "-964.19"};

        // § 32 Abs. 3: born 1.6.1999, the child completed 18 at the end of
        // 31.5.2017: January to May. § 24b: 1,908 * 5/12 = 795. 40,000 -
        // 1,000 - 795 - 36 = 38,169 -> 8,120; half allowances 3,678 * 5/12 =
        // 1,532.50 leave 36,636.50 -> 7,590: saving 530 > half the benefit
        // 5 * 192 / 2 = 480: tax 7,590 + 480 = 8,070; surcharge 417.45.
        QTest::newRow("single parent, the child 18 on 1 June")
            << person(QDate(1975, 4, 1), 0, 5) + wage(40000, 7000, 385)
                   + Values{{child + "ki1_Vorname", DatenTyp("Jan")}, {child + "ki1_Geburtsdatum", DatenTyp(QDate(1999, 6, 1))},
                            {child + "ki1_istAlleinerziehender", DatenTyp(true)}}
            << false << QStringList{"36636.50", "8070.00", "417.45", "0.00", "-1102.45"};

        // § 33a Abs. 1, each person their own maximum: at home 8,820 less
        // own income beyond 624 (1,000 - 624 = 376): 8,444; in Poland
        // (group 3) half: 4,410 of 5,000; six months at home 4,410 plus the
        // basic insurance paid (Satz 2) 1,200 = 5,610 of 6,000. Together
        // 18,464: 49,000 - 36 - 18,464 = 30,500 -> 5,576; surcharge 306.68.
        const QString supported = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{%1}\\");
        QTest::newRow("three persons supported, one abroad, one insured")
            << person(QDate(1970, 1, 1), 0, 5) + wage(50000, 6000, 330)
                   + Values{{supported.arg(1) + "agb3_Unterhaltsaufwendungen", euro(10000)},
                            {supported.arg(1) + "agb3_EinkuenfteUnterstuetzter", euro(1000)},
                            {supported.arg(2) + "agb3_Unterhaltsaufwendungen", euro(5000)},
                            {supported.arg(2) + "agb3_Wohnsitzstaat", DatenTyp("PL")},
                            {supported.arg(3) + "agb3_Unterhaltsaufwendungen", euro(6000)},
                            {supported.arg(3) + "agb3_BasisKVPV", euro(1200)}, {supported.arg(3) + "agb3_Monate", DatenTyp(6)}}
            << false << QStringList{"30500.00", "5576.00", "306.68", "0.00", "447.32"};

        const QString certificate = QStringLiteral("N_[M]\\N0001_\\");
        // § 19 Abs. 2: civil pension from July 2017, 6 * 500, basis 6,000:
        // 20.8 % = 1,248 (below 1,560), Satz 12 six twelfths: 624; supplement
        // 468 * 6/12 = 234; 3,000 - 624 - 234 - 102 = 2,040. Wage 20,000 -
        // 1,000. § 24a (first year 2017): 20.8 % of 20,000, at most 988.
        // 19,000 + 2,040 - 988 - 36 = 20,016 -> 2,524; surcharge 138.82.
        QTest::newRow("civil pension for half a year")
            << person(QDate(1952, 3, 1), 0, 5) + wage(23000, 2500)
                   + Values{{certificate + "n1_Versorgungsbezuege", euro(3000)}, {certificate + "n1_VersorgungBemessungsgrundlage", euro(6000)},
                            {certificate + "n1_VersorgungBeginnJahr", DatenTyp(2017)}, {certificate + "n1_VersorgungMonate", DatenTyp(6)}}
            << false << QStringList{"20016.00", "2524.00", "138.82", "0.00", "-162.82"};

        const QString special = QStringLiteral("Sa_[M]\\Sa0001_\\");
        const QString burdens = QStringLiteral("Agb_[M]\\Agb0001_\\");
        // § 10d Abs. 2: 10,000 of 40,000 (below one million); § 33b Abs. 6:
        // 924 shared by two carers = 462. 40,000 - 10,000 - 36 - 462 = 29,502
        // -> 5,264; surcharge 289.52; prepaid 4,000.
        QTest::newRow("loss carried forward, carer's lump sum")
            << person(QDate(1970, 1, 1), 0, 5)
                   + Values{{QStringLiteral("S_[M]\\S0001_\\s1_Gewinn"), euro(40000)}, {special + "sa1_Verlustvortrag", euro(10000)},
                            {burdens + "agb1_PflegePersonen", DatenTyp(1)}, {burdens + "agb1_PflegeWeiterePflegende", DatenTyp(1)},
                            {QStringLiteral("Vz_[M]\\Vz0001_\\vz1_Einkommensteuer"), euro(4000)}}
            << false << QStringList{"29502.00", "5264.00", "289.52", "0.00", "-1553.52"};

        // § 32 Abs. 6 Satz 6, 8: both allowances transferred: 7,356; § 24b
        // 1,908. 59,000 - 1,908 - 36 = 57,056; the allowances save 15,488 -
        // 12,441 = 3,047 > the whole benefit 2,304: tax 12,441 + 2,304 =
        // 14,745; surcharge on 12,441: 684.25.
        QTest::newRow("single parent, allowances transferred")
            << person(QDate(1978, 1, 1), 0, 5) + wage(60000, 14000, 700)
                   + Values{{child + "ki1_Vorname", DatenTyp("Tim")}, {child + "ki1_Geburtsdatum", DatenTyp(QDate(2007, 6, 1))},
                            {child + "ki1_istAlleinerziehender", DatenTyp(true)}, {child + "ki1_UebertragungKinderfreibetrag", DatenTyp(true)},
                            {child + "ki1_UebertragungBEA", DatenTyp(true)}}
            << false << QStringList{"49700.00", "14745.00", "684.25", "0.00", "-729.25"};

        const QString capital = QStringLiteral("Kap_[M]\\Kap0001_\\");
        // § 32d Abs. 1, 3, 5: foreign interest 3,000 - 801 = 2,199, foreign
        // tax 300 (below 25 %): (2,199 - 1,200) / 4.09 = 244.25. Tariff: 39,000
        // less the church tax withheld 630 = 38,370 -> 8,190. Surcharge 5.5 %
        // of 8,434.25 = 463.88 (§ 4 Satz 2: at most 20 % of 7,218 + 5.5 % of
        // 244.25); church tax 9 % of 8,434.25 = 759.08.
        QTest::newRow("saver with foreign capital income")
            << person(QDate(1980, 1, 1), 1, 6) + wage(40000, 7000, 385, 630)
                   + Values{{capital + "kap1_ErtraegeOhneAbzug", euro(3000)}, {capital + "kap1_AuslaendischeSteuer", euro(300)}}
            << false << QStringList{"38370.00", "8434.25", "463.88", "759.08", "-1642.21"};

        // § 32d Abs. 6: 10,000 taxed at source (801 exempted; 2,299.75 and
        // 126.48 withheld). At the tariff: 9,199 - 36 = 9,163 -> 49, no
        // surcharge, against 2,299.75 + 126.48 at 25 %: the tariff; § 36 Abs.
        // 2 Nr. 2 credits what was withheld.
        QTest::newRow("Günstigerprüfung")
            << person(QDate(1990, 1, 1), 0, 5)
                   + Values{{capital + "kap1_Kapitalertraege", euro(10000)}, {capital + "kap1_SparerpauschbetragGenutzt", euro(801)},
                            {capital + "kap1_Kapitalertragsteuer", euro(2299.75)}, {capital + "kap1_Solidaritaetszuschlag", euro(126.48)},
                            {capital + "kap1_Guenstigerpruefung", DatenTyp(true)}}
            << false << QStringList{"9163.00", "49.00", "0.00", "0.00", "2377.23"};

        // § 32d Abs. 4: 1,000 taxed at source without an exemption order:
        // the allowance leaves 199 at 25 % = 49.75 against 250 withheld.
        // Tariff 28,964 -> 5,098; surcharge 5.5 % of 5,147.75 = 283.12.
        QTest::newRow("unused Sparer-Pauschbetrag, review")
            << person(QDate(1980, 1, 1), 0, 5) + wage(30000, 5000, 275)
                   + Values{{capital + "kap1_Kapitalertraege", euro(1000)}, {capital + "kap1_Kapitalertragsteuer", euro(250)},
                            {capital + "kap1_Solidaritaetszuschlag", euro(13.75)}, {capital + "kap1_Ueberpruefung", DatenTyp(true)}}
            << false << QStringList{"28964.00", "5147.75", "283.12", "0.00", "107.88"};

        const QString business = QStringLiteral("G_[M]\\G0001_\\");
        const Values trader = person(QDate(1970, 1, 1), 1, 6)
                              + Values{{business + "g1_Gewinn", euro(80000)}, {business + "g1_Gewerbesteuermessbetrag", euro(1942.5)},
                                       {business + "g1_GewerbesteuerGezahlt", euro(7770)},
                                       {QStringLiteral("Vz_[M]\\Vz0001_\\vz1_Einkommensteuer"), euro(15000)}};
        // § 35: 80,000 - 36 = 79,964 -> 0.42 x - 8,475.44 = 25,109; 3.8 *
        // 1,942.50 = 7,381.50 (below the 7,770 paid and the cap 25,109 *
        // 80,000 / 80,000): 17,727.50; surcharge 975.01; church tax on the
        // tax without § 35 (§ 51a Abs. 2 Satz 3): 9 % of 25,109 = 2,259.81.
        QTest::newRow("trader with a trade-tax base amount") << trader << false
                                                             << QStringList{"79964.00", "17727.50", "975.01", "2259.81", "-5962.32"};
        // The same under the law of 2018: 0.42 * 79,964 - 8,621.75 = 24,963;
        // 17,581.50; surcharge 966.98; church tax 2,246.67.
        QTest::newRow("trader, next year") << trader << true << QStringList{"79964.00", "17581.50", "966.98", "2246.67", "-5795.15"};

        // § 34 Abs. 1: severance pay 30,000 (line 10) beside 40,000; the lump
        // sum off the ordinary wage. zvE 68,964, rest 38,964 -> 8,399; rest +
        // 6,000 -> 10,594; 8,399 + 5 * 2,195 = 19,374 (19,754 below the
        // ordinary 20,489); surcharge 1,065.57; withheld 16,000 and 880.
        QTest::newRow("severance payment")
            << person(QDate(1970, 1, 1), 0, 5) + wage(40000, 7000, 385)
                   + Values{{certificate + "n1_ErmaessigtBesteuert", euro(30000)}, {certificate + "n1_LohnsteuerErmaessigt", euro(9000)},
                            {certificate + "n1_SolidaritaetszuschlagErmaessigt", euro(495)}}
            << false << QStringList{"68964.00", "19374.00", "1065.57", "0.00", "-3559.57"};

        // § 24a with § 32d Abs. 6: born 1 March 1945, first year 2010: 32 %,
        // at most 1,520. Pension since 1.7.2010: 60 % of 12,000 = 7,200 less
        // 102 = 7,098. Capital: 5,000 taxed at source less the 801 exempted
        // = 4,199 at the tariff (no tax there against 1,049.75 + 57.73 at
        // 25 %), and so in the base: 4,199 * 32 % = 1,343.68. § 10 Abs. 1
        // Nr. 3: health 1,000 without sick pay + care 200 = 1,200; § 10c 36.
        // 7,098 + 4,199 - 1,343.68 - 1,236 = 8,717.32 -> 0; the tax withheld
        // is credited (§ 36 Abs. 2 Nr. 2).
        QTest::newRow("pensioner over 64, capital income at the tariff")
            << person(QDate(1945, 3, 1), 0, 5)
                   + Values{{pension + "re1_Rentenart", DatenTyp(1)}, {pension + "re1_Rentenbetrag", euro(12000)},
                            {pension + "re1_Rentenbeginn", DatenTyp(QDate(2010, 7, 1))}, {pension + "re1_KVBeitrag", euro(1000)},
                            {pension + "re1_PVBeitrag", euro(200)}, {capital + "kap1_Kapitalertraege", euro(5000)},
                            {capital + "kap1_SparerpauschbetragGenutzt", euro(801)}, {capital + "kap1_Kapitalertragsteuer", euro(1049.75)},
                            {capital + "kap1_Solidaritaetszuschlag", euro(57.73)}, {capital + "kap1_Guenstigerpruefung", DatenTyp(true)}}
            << false << QStringList{"8717.32", "0.00", "0.00", "0.00", "1107.48"};
        // § 24a with § 22 Nr. 1a: pension since 1.7.2010, 60 % of 18,000 =
        // 10,800, and 4,000 maintenance; the 102 lump sum comes off the
        // pension, so the base is the 4,000 (the pension stays out, Satz 2
        // Nr. 2): 32 % = 1,280. 10,800 + 4,000 - 102 - 1,280 - 1,200 - 36 =
        // 12,182: y = 0.3362, (1,007.27 y + 1,400) y = 584.53 -> 584.
        QTest::newRow("pensioner over 64 with maintenance received")
            << person(QDate(1945, 3, 1), 0, 5)
                   + Values{{pension + "re1_Rentenart", DatenTyp(1)}, {pension + "re1_Rentenbetrag", euro(18000)},
                            {pension + "re1_Rentenbeginn", DatenTyp(QDate(2010, 7, 1))}, {pension + "re1_KVBeitrag", euro(1000)},
                            {pension + "re1_PVBeitrag", euro(200)},
                            {QStringLiteral("So_[M]\\So0001_\\so1_Unterhaltsleistungen"), euro(4000)}}
            << false << QStringList{"12182.00", "584.00", "0.00", "0.00", "-584.00"};

        // § 10 Abs. 1a Nr. 1: 16,000 paid, 13,805 + 2,000 basic cover = 15,805;
        // Nr. 7: 6,000 of 7,000; Abs. 1a Nr. 2: 1,200. 49,000 - 23,005 =
        // 25,995 -> 4,204; surcharge 231.22.
        QTest::newRow("Realsplitting, own training, Versorgungsleistungen")
            << person(QDate(1975, 1, 1), 0, 5) + wage(50000, 9000, 495)
                   + Values{{special + "sa1_Unterhaltsleistungen", euro(16000)}, {special + "sa1_UnterhaltKVPV", euro(2000)},
                            {special + "sa1_Berufsausbildung", euro(7000)}, {special + "sa1_Versorgungsleistungen", euro(1200)}}
            << false << QStringList{"25995.00", "4204.00", "231.22", "0.00", "5059.78"};
        // § 22 Nr. 1a: the recipient's 15,805 less 102 and 36 = 15,667 ->
        // 1,402; surcharge 77.11.
        QTest::newRow("maintenance received")
            << person(QDate(1976, 1, 1), 0, 5) + Values{{QStringLiteral("So_[M]\\So0001_\\so1_Unterhaltsleistungen"), euro(15805)}}
            << false << QStringList{"15667.00", "1402.00", "77.11", "0.00", "-1479.11"};

        // Besonderes Kirchgeld (Hessen): the wife a protestant without income,
        // the husband no member: 79,000 - 72 = 78,928, splitting 17,150; the
        // church tax on her share is 0, the scale gives 540 for 75,000 to
        // 87,499; surcharge 943.25.
        Values mixed = couple(2);
        mixed.append({QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(6)});
        mixed.append({QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Religion"), DatenTyp(1)});
        mixed.append({certificate + "n1_Bruttoarbeitslohn", euro(80000)});
        mixed.append({certificate + "n1_Lohnsteuer", euro(15000)});
        mixed.append({certificate + "n1_Solidaritaetszuschlag", euro(825)});
        mixed.append({QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn"), euro(0)});
        mixed.append({QStringLiteral("N_[F]\\N0001_\\n1_Lohnsteuer"), euro(0)});
        mixed.append({QStringLiteral("N_[F]\\N0001_\\n1_Solidaritaetszuschlag"), euro(0)});
        QTest::newRow("besonderes Kirchgeld") << mixed << false << QStringList{"78928.00", "17150.00", "943.25", "540.00", "-2808.25"};

        // § 10 Abs. 4 Satz 2: a single-earner couple, the wife family-insured
        // with 1,000 of accident, liability and disability cover: caps 1,900
        // (his wage) + 1,900 (her answer) = 3,800. Basic 3,000 - 4 % + 500 =
        // 3,380, other 120 + 750 + 1,000 = 1,870: 3,800. Abs. 3: 9,350 * 84 %
        // - 4,675 = 3,179. (Law of 2004: Vorwegabzug used up by 16 % of the
        // wage, 2,668 + 1,334 = 4,002, lower.) 49,000 - 6,979 - 72 = 41,949;
        // splitting: 20,974 -> z = 0.7205, 2,782.77 -> 2 * 2,782 = 5,564;
        // surcharge 5.5 % = 306.02 (below 20 % of 5,564 - 1,944).
        Values singleEarner = couple(2);
        singleEarner.append({certificate + "n1_RVBeitragAN", euro(4675)});
        singleEarner.append({certificate + "n1_RVBeitragAG", euro(4675)});
        singleEarner.append({certificate + "n1_KVBeitragAN", euro(3000)});
        singleEarner.append({certificate + "n1_PVBeitragAN", euro(500)});
        singleEarner.append({certificate + "n1_AVBeitragAN", euro(750)});
        singleEarner.append({QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn"), euro(0)});
        singleEarner.append({QStringLiteral("N_[F]\\N0001_\\n1_Lohnsteuer"), euro(0)});
        singleEarner.append({QStringLiteral("N_[F]\\N0001_\\n1_Solidaritaetszuschlag"), euro(0)});
        const QString wifeInsurance = QStringLiteral("Vor_[F]\\Vor0001_\\");
        singleEarner.append({wifeInsurance + "vor1_BeitragsfreiVersichert", DatenTyp(true)});
        singleEarner.append({wifeInsurance + "vor1_Unfall", euro(300)});
        singleEarner.append({wifeInsurance + "vor1_Haftpflicht", euro(200)});
        singleEarner.append({wifeInsurance + "vor1_Berufsunfaehigkeit", euro(500)});
        QTest::newRow("single earner, wife family-insured") << singleEarner << false
                                                            << QStringList{"41949.00", "5564.00", "306.02", "0.00", "3413.98"};

        // § 10 Abs. 4: a professional scheme's pension brings no subsidy; the
        // private cover paid alone has 2,800. Pension since 2012: 64 % of
        // 24,000 = 15,360 - 102 = 15,258. Basic 2,500 + liability 500:
        // max(2,500, min(3,000, 2,800)) = 2,800 (old law 900 + 1,334 + 383
        // = 2,617 lower). 15,258 - 2,800 - 36 = 12,422: y = 0.3602,
        // (1,007.27 y + 1,400) y = 634.97 -> 634. (The cap of 1,900 would
        // leave the old law's 2,617 and 674.)
        QTest::newRow("professional scheme's pension, private cover")
            << person(QDate(1950, 5, 1), 0, 5)
                   + Values{{pension + "re1_Rentenart", DatenTyp(4)}, {pension + "re1_Rentenbetrag", euro(24000)},
                            {pension + "re1_Rentenbeginn", DatenTyp(QDate(2012, 1, 1))}, {insurance + "vor1_KVBasisPrivat", euro(2500)},
                            {insurance + "vor1_Haftpflicht", euro(500)}}
            << false << QStringList{"12422.00", "634.00", "0.00", "0.00", "-634.00"};

        const QString benefits = QStringLiteral("Lea_[M]\\Lea0001_\\");
        // § 32b: unemployment benefit 6,000 (the lump sum used by the wage)
        // and 4,000 foreign income exempt by a treaty. zvE 18,964; rate
        // 5,098 / 28,964 = 17.6011 %; 18,964 * 17.6011 % = 3,337; surcharge
        // 183.53.
        QTest::newRow("Progressionsvorbehalt")
            << person(QDate(1980, 1, 1), 0, 5) + wage(20000, 2000)
                   + Values{{benefits + "lea1_Arbeitslosengeld", euro(6000)}, {benefits + "lea1_AuslaendischeEinkuenfte", euro(4000)}}
            << false << QStringList{"18964.00", "3337.00", "183.53", "0.00", "-1520.53"};

        // Kappung on application in Hessen: zvE 498,964, tax 0.45 x -
        // 16,164.53 = 208,369; 9 % = 18,753.21 above 3.5 % of the taxable
        // income, 17,463.74; surcharge 11,460.29.
        QTest::newRow("Kappung of the church tax")
            << person(QDate(1965, 1, 1), 1, 6) + wage(500000, 200000)
                   + Values{{special + "sa1_KappungBeantragt", DatenTyp(true)}}
            << false << QStringList{"498964.00", "208369.00", "11460.29", "17463.74", "-37293.03"};
        // The cap's base is the taxable income in whole euros: with a wage of
        // 500,000.50 the taxable income is 498,964.50, and 3.5 % of 498,964
        // is still 17,463.74 (not 17,463.75 of the cents).
        QTest::newRow("Kappung on the whole-euro taxable income")
            << person(QDate(1965, 1, 1), 1, 6) + wage(500000.5, 200000)
                   + Values{{special + "sa1_KappungBeantragt", DatenTyp(true)}}
            << false << QStringList{"498964.50", "208369.00", "11460.29", "17463.74", "-37293.03"};
    }
    void wholeCases()
    {
        QFETCH(Values, values);
        QFETCH(bool, nextYear);
        QFETCH(QStringList, expected);
        CaseFixture fixture;
        enter(fixture, values);
        const TSteuer* steuer = nextYear ? computation()->getNeujahrSteuer() : computation();
        QVERIFY(steuer);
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
        if (!nextYear)
            QCOMPARE(amount(steuer->MultiSteuerPtr[0], QStringLiteral("ZahlungErstattungAbschlusszahlung")), expected.last());
    }

    // Single figures of whole cases entered through the forms: the months a
    // child counts, childcare by the child's age and the insurance cap by
    // the kind of pension. A single taxpayer with a wage of 40,000.
    void figuresOfTheForms_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expected");

        const Values taxpayer = person(QDate(1975, 4, 1), 0, 5) + wage(40000, 7000, 385);
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\");
        const auto born = [&](const QDate& birth, const Values& more = {}) {
            return taxpayer + Values{{child + "ki1_Vorname", DatenTyp("Kim")}, {child + "ki1_Geburtsdatum", DatenTyp(birth)}} + more;
        };
        const Values training{{child + "ki1_InAusbildung", DatenTyp(true)}};
        const Values disabled{{child + "ki1_BehinderungVor25", DatenTyp(true)}};

        // § 32 Abs. 3, 4: the months at whose beginning 18 (in training 25)
        // are not completed, which happens at the end of the day before the
        // birthday; half allowances of 3,678 a year, 306.50 a month.
        const QString allowances = QStringLiteral("FreibetraegeFuerKinderZuschlagsteuern");
        QTest::newRow("18 on 1 June: five months") << born(QDate(1999, 6, 1)) << allowances << "1532.50";
        QTest::newRow("18 on 2 June: six months") << born(QDate(1999, 6, 2)) << allowances << "1839.00";
        QTest::newRow("18 on 1 January: none") << born(QDate(1999, 1, 1)) << allowances << "0.00";
        QTest::newRow("18 on 2 January: January") << born(QDate(1999, 1, 2)) << allowances << "306.50";
        QTest::newRow("25 on 1 June in training: five months") << born(QDate(1992, 6, 1), training) << allowances << "1532.50";
        QTest::newRow("25 on 2 June in training: six months") << born(QDate(1992, 6, 2), training) << allowances << "1839.00";
        QTest::newRow("25 on 1 January in training: none") << born(QDate(1992, 1, 1), training) << allowances << "0.00";
        // Abs. 4 Satz 1 Nr. 3: disabled before 25, unable to keep itself.
        QTest::newRow("30, disabled before 25: the whole year") << born(QDate(1987, 6, 1), disabled) << allowances << "3678.00";

        // § 10 Abs. 1 Nr. 5: 1,500 costs, two thirds = 1,000, for a child
        // that has not completed 14 at the beginning of the year (in the
        // year of the 14th birthday the costs up to it), or disabled.
        const Values costs{{child + "ki1_Kinderbetreuungskosten", euro(1500)}};
        const QString childcare = QStringLiteral("Sonderausgaben.Aktuell.KinderbetreuungskostenPar10Nr5");
        QTest::newRow("childcare at 13") << born(QDate(2004, 7, 1), costs) << childcare << "1000.00";
        QTest::newRow("childcare, 14 in the year") << born(QDate(2003, 7, 1), costs) << childcare << "1000.00";
        QTest::newRow("childcare, 14 on 2 January") << born(QDate(2003, 1, 2), costs) << childcare << "1000.00";
        QTest::newRow("childcare, 14 on 1 January: none") << born(QDate(2003, 1, 1), costs) << childcare << "0.00";
        QTest::newRow("childcare at 15: none") << born(QDate(2002, 7, 1), costs) << childcare << "0.00";
        QTest::newRow("childcare at 15, disabled") << born(QDate(2002, 7, 1), costs + disabled) << childcare << "1000.00";

        // § 10 Abs. 4 Satz 2: 1,900 with the statutory pension's subsidy or
        // the cover free in the family; 2,800 for the private cover paid
        // alone beside a professional scheme's pension or a Basisrente.
        const QString pension = QStringLiteral("Re_[M]\\Re0001_\\");
        const QString cap = QStringLiteral("Sonderausgaben.Aktuell.HoechstbetragVersicherungen");
        const auto pensioner = [&](int kind, bool familyInsured) {
            return person(QDate(1950, 5, 1), 0, 5)
                   + Values{{pension + "re1_Rentenart", DatenTyp(kind)}, {pension + "re1_Rentenbetrag", euro(24000)},
                            {pension + "re1_Rentenbeginn", DatenTyp(QDate(2012, 1, 1))},
                            {QStringLiteral("Vor_[M]\\Vor0001_\\vor1_BeitragsfreiVersichert"), DatenTyp(familyInsured)}};
        };
        QTest::newRow("statutory pension") << pensioner(1, false) << cap << "1900.00";
        QTest::newRow("professional scheme's pension") << pensioner(4, false) << cap << "2800.00";
        QTest::newRow("professional scheme's pension, family-insured") << pensioner(4, true) << cap << "1900.00";
        QTest::newRow("Basisrente") << pensioner(2, false) << cap << "2800.00";
    }
    void figuresOfTheForms()
    {
        QFETCH(Values, values);
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        CaseFixture fixture;
        enter(fixture, values);
        QCOMPARE(amount(computation(), variable), expected);
    }

    // § 66 Abs. 1, § 31 EStG: the benefit added back counts the children
    // month by month in the order of their births from the dates entered:
    // 192 for the 1st and 2nd, 198 for the 3rd, 223 from the 4th. A single
    // parent with 150,000 wages: every half allowance saves 42 % of itself,
    // more than the half benefit, so half of each benefit is added.
    void childBenefitByBirthOrder_data()
    {
        QTest::addColumn<QList<QDate>>("births");
        QTest::addColumn<QString>("added");
        const QDate eldest(2005, 3, 1), middle(2008, 5, 1), youngest(2011, 9, 1);
        // Born 10.7.2017: July to December.
        const QDate newborn(2017, 7, 10);
        // Completes 18 at the end of 14.6.2017: January to June.
        const QDate leaving(1999, 6, 15);
        // (2,304 + 2,304 + 2,376) / 2.
        QTest::newRow("three all year") << QList<QDate>{youngest, middle, eldest} << "3492.00";
        // The newborn is the 3rd: (2,304 + 2,304 + 6 * 198) / 2.
        QTest::newRow("newborn entered first") << QList<QDate>{newborn, eldest, middle} << "2898.00";
        // The eldest counts to June; from July the 3rd is the 2nd:
        // (6 * 192 + 2,304 + 6 * 198 + 6 * 192) / 2.
        QTest::newRow("eldest leaving in June") << QList<QDate>{leaving, eldest, middle} << "2898.00";
        // And the 4th the 3rd: (6 * 192 + 2,304 + 2,340 + 6 * 223 + 6 * 198) / 2.
        QTest::newRow("four, eldest leaving in June") << QList<QDate>{youngest, leaving, middle, eldest} << "4161.00";
    }

    void childBenefitByBirthOrder()
    {
        QFETCH(QList<QDate>, births);
        QFETCH(QString, added);
        Values values = person(QDate(1970, 1, 1), 0, 5) + wage(150000, 50000);
        for (int n = 0; n < births.size(); ++n) {
            const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}\\").arg(n + 1);
            values += Values{{child + "ki1_Vorname", DatenTyp(QStringLiteral("Kind %1").arg(n + 1))},
                             {child + "ki1_Geburtsdatum", DatenTyp(births.at(n))}};
        }
        CaseFixture fixture;
        enter(fixture, values);
        QCOMPARE(amount(computation(), QStringLiteral("HinzugerechnetesKindergeld")), added);
    }

    // § 33a Abs. 1 per person supported (the maximum 8,820 and the 624 of
    // own income free, both by the months and, abroad, by the country group:
    // a quarter 2,205 and 156, a half 4,410 and 312, three quarters 6,615).
    void supportedPersons_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("deductible");
        const QString first = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\");
        const QString second = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{2}\\");
        QTest::newRow("at home, whole year: the maximum") << Values{{first + "agb3_Unterhaltsaufwendungen", euro(10000)}} << "8820.00";
        // 8,820 + 1,500 = 10,320 of 12,000.
        QTest::newRow("basic insurance paid raises the maximum")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(12000)}, {first + "agb3_BasisKVPV", euro(1500)}} << "10320.00";
        QTest::newRow("two persons: two maxima")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(10000)}, {second + "agb3_Unterhaltsaufwendungen", euro(9000)}}
            << "17640.00";
        // Six months in Poland: 4,410 * 6/12 = 2,205 less (400 - 156) = 1,961.
        QTest::newRow("Poland (group 3), six months, own income")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(5000)}, {first + "agb3_Wohnsitzstaat", DatenTyp("PL")},
                      {first + "agb3_Monate", DatenTyp(6)}, {first + "agb3_EinkuenfteUnterstuetzter", euro(400)}}
            << "1961.00";
        QTest::newRow("Ukraine (group 4)")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(5000)}, {first + "agb3_Wohnsitzstaat", DatenTyp("UA")}} << "2205.00";
        QTest::newRow("Austria (group 1)")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(10000)}, {first + "agb3_Wohnsitzstaat", DatenTyp("AT")}} << "8820.00";
        QTest::newRow("another state, group 2 chosen")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(9000)}, {first + "agb3_Wohnsitzstaat", DatenTyp("XX")},
                      {first + "agb3_Laendergruppe", DatenTyp(2)}}
            << "6615.00";
        QTest::newRow("another state, no group chosen: the least")
            << Values{{first + "agb3_Unterhaltsaufwendungen", euro(9000)}, {first + "agb3_Wohnsitzstaat", DatenTyp("XX")}} << "2205.00";
        QTest::newRow("costs below the maximum") << Values{{first + "agb3_Unterhaltsaufwendungen", euro(3000)}} << "3000.00";
    }

    void supportedPersons()
    {
        QFETCH(Values, values);
        QFETCH(QString, deductible);
        CaseFixture fixture;
        enter(fixture, person(QDate(1970, 1, 1), 0, 5) + wage(50000, 6000) + values);
        QCOMPARE(amount(computation(), QStringLiteral("AussergewoehnlicheBelastungen.Aktuell.Unterhalt")), deductible);
    }

    // The states the form offers are the country-group table's, and the
    // form's "anderer Staat" lets the user choose the group of any other.
    void statesOfResidenceAreTheCountryGroupTable()
    {
        const RecordDef* record = FormCatalog::instance().record(QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{n}"));
        QVERIFY(record);
        const FieldDef* field = record->field(QStringLiteral("agb3_Wohnsitzstaat"));
        QVERIFY(field);
        QSet<QString> offered;
        for (const auto& choice : field->choices)
            offered.insert(choice.first);
        QSet<QString> table = {QStringLiteral("XX")};
        for (const TaxCalc::CountryGroupRow& row : TaxCalc::countryGroupTable())
            table.insert(QLatin1String(row.code));
        QCOMPARE(offered, table);
        QCOMPARE(TaxCalc::countryGroup(QStringLiteral("XX")), 0);
    }

    // A file of the version with one record for the person supported loads
    // with that person as the first entry of the list.
    void singleSupportedPersonOfAnOlderFileIsTheFirstEntry()
    {
        const QString file = FenuTest::homeDir() + QStringLiteral("/support.tolm2017");
        {
            CaseFixture fixture;
            enter(fixture, {{QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Name"), DatenTyp("Oma")},
                            {QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Unterhaltsaufwendungen"), euro(6000)},
                            {QStringLiteral("Agb_[M]\\Agb0002_\\agb2_Monate"), DatenTyp(6)}});
            QCOMPARE(CaseStore::save(file, ProjektIndex::activeIndex()), 0);
        }
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(file, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        const QString entry = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\");
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        QCOMPARE(steuer->getValue(entry + "agb3_Name").toQString(), QStringLiteral("Oma"));
        QCOMPARE(steuer->GetDB(QStringLiteral("Agb_[M]\\Agb0002_"))->listEntryCount(QStringLiteral("Agb0003_")), 1);
        // 8,820 * 6/12 = 4,410 of 6,000.
        QCOMPARE(amount(computation(), QStringLiteral("AussergewoehnlicheBelastungen.Aktuell.Unterhalt")), QStringLiteral("4410.00"));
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

    // Derived values are nobody's entries: a record holding only them holds
    // nothing of the case (the topic is not filled); the own share of
    // burdens is derived only against burdens.
    void derivedValuesAreNoEntries()
    {
        CaseFixture fixture;
        enter(fixture, person(QDate(1980, 1, 1), 0, 5) + wage(30000, 4000));
        computation();
        const QString burdens = QStringLiteral("Agb_[M]\\Agb0001_");
        QVERIFY(!fixture.steuer()->GetDB(burdens));

        fixture.set(burdens + QStringLiteral("\\agb1_Krankheitskosten"), euro(3000));
        const QString share = amount(computation(), QStringLiteral("AussergewoehnlicheBelastungen.Aktuell.ZumutbareBelastung"));
        QVERIFY(share != QStringLiteral("0.00"));
        QCOMPARE(EuroType(fixture.value(burdens + QStringLiteral("\\agb1_ZumutbareBelastung")).toDouble()).getText(2, EuroType::Plain),
                 share);
        fixture.set(burdens + QStringLiteral("\\agb1_Krankheitskosten"), DatenTyp::ofType(DatenTyp::Amount));
        computation();
        QVERIFY(fixture.value(burdens + QStringLiteral("\\agb1_ZumutbareBelastung")).isEmptyValue());
        QVERIFY(fixture.steuer()->GetDB(burdens)->isAllEmpty());

        // A derived value with content alone, then an entry beside it.
        const QString other = QStringLiteral("N_[M]\\N0002_");
        fixture.steuer()->setDerivedValue(other + QStringLiteral("\\n2_SummeWerbungskosten"), euro(1000));
        QVERIFY(fixture.steuer()->GetDB(other)->isAllEmpty());
        fixture.set(other + QStringLiteral("\\n2_Arbeitsmittel"), euro(100));
        QVERIFY(!fixture.steuer()->GetDB(other)->isAllEmpty());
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

    // The VAT advance return computes as the VAT return does: the tax on the
    // turnovers of each rate (§ 12 Abs. 1, 2 UStG), their sum, less the input
    // tax (§ 15, § 16 Abs. 2 UStG) the remaining advance payment Kz 83 (§ 18
    // Abs. 1 UStG), a surplus negative. A Kz 83 an older file holds gives way
    // to the computation; the form offers it for reading only.
    void advanceReturnComputes_data()
    {
        QTest::addColumn<int>("kz81");
        QTest::addColumn<int>("kz86");
        QTest::addColumn<double>("kz66");
        QTest::addColumn<QStringList>("expected");  // tax 19 %, tax 7 %, VAT, Kz 83
        // 19 % of 10,000 = 1,900; 7 % of 2,000 = 140; 2,040 - 900 = 1,140.
        QTest::newRow("payment") << 10000 << 2000 << 900.0 << QStringList{"1900.00", "140.00", "2040.00", "1140.00"};
        // 19 % of 1,000 = 190; 190 - 1,090.50 = -900.50, a surplus.
        QTest::newRow("surplus") << 1000 << 0 << 1090.5 << QStringList{"190.00", "0.00", "190.00", "-900.50"};
        // A credit note: 19 % of -500 = -95; 7 % of 3 = 0.21; -94.79.
        QTest::newRow("negative turnover") << -500 << 3 << 0.0 << QStringList{"-95.00", "0.21", "-94.79", "-94.79"};
    }
    void advanceReturnComputes()
    {
        QFETCH(int, kz81);
        QFETCH(int, kz86);
        QFETCH(double, kz66);
        QFETCH(QStringList, expected);
        CaseFixture fixture;
        Steuer* steuer = fixture.steuer();
        QVERIFY(!Va0001_::record(steuer));
        const QString form = QStringLiteral("Va_[M]\\Va0001_\\");
        fixture.set(form + "va_Zeitraum", DatenTyp(1));
        fixture.set(form + "va_Kz81", DatenTyp(kz81));
        fixture.set(form + "va_Kz86", DatenTyp(kz86));
        fixture.set(form + "va_Kz66", euro(kz66));
        fixture.set(form + "va_Kz83", euro(9999));
        steuer->ClearSichernNoetig();
        steuer->UpdateAll();
        QVERIFY(!steuer->SichernNoetig());
        QStringList shown;
        for (const char* field : {"va_Steuer81", "va_Steuer86", "va_Umsatzsteuer", "va_Kz83"})
            shown.append(QString::number(fixture.value(form + field).toDouble(), 'f', 2));
        QCOMPARE(shown, expected);

        const FormEditor editor(FormCatalog::instance().bind(QStringLiteral("VA[M]\\VA0001")), ProjektIndex::activeIndex());
        QVERIFY(editor.isEnabled(QStringLiteral("va_Kz66")));
        QVERIFY(!editor.isEnabled(QStringLiteral("va_Kz83")));
    }

    // A VAT advance return prints its computed lines down to Kz 83, under
    // the persons' names without the income-tax return's personal data.
    void advanceReturnPrintsItsComputation()
    {
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::UST_VA);
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp(QStringLiteral("Erika")));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Religion"), DatenTyp(2));
        const QString form = QStringLiteral("Va_[M]\\Va0001_\\");
        fixture.set(form + QStringLiteral("va_Zeitraum"), DatenTyp(1));
        fixture.set(form + QStringLiteral("va_Kz81"), DatenTyp(10000));
        fixture.set(form + QStringLiteral("va_Kz86"), DatenTyp(2000));
        fixture.set(form + QStringLiteral("va_Kz66"), DatenTyp::amount(900));
        fixture.steuer()->UpdateAll();
        FormularType content(ProjektIndex::defaultIndex());
        QVERIFY2(content.headLines().join(QLatin1Char('\n')).contains(QStringLiteral("Erika")), qPrintable(content.headLines().join('\n')));
        for (const QString& line : content.headLines())
            QVERIFY2(!line.startsWith(QStringLiteral("Familienstand")) && !line.startsWith(QStringLiteral("Religion")), qPrintable(line));
        const FormularSeite* advance = content.findPage(Identifikator(2162, 0, BesitzerBeide, 3, 0, 0));
        QVERIFY(advance);
        const QList<FormDocumentRow> rows = advance->content().rows;
        for (const FormDocumentRow& expected :
             {FormDocumentRow{false, QStringLiteral("Steuer auf die Umsätze zu 19 %"), QStringLiteral("1.900,00 €")},
              FormDocumentRow{false, QStringLiteral("Steuer auf die Umsätze zu 7 %"), QStringLiteral("140,00 €")},
              FormDocumentRow{false, QStringLiteral("Umsatzsteuer"), QStringLiteral("2.040,00 €")},
              FormDocumentRow{false, QStringLiteral("Abziehbare Vorsteuerbeträge (Kz 66)"), QStringLiteral("900,00 €")},
              FormDocumentRow{false, QStringLiteral("Verbleibende Vorauszahlung (Kz 83, Überschuss mit Minus)"),
                              QStringLiteral("1.140,00 €")}})
            QVERIFY2(rows.contains(expected), qPrintable(expected.label + QStringLiteral(": ") + expected.value));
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

        // A copy holds the made variables too and shares no value with its
        // source; a computation assigned over another keeps the variables
        // that one handed out, whether it has fewer or more of them.
        *made = DatenTyp(5.0);
        TSteuer copy(steuer);
        SteuerVariable* copied = copy.getVar(QStringLiteral("Unbekannt"));
        QVERIFY(copied && copied != made);
        QCOMPARE(copied->getName(), QStringLiteral("Unbekannt"));
        QCOMPARE(copied->toQString(), QStringLiteral("5,00"));
        *copied = DatenTyp(7.0);
        QCOMPARE(made->toQString(), QStringLiteral("5,00"));
        SteuerVariable* held = copy.getVar(QStringLiteral("Einkommen"));
        copy = TSteuer();
        QCOMPARE(copy.getVar(QStringLiteral("Einkommen")), held);
        QVERIFY(held->isEmptyValue());
        QVERIFY(!copy.getVar(QStringLiteral("Unbekannt")));
        copy = steuer;
        QCOMPARE(copy.getVar(QStringLiteral("Einkommen")), held);
        QCOMPARE(held->toQString(), QStringLiteral("0,00"));
        QCOMPARE(copy.getVar(QStringLiteral("Neu199"))->getName(), QStringLiteral("Neu199"));
        QCOMPARE(copy.getVar(QStringLiteral("Unbekannt"))->toQString(), QStringLiteral("5,00"));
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
        // Its parts, and the expenses past the limit: the work expenses only
        // over the lump sum, 2,000, and the church tax of 450.
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].FreibetragWerbungskosten"))->toQString(), QStringLiteral("2000,00"));
        QCOMPARE(wage->getVar(QStringLiteral("Person[0].FreibetragSonderausgabenBelastungen"))->toQString(), QStringLiteral("414,00"));
        QCOMPARE(wage->getVar(QStringLiteral("FreibetragAntragsgrenze.Aufwendungen"))->toQString(), QStringLiteral("2450,00"));
        QCOMPARE(wage->getVar(QStringLiteral("FreibetragAntragsgrenze.Ueberschritten"))->toDouble(), 1.0);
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
        QCOMPARE(wage->getVar(QStringLiteral("FreibetragAntragsgrenze.Ueberschritten"))->toDouble(), 0.0);
    }

    // § 39a EStG 2018 by hand: Abs. 1 Satz 1 Nr. 1 to 5, the limit of Abs. 2
    // Satz 4 (work expenses only over the employee lump sum of 1,000), the
    // spouses of Abs. 3 and the months of Abs. 2 Satz 6, 7. Bases: a single
    // person in class I with 42,000 euros and no other deduction; a couple
    // (classes III and V, 50,000 and 12,000 euros), or with the wife
    // without wage and class.
    void wageTaxAllowanceByLaw_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("allowance0");
        QTest::addColumn<QString>("allowance1");
        QTest::addColumn<QString>("month0");
        const QString expenses = QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung");
        const QString special = QStringLiteral("Sa_[M]\\Sa0001_\\");
        const QString month = QStringLiteral("Lste_[M]\\Lste0001_\\lste1_Antragsmonat");
        enum { Single, OneEarner, BothEarners };
        // Nr. 1 and the limit: 599, 600, 601 over the lump sum; 1 over it.
        QTest::newRow("work expenses 1,599: 599 not over 600") << int(Single) << Values{{expenses, euro(1599)}} << "599,00" << "0,00" << "" << "0,00";
        QTest::newRow("work expenses 1,600: 600 not over 600") << int(Single) << Values{{expenses, euro(1600)}} << "600,00" << "0,00" << "" << "0,00";
        QTest::newRow("work expenses 1,601: 601 / 12") << int(Single) << Values{{expenses, euro(1601)}} << "601,00" << "601,00" << "" << "50,09";
        QTest::newRow("work expenses 1,001: 1 over the lump sum") << int(Single) << Values{{expenses, euro(1001)}} << "1,00" << "0,00" << "" << "0,00";
        QTest::newRow("work expenses 1,500: 500, none") << int(Single) << Values{{expenses, euro(1500)}} << "500,00" << "0,00" << "" << "0,00";
        // Abs. 2 Satz 6, 7: 1,600 over January to December, July to
        // December after June, December after November.
        QTest::newRow("2,600 applied in January: 1,600 / 12") << int(Single) << Values{{expenses, euro(2600)}} << "1600,00" << "1600,00" << "" << "133,34";
        QTest::newRow("2,600 applied in June: 1,600 / 6") << int(Single) << Values{{expenses, euro(2600)}, {month, DatenTyp(6)}} << "1600,00" << "1600,00" << "" << "266,67";
        QTest::newRow("2,600 applied in November: 1,600 / 1") << int(Single) << Values{{expenses, euro(2600)}, {month, DatenTyp(11)}} << "1600,00" << "1600,00" << "" << "1600,00";
        // Nr. 5 c without the limit: 20 % of 1,000 services, four times.
        QTest::newRow("work expenses 1,400 and § 35a: 800") << int(Single) << Values{{expenses, euro(1400)}, {QStringLiteral("Hh_[M]\\Hh0001_\\hh1_Dienstleistungen"), euro(1000)}} << "400,00" << "800,00" << "" << "66,67";
        // Nr. 2 over 36 euros: § 10 Abs. 1a Nr. 1, 2, § 10 Abs. 1 Nr. 7.
        QTest::newRow("maintenance 6,000: 5,964") << int(Single) << Values{{special + "sa1_Unterhaltsleistungen", euro(6000)}} << "6000,00" << "5964,00" << "" << "497,00";
        QTest::newRow("Versorgungsleistungen 1,000: 964") << int(Single) << Values{{special + "sa1_Versorgungsleistungen", euro(1000)}} << "1000,00" << "964,00" << "" << "80,34";
        QTest::newRow("own first training 2,000: 1,964") << int(Single) << Values{{special + "sa1_Berufsausbildung", euro(2000)}} << "2000,00" << "1964,00" << "" << "163,67";
        QTest::newRow("donations 500: not over 600") << int(Single) << Values{{special + "sa1_SpendenGemeinnuetzig", euro(500)}} << "500,00" << "0,00" << "" << "0,00";
        // Nr. 3: the care lump sum of § 33b Abs. 6; Nr. 4 without the limit.
        QTest::newRow("care lump sum: 924") << int(Single) << Values{{QStringLiteral("Agb_[M]\\Agb0001_\\agb1_PflegePersonen"), DatenTyp(1)}} << "924,00" << "924,00" << "" << "77,00";
        QTest::newRow("disability 50: 570") << int(Single) << Values{{QStringLiteral("Aa_[M]\\Aa0002_\\aa2_GradBehinderung"), DatenTyp(50)}} << "0,00" << "570,00" << "" << "47,50";
        // Abs. 3: joint, the lump sum doubled; halved only when both have
        // a class (2,000 + 3,000 - 72 = 4,928).
        const Values joint{{special + "sa1_SpendenGemeinnuetzig", euro(2000)}, {special + "sa1_Unterhaltsleistungen", euro(3000)}};
        QTest::newRow("one earner: all on him") << int(OneEarner) << joint << "5000,00" << "4928,00" << "0,00" << "410,67";
        QTest::newRow("both earners: half each") << int(BothEarners) << joint << "5000,00" << "2464,00" << "2464,00" << "205,34";
        // The wife's 700 over her lump sum are hers; the care lump sum is joint.
        QTest::newRow("both earners: own work expenses, joint care lump sum")
            << int(BothEarners)
            << Values{{QStringLiteral("N_[F]\\N0002_\\n2_Fortbildung"), euro(1700)}, {QStringLiteral("Agb_[M]\\Agb0001_\\agb1_PflegePersonen"), DatenTyp(1)}}
            << "1624,00" << "462,00" << "1162,00" << "38,50";
    }
    void wageTaxAllowanceByLaw()
    {
        QFETCH(int, base);
        QFETCH(Values, values);
        CaseFixture fixture;
        if (base == 0) {
            enter(fixture, person(QDate(1980, 3, 1), 0, 5));
            enter(fixture, wage(42000, 0));
        } else {
            enter(fixture, couple(2));
            if (base == 1)
                enter(fixture, {{QStringLiteral("N_[F]\\N0001_\\n1_Steuerklasse"), DatenTyp(0)},
                                {QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn"), euro(0)},
                                {QStringLiteral("N_[F]\\N0001_\\n1_Lohnsteuer"), euro(0)},
                                {QStringLiteral("N_[F]\\N0001_\\n1_Solidaritaetszuschlag"), euro(0)}});
        }
        enter(fixture, values);
        TLohnsteuerBeide* result = getLohnsteuerberechnungPtr(false, ProjektIndex::activeIndex())->LohnsteuerBerechnung();
        QCOMPARE(result->getVar(QStringLiteral("FreibetragJahr"))->toQString(), QStringLiteral("2018"));
        QTEST(result->getVar(QStringLiteral("FreibetragAntragsgrenze.Aufwendungen"))->toQString(), "limit");
        QTEST(result->getVar(QStringLiteral("Person[0].Freibetrag"))->toQString(), "allowance0");
        if (base != 0)
            QTEST(result->getVar(QStringLiteral("Person[1].Freibetrag"))->toQString(), "allowance1");
        QTEST(result->getVar(QStringLiteral("Person[0].FreibetragMonat"))->toQString(), "month0");
    }

    // The monthly deductions of 2018 as the payslip has them: the flow plan
    // run with the class, child allowances, pension and insurance the case
    // gives, set here by hand. Class I, 3,500 euros, childless: 556.08 euros
    // (2017's plan gave 565.58).
    void wageTaxMonthly_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("taxClass");
        QTest::addColumn<int>("childTenths");
        QTest::addColumn<int>("kvType");
        QTest::addColumn<int>("rvType");
        QTest::addColumn<qint64>("premium");
        QTest::addColumn<qint64>("pension");
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}\\ki1_Geburtsdatum");
        const QString insurance = QStringLiteral("Vor_[M]\\Vor0001_\\");
        QTest::newRow("employee, statutory") << Values{} << 1 << 0 << 1 << 1 << qint64(0) << qint64(0);
        // The wife without wage and class.
        QTest::newRow("married, class III, two children of both: two allowances")
            << Values{{QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1)},
                      {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2005, 6, 1))},
                      {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true)},
                      {QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Erika")},
                      {QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Geburtsdatum"), DatenTyp(QDate(1981, 2, 20))},
                      {QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(3)},
                      {child.arg(1), DatenTyp(QDate(2010, 4, 1))}, {child.arg(2), DatenTyp(QDate(2012, 8, 1))}}
            << 3 << 20 << 1 << 1 << qint64(0) << qint64(0);
        QTest::newRow("single, one child: half an allowance")
            << Values{{child.arg(1), DatenTyp(QDate(2010, 4, 1))}} << 1 << 5 << 1 << 1 << qint64(0) << qint64(0);
        // 3,000 a year private, no employer subsidy, no pension insurance.
        QTest::newRow("civil servant, private")
            << Values{{insurance + "vor1_OhneEigeneBeitraege", DatenTyp(true)}, {insurance + "vor1_KVBasisPrivat", euro(3000)}}
            << 1 << 0 << 3 << 0 << qint64(25000) << qint64(0);
        // 3,600 of private premiums, 1,200 of them the employer's subsidy.
        QTest::newRow("employee, private with subsidy")
            << Values{{insurance + "vor1_KVBasisPrivat", euro(3600)}, {QStringLiteral("N_[M]\\N0001_\\n1_ZuschussKVAG"), euro(1200)}}
            << 1 << 0 << 2 << 1 << qint64(30000) << qint64(0);
        // 24,000 of the 42,000 a civil pension: 2,000 a month, begun 2010.
        QTest::newRow("civil pension")
            << Values{{QStringLiteral("N_[M]\\N0001_\\n1_Versorgungsbezuege"), euro(24000)},
                      {QStringLiteral("N_[M]\\N0001_\\n1_VersorgungBeginnJahr"), DatenTyp(2010)}}
            << 1 << 0 << 1 << 1 << qint64(0) << qint64(200000);
    }
    void wageTaxMonthly()
    {
        QFETCH(Values, values);
        QFETCH(int, taxClass);
        QFETCH(int, childTenths);
        QFETCH(int, kvType);
        QFETCH(int, rvType);
        QFETCH(qint64, premium);
        QFETCH(qint64, pension);
        CaseFixture fixture;
        enter(fixture, person(QDate(1980, 3, 1), 1, 9));
        enter(fixture, wage(42000, 0));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), euro(2200));
        enter(fixture, values);
        TLohnsteuerBeide* result = getLohnsteuerberechnungPtr(false, ProjektIndex::activeIndex())->LohnsteuerBerechnung();
        // 1,200 over the lump sum a year: 100 a month.
        QCOMPARE(result->getVar(QStringLiteral("Person[0].FreibetragMonat"))->toQString(), QStringLiteral("100,00"));
        for (const bool withAllowance : {false, true}) {
            vnLohnberechnung payslip;
            payslip.setBruttoCents(350000);
            payslip.setSteuerklasse(taxClass);
            payslip.setJahr(2018);
            payslip.setLohnzahlungszeitraum(2);
            payslip.setBundesland(TaxCalc::FederalState::Bayern);
            payslip.setKirchensteuerpflichtig(true);
            payslip.setKinderfreibetraege(childTenths);
            payslip.setPVKinderErzogen(childTenths > 0);
            payslip.setKVTyp(kvType);
            payslip.setRVTyp(rvType);
            payslip.setPrivatePraemie(premium);
            if (pension > 0)
                payslip.setVersorgungsbezug(pension, pension, 2010, 12);
            payslip.setAltersentlastungAb(2045);
            payslip.setFreibetrag(withAllowance ? 10000 : 0);
            QVERIFY(payslip.rechnung());
            const QString suffix = withAllowance ? QStringLiteral("MitFreibetrag") : QStringLiteral("OhneFreibetrag");
            QCOMPARE(result->getVar(QStringLiteral("Person[0].Lohnsteuer") + suffix)->toEuro().cents(), payslip.lohnsteuerCents());
            QCOMPARE(result->getVar(QStringLiteral("Person[0].Solidaritaetszuschlag") + suffix)->toEuro().cents(), payslip.soliCents());
            QCOMPARE(result->getVar(QStringLiteral("Person[0].Kirchensteuer") + suffix)->toEuro().cents(), payslip.kirchensteuerCents());
        }
        if (QByteArray(QTest::currentDataTag()) == "employee, statutory") {
            QCOMPARE(result->getVar(QStringLiteral("Person[0].LohnsteuerOhneFreibetrag"))->toQString(), QStringLiteral("556,08"));
            // Bayern: 8 % church tax.
            QCOMPARE(result->getVar(QStringLiteral("Person[0].KirchensteuerOhneFreibetrag"))->toQString(), QStringLiteral("44,48"));
        }
    }

    // § 32 Abs. 4 Satz 1 Nr. 1, 2 EStG 2017 by hand: an adult child counts in
    // the months of its reasons, before 25 (training, between two trainings
    // of at most four months) or 21 (seeking work); the couple's allowances
    // of 2 x (2,358 + 1,320) = 7,356 euros and the benefit of 192 a month
    // for those months, § 33a Abs. 2 (924 euros) for the adult months in
    // training away from home.
    void childMonths_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("months");
        QTest::addColumn<qint64>("allowance");
        QTest::addColumn<qint64>("benefit");
        QTest::addColumn<qint64>("education");
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\");
        const auto born = [&child](const QDate& birth) { return Values{{child + "ki1_Geburtsdatum", DatenTyp(birth)}}; };
        const auto field = [&child](const char* name, const DatenTyp& value) { return qMakePair(child + QLatin1String(name), value); };
        const DatenTyp yes(true);
        // 6/12 of 7,356 = 3,678; 6 x 192 = 1,152.
        QTest::newRow("training until June")
            << born(QDate(1996, 3, 10)) + Values{field("ki1_InAusbildung", yes), field("ki1_AusbildungBis", DatenTyp(6))}
            << 6 << qint64(367800) << qint64(115200) << qint64(0);
        QTest::newRow("training until June, four months between")
            << born(QDate(1996, 3, 10)) + Values{field("ki1_InAusbildung", yes), field("ki1_AusbildungBis", DatenTyp(6)),
                                                 field("ki1_Uebergangszeit", yes), field("ki1_UebergangszeitVon", DatenTyp(7)),
                                                 field("ki1_UebergangszeitBis", DatenTyp(10))}
            << 10 << qint64(613000) << qint64(192000) << qint64(0);
        QTest::newRow("training until May, five months between: not counted")
            << born(QDate(1996, 3, 10)) + Values{field("ki1_InAusbildung", yes), field("ki1_AusbildungBis", DatenTyp(5)),
                                                 field("ki1_Uebergangszeit", yes), field("ki1_UebergangszeitVon", DatenTyp(6)),
                                                 field("ki1_UebergangszeitBis", DatenTyp(10))}
            << 5 << qint64(306500) << qint64(96000) << qint64(0);
        // 21 completed on 9 March: January to March.
        QTest::newRow("seeking work, 21 in March")
            << born(QDate(1996, 3, 10)) + Values{field("ki1_Arbeitsuchend", yes)} << 3 << qint64(183900) << qint64(57600) << qint64(0);
        // 25 completed on 19 August: January to August.
        QTest::newRow("training all year, 25 in August")
            << born(QDate(1992, 8, 20)) + Values{field("ki1_InAusbildung", yes)} << 8 << qint64(490400) << qint64(153600) << qint64(0);
        // 18 completed on 30 April: January to April, then training from
        // September, away: 4/12 of 924 = 308.
        QTest::newRow("18 in April, training away from September")
            << born(QDate(1999, 5, 1)) + Values{field("ki1_InAusbildung", yes), field("ki1_AusbildungVon", DatenTyp(9)),
                                                field("ki1_AuswaertigUntergebracht", yes)}
            << 8 << qint64(490400) << qint64(153600) << qint64(30800);
    }
    void childMonths()
    {
        QFETCH(Values, values);
        CaseFixture fixture;
        enter(fixture, couple(2));
        enter(fixture, values);
        const CaseInputReader::Result read = CaseInputReader::read(ProjektIndex::activeIndex());
        QCOMPARE(read.input.children.size(), 1);
        QTEST(read.input.children.at(0).months(), "months");
        const TaxCalc::AssessmentResult& result = computation()->ergebnis();
        QCOMPARE(result.children.size(), 1);
        QTEST(qint64(result.children.at(0).allowance), "allowance");
        QTEST(qint64(result.children.at(0).childBenefit), "benefit");
        QTEST(qint64(result.educationAllowance), "education");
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

    // The developer's XML of a computation reads back unchanged, with its
    // partial computations; the report lists each value.
    void developerXmlReadsBackUnchanged()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        QString xml;
        QCOMPARE(computation()->writeDOMTree(xml, false, false), 1);
        QVERIFY(xml.contains(QStringLiteral("Teil[0].")));
        TSteuer read;
        QString report;
        QVERIFY2(read.importXMLData(0, xml, report), qPrintable(report));
        QVERIFY(report.split(QLatin1Char('\n')).contains(QStringLiteral("FestzusetzendeEinkommensteuer = 4873,00")));
        QVERIFY(read.MultiSteuerPtr[0]);
        QString again;
        QCOMPARE(read.writeDOMTree(again, false, false), 1);
        QCOMPARE(again, xml);
    }

    // The estimator's flat form of this year only; a document type, a
    // value that does not fit its variable, a sixth partial computation and
    // an unknown kind are refused with the reason.
    void developerXmlRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("reason");
        QTest::newRow("estimator") << 1 << QStringLiteral("<SteuerSchaetzer jahr=\"2017\"><Wert name=\"Einkommen\">1,00</Wert></SteuerSchaetzer>")
                                   << QString();
        QTest::newRow("estimator of 2016") << 1 << QStringLiteral("<SteuerSchaetzer jahr=\"2016\"/>") << QStringLiteral("Steuerjahr \"2016\" statt 2017");
        QTest::newRow("estimator as tree") << 0 << QStringLiteral("<SteuerSchaetzer jahr=\"2017\"/>") << QStringLiteral("kein Element");
        QTest::newRow("document type") << 1 << QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x\">]><SteuerSchaetzer jahr=\"2017\"/>")
                                       << QStringLiteral("Dokumenttyp");
        QTest::newRow("number as amount") << 0 << QStringLiteral("<Steuerberechnung><Wert name=\"Einkommen\">viel</Wert></Steuerberechnung>")
                                          << QStringLiteral("Einkommen = viel");
        QTest::newRow("sixth part") << 0 << QStringLiteral("<Steuerberechnung><Wert name=\"Teil[5].Einkommen\">1</Wert></Steuerberechnung>")
                                    << QStringLiteral("Teilberechnung 5");
        QTest::newRow("kind 2") << 2 << QStringLiteral("<Steuerberechnung/>") << QStringLiteral("XML-Art 2");
    }

    void developerXmlRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, xml);
        QFETCH(QString, reason);
        TSteuer read;
        QString report;
        QCOMPARE(read.importXMLData(kind, xml, report), reason.isEmpty());
        if (reason.isEmpty())
            QCOMPARE(report, QStringLiteral("Einkommen = 1,00"));
        else
            QVERIFY2(report.contains(reason), qPrintable(report));
    }

    // The DOM tree of the regression run: the same case compares equal, one
    // changed input is one error line per changed value, a missing
    // reference is a warning (made with createRefIfMissing), a damaged one
    // an error; the generated trees lie in "Generiert".
    void domTreeCompare()
    {
        QTemporaryDir dir;
        const QFileInfo caseFile(dir.filePath(QStringLiteral("anna.tolm2017")));
        CaseFixture fixture;
        enter(fixture, single(5));
        {
            KvoPlatformApi::LogCapture log;
            QCOMPARE(computation()->compareDOMTree(caseFile, true, false, false, false, false), -1);
            QCOMPARE(log.count(QStringLiteral("Referenz-Datei nicht vorhanden. (Datei:")), 2);
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Referenz/anna.tolm2017.compact.xml"))));
            QCOMPARE(computation()->compareDOMTree(caseFile, true, false, false, false, true), -1);
            QCOMPARE(log.count(QStringLiteral("automatisch erstellt")), 2);
            QVERIFY(!vn_isAnyError());
        }
        QFile::remove(dir.filePath(QStringLiteral("Referenz/anna.tolm2017.detail.xml")));
        QCOMPARE(computation()->writeDOMTree(caseFile, true, false, false, false, false), 1);
        const QString compact = dir.filePath(QStringLiteral("Referenz/anna.tolm2017.compact.xml"));
        QFile file(compact);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        QVERIFY(written.contains("<Wert name=\"FestzusetzendeEinkommensteuer\">4873,00</Wert>"));
        {
            KvoPlatformApi::LogCapture log;
            QCOMPARE(computation()->compareDOMTree(caseFile, true, false, true, false, false), 0);
            QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Generiert/anna.tolm2017.detail.xml"))));
        }
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), euro(4000));
        {
            // Compact: the credited wage tax, the refund of income tax and
            // the balance; "Tax" leaves only the balance.
            KvoPlatformApi::LogCapture log;
            QCOMPARE(computation()->compareDOMTree(caseFile, false, false, false, false, false), 3);
            QVERIFY(log.contains(QStringLiteral("Wert unterschiedlich: Anrechnung.Einkommensteuer Referenz='5000,00' "
                                                "Generiert='4000,00' (Datei: %1)").arg(QDir::toNativeSeparators(compact))));
            QCOMPARE(computation()->compareDOMTree(caseFile, false, true, false, false, false), 1);
            QCOMPARE(computation()->compareDOMTree(caseFile, false, true, false, true, false), 1);
            QCOMPARE(log.count(QStringLiteral("ERROR")), 4);
        }
        // Another order, CRLF and a byte-order mark read the same; bad
        // UTF-8 is an error line, never a crash.
        QByteArray reordered = written;
        reordered.replace("\n", "\r\n");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + reordered);
        file.close();
        {
            KvoPlatformApi::LogCapture log;
            QCOMPARE(computation()->compareDOMTree(caseFile, false, true, false, false, false), 1);
        }
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(written).replace("4873,00", "48\xFF" "73"));
        file.close();
        {
            KvoPlatformApi::LogCapture log;
            QCOMPARE(computation()->compareDOMTree(caseFile, false, false, false, false, true), -1);
            QVERIFY(log.contains(QStringLiteral("Referenz-Datei nicht lesbar")));
            QVERIFY(!log.contains(QStringLiteral("automatisch erstellt")));
        }
    }
};

FENU_TEST_MAIN(TaxObjectsTest)
#include "tst_taxobjects.moc"
