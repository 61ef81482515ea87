#include "taxobjects/caseinputreader.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/data/eurotype.h"
#include "core/model/datenbase.h"
#include "core/model/recordschema.h"
#include "interview/bundesland.h"
#include "interview/personenlist.h"
#include "taxcalc/law/countrygroups.h"
#include "taxobjects/businessreturns.h"

#include <QScopeGuard>

namespace {

using TaxCalc::Cents;

// The data paths one read went through, when asked for.
QSet<QString>* s_pathsRead = nullptr;

// Values of one record of the case. The record and the schema of its
// fields are found once; a value is then the one stored in the record or,
// where none is, its field's start value, as DatenBase::getValue reads it.
class Record
{
public:
    Record(const DatenBase* root, const QString& path) : Record(root, path, vnPath(path)) {}

    DatenTyp value(const char* name) const
    {
        const QString field = QLatin1String(name);
        if (s_pathsRead)
            s_pathsRead->insert(m_path + QLatin1Char('\\') + field);
        if (const DatenTyp* stored = m_record ? m_record->storedValue(field) : nullptr)
            return *stored;
        if (!m_schema)
            return DatenTyp();
        // The reader's names are plain names: the segment is the name alone.
        DatenPathSegment segment;
        segment.name = field;
        const FieldSchema* schema = m_schema->field(segment);
        return schema ? schema->startValue : DatenTyp();
    }
    Cents amount(const char* name) const
    {
        const DatenTyp v = value(name);
        return v.isArithmetisch() ? EuroType(v.toDouble()).cents() : 0;
    }
    int number(const char* name) const { return numberOr(name, 0); }
    // The number, or `empty` while the field holds none.
    int numberOr(const char* name, int empty) const
    {
        const DatenTyp v = value(name);
        return v.isArithmetisch() && !v.isEmptyValue() ? v.toInt() : empty;
    }
    bool flag(const char* name) const { return number(name) != 0; }
    QDate date(const char* name) const { return value(name).toDate(); }

private:
    // The path is parsed once for the record and its schema.
    Record(const DatenBase* root, const QString& path, const vnPath& parsed)
        : m_path(path), m_record(const_cast<DatenBase*>(root)->GetDB(parsed)), m_schema(RecordSchemas::find(parsed))
    {
    }

    QString m_path;
    const DatenBase* m_record;
    const RecordSchema* m_schema;
};

QString personPath(const char* pattern, int person)
{
    return QString::fromLatin1(pattern).replace(QLatin1String("{P}"), person == 1 ? QStringLiteral("F") : QStringLiteral("M"));
}

// § 22 Nr. 1 Satz 3 Buchstabe a Doppelbuchstabe bb Satz 4 EStG: the share of
// income of a private life annuity by the age at its start (percent).
int yieldSharePercent(int age)
{
    static const int table[][2] = {{1, 59},  {3, 58},  {5, 57},  {8, 56},  {10, 55}, {12, 54}, {14, 53}, {16, 52},
                                   {18, 51}, {20, 50}, {22, 49}, {24, 48}, {26, 47}, {27, 46}, {29, 45}, {31, 44},
                                   {32, 43}, {34, 42}, {35, 41}, {37, 40}, {38, 39}, {40, 38}, {41, 37}, {42, 36},
                                   {44, 35}, {45, 34}, {47, 33}, {48, 32}, {49, 31}, {50, 30}, {52, 29}, {53, 28},
                                   {54, 27}, {56, 26}, {57, 25}, {58, 24}, {59, 23}, {61, 22}, {62, 21}, {63, 20},
                                   {64, 19}, {66, 18}, {67, 17}, {68, 16}, {70, 15}, {71, 14}, {73, 13}, {74, 12},
                                   {75, 11}, {77, 10}, {79, 9},  {80, 8},  {82, 7},  {84, 6},  {87, 5},  {91, 4},
                                   {93, 3},  {96, 2}};
    for (const auto& row : table) {
        if (age <= row[0])
            return row[1];
    }
    return 1;
}

int ageAt(const QDate& birth, const QDate& day)
{
    if (!birth.isValid() || !day.isValid())
        return 0;
    int age = day.year() - birth.year();
    if (day < birth.addYears(age))
        --age;
    return age;
}

void readPerson(const DatenBase* root, int p, const Person* data, TaxCalc::PersonInput& in, int year)
{
    in.present = data != nullptr;
    if (!data)
        return;
    in.birthDate = data->getGebdat();
    in.churchMember = data->getReligion() != 0;
    in.levyingChurch = data->getReligion() == 1 || data->getReligion() == 2;

    const Record wage(root, personPath("N_[{P}]\\N0001_", p));
    const Cents pensions = wage.amount("n1_Versorgungsbezuege");
    in.grossWage = qMax<Cents>(0, wage.amount("n1_Bruttoarbeitslohn") - pensions);
    in.civilPension = pensions;
    in.civilPensionBase = wage.amount("n1_VersorgungBemessungsgrundlage");
    in.civilPensionStartYear = wage.number("n1_VersorgungBeginnJahr");
    in.civilPensionMonths = wage.numberOr("n1_VersorgungMonate", 12);
    in.extraordinaryWage = wage.amount("n1_ErmaessigtBesteuert");
    in.withheldWageTax = wage.amount("n1_Lohnsteuer") + wage.amount("n1_LohnsteuerErmaessigt");
    in.withheldSolidarity = wage.amount("n1_Solidaritaetszuschlag") + wage.amount("n1_SolidaritaetszuschlagErmaessigt");
    in.withheldChurchTax = wage.amount("n1_KirchensteuerAN") + wage.amount("n1_KirchensteuerEhegatte")
                           + wage.amount("n1_KirchensteuerErmaessigt");
    in.pensionContribEmployee = wage.amount("n1_RVBeitragAN");
    in.pensionContribEmployer = wage.amount("n1_RVBeitragAG");
    in.healthInsurance = wage.amount("n1_KVBeitragAN");
    in.careInsurance = wage.amount("n1_PVBeitragAN");
    in.unemploymentInsurance = wage.amount("n1_AVBeitragAN");

    const Record replacement(root, personPath("Lea_[{P}]\\Lea0001_", p));
    in.progressionIncome = wage.amount("n1_Kurzarbeitergeld") + replacement.amount("lea1_Arbeitslosengeld")
                           + replacement.amount("lea1_Krankengeld") + replacement.amount("lea1_Elterngeld")
                           + replacement.amount("lea1_Sonstige");
    in.progressionForeignIncome = replacement.amount("lea1_AuslaendischeEinkuenfte");

    const Record expenses(root, personPath("N_[{P}]\\N0002_", p));
    in.commute.kilometres = expenses.number("n2_Entfernungskm");
    in.commute.days = expenses.number("n2_Arbeitstage");
    in.commute.byOwnOrProvidedCar = expenses.flag("n2_MitEigenemPkw");
    Cents other = 0;
    for (const char* name : {"n2_Arbeitsmittel", "n2_Fortbildung", "n2_Reisekosten", "n2_DoppelteHaushaltsfuehrung",
                             "n2_Umzugskosten", "n2_Kontofuehrung", "n2_Gewerkschaft", "n2_Bewerbung", "n2_Arbeitszimmer",
                             "n2_Sonstige"})
        other += expenses.amount(name);
    // Tax-free and flat-taxed employer payments for the way to work lower the
    // commuting allowance (§ 3 Nr. 37, § 40 Abs. 2 Satz 3 EStG), refunds the
    // expenses; the computation never lets the sum fall below zero.
    other -= expenses.amount("n2_ErstattungArbeitgeber") + wage.amount("n1_SteuerfreieFahrtkosten")
             + wage.amount("n1_PauschalversteuerteFahrtkosten");
    in.otherWorkExpenses = other;
    in.civilPensionExpenses = expenses.amount("n2_WerbungskostenVersorgung");

    const Record agriculture(root, personPath("L_[{P}]\\L0001_", p));
    const Record business(root, personPath("G_[{P}]\\G0001_", p));
    const Record selfEmployed(root, personPath("S_[{P}]\\S0001_", p));
    in.agricultureProfit = agriculture.amount("l1_Gewinn");
    in.businessProfit = business.amount("g1_Gewinn");
    in.selfEmployedProfit = selfEmployed.amount("s1_Gewinn");
    in.extraordinaryProfit = agriculture.amount("l1_AusserordentlicheEinkuenfte")
                             + business.amount("g1_AusserordentlicheEinkuenfte")
                             + selfEmployed.amount("s1_AusserordentlicheEinkuenfte");
    in.tradeTaxBaseAmount = business.amount("g1_Gewerbesteuermessbetrag");
    in.tradeTaxPaid = business.amount("g1_GewerbesteuerGezahlt");

    const Record capital(root, personPath("Kap_[{P}]\\Kap0001_", p));
    in.capitalIncomeWithheld = capital.amount("kap1_Kapitalertraege");
    in.capitalAllowanceUsed = capital.amount("kap1_SparerpauschbetragGenutzt");
    in.capitalTaxWithheld = capital.amount("kap1_Kapitalertragsteuer");
    in.capitalSolidarityWithheld = capital.amount("kap1_Solidaritaetszuschlag");
    in.capitalChurchTaxWithheld = capital.amount("kap1_Kirchensteuer");
    in.capitalIncomeNotWithheld = capital.amount("kap1_ErtraegeOhneAbzug");
    in.capitalForeignTax = capital.amount("kap1_AuslaendischeSteuer");
    in.capitalWithholdingReview = capital.flag("kap1_Ueberpruefung");
    in.capitalFavourableTest = capital.flag("kap1_Guenstigerpruefung");

    const QString rentalList = personPath("V_[{P}]\\V0000_", p);
    const DatenBase* objects = const_cast<DatenBase*>(root)->GetDB(rentalList);
    const int objectCount = objects ? objects->listEntryCount(QStringLiteral("V0001_")) : 0;
    for (int n = 1; n <= objectCount; ++n) {
        const Record object(root, QStringLiteral("%1\\V0001_{%2}").arg(rentalList).arg(n));
        TaxCalc::RentalObject rental;
        rental.receipts = object.amount("v1_Mieteinnahmen") + object.amount("v1_Umlagen");
        rental.expenses = object.amount("v1_AfA") + object.amount("v1_Schuldzinsen") + object.amount("v1_Erhaltungsaufwand")
                          + object.amount("v1_Grundsteuer") + object.amount("v1_SonstigeWerbungskosten");
        if (rental.receipts != 0 || rental.expenses != 0)
            in.rentalObjects.append(rental);
    }

    const Record pension(root, personPath("Re_[{P}]\\Re0001_", p));
    const Cents pensionAmount = pension.amount("re1_Rentenbetrag");
    const QDate pensionStart = pension.date("re1_Rentenbeginn");
    if (pension.number("re1_Rentenart") == 3) {
        const int share = yieldSharePercent(ageAt(in.birthDate, pensionStart));
        in.otherPensionsTaxable += TaxCalc::mulDiv(pensionAmount, share, 100, TaxCalc::Rounding::Floor);
    } else {
        in.statutoryPension = pensionAmount;
        in.statutoryPensionStartYear = pensionStart.isValid() ? pensionStart.year() : year;
        in.statutoryPensionAdjustment = pension.amount("re1_Rentenanpassungsbetrag");
        // Kind 1 the statutory insurance; 2 Basisrente, 4 professional scheme.
        in.pensionHealthSubsidy = pension.number("re1_Rentenart") == 1;
    }
    in.pensionIncomeExpenses = pension.amount("re1_Werbungskosten");
    // Pensioners have no sick pay: no 4 % cut (§ 10 Abs. 1 Nr. 3 Buchstabe a Satz 4 EStG).
    in.healthInsuranceNoSickPay = pension.amount("re1_KVBeitrag");
    in.careInsurance += pension.amount("re1_PVBeitrag");

    const Record other22(root, personPath("So_[{P}]\\So0001_", p));
    in.privateSalesGain = other22.amount("so1_Veraeusserungsgewinne");
    in.servicesIncome = other22.amount("so1_Leistungen");
    in.maintenanceReceived = other22.amount("so1_Unterhaltsleistungen") + other22.amount("so1_Versorgungsleistungen");

    const Record insurance(root, personPath("Vor_[{P}]\\Vor0001_", p));
    in.civilServant = insurance.flag("vor1_OhneEigeneBeitraege");
    in.civilServantWage = insurance.amount("vor1_ArbeitslohnOhneRV");
    const Cents voluntary = insurance.amount("vor1_KVGesetzlich");
    if (insurance.flag("vor1_KVGesetzlichKrankengeld"))
        in.healthInsurance += voluntary;
    else
        in.healthInsuranceNoSickPay += voluntary;
    in.careInsurance += insurance.amount("vor1_PVGesetzlich");
    in.privateHealthBasic = qMax<Cents>(0, insurance.amount("vor1_KVBasisPrivat") - wage.amount("n1_ZuschussKVAG"));
    in.ruerupContrib = insurance.amount("vor1_Ruerup");
    in.unemploymentInsurance += insurance.amount("vor1_Arbeitslosenversicherung");
    in.otherInsurance = insurance.amount("vor1_KVWahlleistungen") + insurance.amount("vor1_Berufsunfaehigkeit")
                        + insurance.amount("vor1_Unfall") + insurance.amount("vor1_Haftpflicht")
                        + insurance.amount("vor1_Lebensversicherung");
    in.healthRefunds = insurance.amount("vor1_Erstattungen");
    in.coveredWithoutOwnContributions = insurance.flag("vor1_BeitragsfreiVersichert");

    const Record disability(root, PersonPaths::behinderung(p));
    const Cents actualCosts = disability.amount("aa2_TatsaechlicheKosten");
    in.disabilityDegree = actualCosts > 0 ? 0 : disability.number("aa2_GradBehinderung");
    in.blindOrHelpless = disability.flag("aa2_MerkzeichenBl") || disability.flag("aa2_MerkzeichenTBl")
                         || disability.flag("aa2_MerkzeichenH");
    in.survivorsLumpSum = disability.flag("aa2_Hinterbliebener");
}

// The fields the person list reads for the computation: personal data,
// family status and the assessment chosen.
QSet<QString> personListPaths()
{
    QSet<QString> paths;
    for (const char* name : {"aa1_Geburtsdatum", "aa1_Religion", "_aa1_Bundesland", "aa1_Familienstand",
                             "aa1_VerheiratetSeit", "aa1_dauerndGetrenntSeit", "aa1_dauerndGetrenntVorher",
                             "_aa1_EhefrauWiederVerheiratet", "aa1_hatWohnsitzImAusland",
                             "aa1_IstZusammenveranlagungMoeglich", "aa1_beideEintragen", "aa1_Veranlagungsart"})
        paths.insert(PersonPaths::stpfl + QLatin1Char('\\') + QLatin1String(name));
    for (const char* name : {"aa6_Geburtsdatum", "aa6_Religion"})
        paths.insert(PersonPaths::ehegatte + QLatin1Char('\\') + QLatin1String(name));
    return paths;
}

// The months of the tax year up to the one in which a person born on
// `birth` completes `years` years (§ 32 Abs. 4 EStG: at the beginning of a
// month counted it has not completed them).
quint16 monthsBefore(const QDate& birth, int years, int year)
{
    const QDate limit = TaxCalc::ageCompletedOn(birth, years);
    if (limit.year() < year)
        return 0;
    return TaxCalc::ChildInput::monthRange(1, limit.year() == year ? limit.month() : 12);
}

// The months of the tax year in which the child counts (§ 32 Abs. 3, 4
// EStG): from the month of birth those before it completes 18 years, and
// the months the form gives for each reason of Abs. 4 Satz 1: seeking work
// before 21 (Nr. 1), in training or between two trainings of at most four
// months before 25 (Nr. 2 a, b); every month for a child disabled before
// 25 that cannot keep itself (Nr. 3). A reason without months counts for
// the whole year. The months of § 33a Abs. 2 are those in training from
// the month it completes 18.
void setChildMonths(TaxCalc::ChildInput& c, const Record& child, const QDate& birth, bool disabled, int year)
{
    using TaxCalc::ChildInput;
    const auto reason = [&child](const char* flag, const char* from, const char* to) -> quint16 {
        const quint16 months = ChildInput::monthRange(child.numberOr(from, 1), child.numberOr(to, 12));
        return child.flag(flag) ? months : 0;
    };
    const quint16 training = reason("ki1_InAusbildung", "ki1_AusbildungVon", "ki1_AusbildungBis");
    quint16 between = reason("ki1_Uebergangszeit", "ki1_UebergangszeitVon", "ki1_UebergangszeitBis");
    if (ChildInput::monthCount(between) > 4)
        between = 0;
    const quint16 seeking = reason("ki1_Arbeitsuchend", "ki1_ArbeitsuchendVon", "ki1_ArbeitsuchendBis");
    if (!birth.isValid()) {
        c.monthMask = ChildInput::kWholeYear;
        c.educationMonths = ChildInput::monthCount(training);
        return;
    }
    const quint16 born = birth.year() > year ? 0 : ChildInput::monthRange(birth.year() == year ? birth.month() : 1, 12);
    const quint16 minor = monthsBefore(birth, 18, year);
    c.monthMask = disabled ? born
                           : born & (minor | ((training | between) & monthsBefore(birth, 25, year))
                                     | (seeking & monthsBefore(birth, 21, year)));
    const QDate adult = TaxCalc::ageCompletedOn(birth, 18);
    const quint16 adultMonths = adult.year() > year ? 0 : ChildInput::monthRange(adult.year() == year ? adult.month() : 1, 12);
    c.educationMonths = ChildInput::monthCount(training & c.monthMask & adultMonths);
}

// § 10 Abs. 1 Nr. 5 EStG: childcare of a child that has not completed 14
// years at the beginning of the year (the form asks for the costs up to
// that day), or of one disabled before 25 that cannot keep itself.
bool childcareCounts(const QDate& birth, bool disabled, int year)
{
    return disabled || !birth.isValid() || TaxCalc::ageCompletedOn(birth, 14) >= QDate(year, 1, 1);
}

} // namespace

namespace CaseInputReader {

TaxCalc::FederalState federalState(int code)
{
    using S = TaxCalc::FederalState;
    switch (toBundeslandType(code)) {
    case SCHLESWIGHOLSTEIN: return S::SchleswigHolstein;
    case HAMBURG: return S::Hamburg;
    case NIEDERSACHSEN: return S::Niedersachsen;
    case BREMEN: return S::Bremen;
    case NORDRHEINWESTFALEN: return S::NordrheinWestfalen;
    case HESSEN: return S::Hessen;
    case RHEINLANDPFALZ: return S::RheinlandPfalz;
    case BADENWUERTTEMBERG: return S::BadenWuerttemberg;
    case BAYERN: return S::Bayern;
    case SAARLAND: return S::Saarland;
    case BERLIN: return S::Berlin;
    case BRANDENBURG: return S::Brandenburg;
    case MECKLENBURGVORPOMMERN: return S::MecklenburgVorpommern;
    case SACHSEN: return S::Sachsen;
    case SACHSENANHALT: return S::SachsenAnhalt;
    case THUERINGEN: return S::Thueringen;
    default: return S::Unknown;
    }
}

Result read(ProjektIndex slot, QSet<QString>* pathsRead)
{
    s_pathsRead = pathsRead;
    const auto done = qScopeGuard([] { s_pathsRead = nullptr; });
    if (pathsRead)
        *pathsRead += personListPaths();
    Result read;
    TaxCalc::CaseInput& in = read.input;
    const Steuer* root = GetSteuerPtr(slot);
    if (!root)
        return read;
    const int year = root->taxYear();
    in.year = year;
    PersonenList* persons = PN(slot, 0);
    const Person* taxpayer = persons->getPerson(0);
    const Person* spouse = persons->getPerson(1);
    in.married = persons->DarfDatenDesEhegattenEintragen();
    read.filedKind = persons->getVeranlagungsart();
    in.state = federalState(taxpayer ? taxpayer->getBundesland() : KEINBUNDESLAND);
    const Record stpfl(root, PersonPaths::stpfl);
    const QDate widowed = stpfl.date("aa1_VerwitwetSeit");
    in.spouseDiedPreviousYear = (persons->getFamilienstand() == FS_VERWITWET || persons->getFamilienstand() == FS_LPS_VERWITWET)
                                && widowed.isValid() && widowed.year() == year - 1;
    readPerson(root, 0, taxpayer, in.persons[0], year);
    readPerson(root, 1, spouse, in.persons[1], year);
    for (int p = 0; p < 2; ++p) {
        const Record wage(root, personPath("N_[{P}]\\N0001_", p));
        read.taxClass[p] = wage.number("n1_Steuerklasse");
        read.privateHealthSubsidy[p] = in.persons[p].privateHealthBasic > 0 ? wage.amount("n1_ZuschussKVAG") : 0;
    }
    read.applicationMonth = qBound(1, Record(root, QStringLiteral("Lste_[M]\\Lste0001_")).numberOr("lste1_Antragsmonat", 1), 11);

    const Record special(root, QStringLiteral("Sa_[M]\\Sa0001_"));
    const Record prepaid(root, QStringLiteral("Vz_[M]\\Vz0001_"));
    TaxCalc::PersonInput& first = in.persons[0];
    first.prepaidIncomeTax = prepaid.amount("vz1_Einkommensteuer");
    first.prepaidSolidarity = prepaid.amount("vz1_Solidaritaetszuschlag");
    first.prepaidChurchTax = prepaid.amount("vz1_Kirchensteuer") + prepaid.amount("vz1_KirchensteuerEhegatte");
    // The church tax paid includes what was withheld and prepaid; the
    // computation adds those itself.
    const Cents counted = first.withheldChurchTax + in.persons[1].withheldChurchTax + first.prepaidChurchTax;
    first.churchTaxPaidOther = qMax<Cents>(0, special.amount("sa1_KirchensteuerGezahlt") - counted);
    first.churchTaxRefunded = special.amount("sa1_KirchensteuerErstattet");
    first.donations = special.amount("sa1_SpendenGemeinnuetzig");
    first.partyDonations = special.amount("sa1_SpendenParteien");
    first.voterAssociationDonations = special.amount("sa1_SpendenWaehlervereinigungen");
    // The household's record: what one person pays counts as the taxpayer's.
    first.maintenancePaid = special.amount("sa1_Unterhaltsleistungen");
    first.maintenanceRecipientInsurance = special.amount("sa1_UnterhaltKVPV");
    first.pensionPaymentsMade = special.amount("sa1_Versorgungsleistungen");
    first.ownTrainingCosts = special.amount("sa1_Berufsausbildung");
    first.lossCarryForward = special.amount("sa1_Verlustvortrag");
    in.churchTaxCapRequested = special.flag("sa1_KappungBeantragt");
    if (in.isCouple()) {
        in.persons[1].ownTrainingCosts = special.amount("sa1_BerufsausbildungEhegatte");
        in.persons[1].lossCarryForward = special.amount("sa1_VerlustvortragEhegatte");
    }

    const Record burdens(root, QStringLiteral("Agb_[M]\\Agb0001_"));
    Cents costs = 0;
    for (const char* name : {"agb1_Krankheitskosten", "agb1_Pflegekosten", "agb1_Kurkosten", "agb1_Bestattungskosten", "agb1_SonstigeKosten"})
        costs += burdens.amount(name);
    for (int p = 0; p < 2; ++p) {
        const Record disability(root, PersonPaths::behinderung(p));
        costs += disability.amount("aa2_TatsaechlicheKosten") + disability.amount("aa2_Privatfahrten");
    }
    in.burdensWithOwnShare = qMax<Cents>(0, costs - burdens.amount("agb1_Erstattungen"));
    first.nursingCases = burdens.number("agb1_PflegePersonen");
    first.nursingSharedWith = burdens.number("agb1_PflegeWeiterePflegende");
    if (in.isCouple()) {
        in.persons[1].nursingCases = burdens.number("agb1_PflegePersonenEhegatte");
        in.persons[1].nursingSharedWith = first.nursingSharedWith;
    }

    // § 35: the base amount and the tax of the trade-tax return the case
    // holds, before the figures entered with the profit.
    if (const DatenBase* tradeTax = Gst_::record(const_cast<Steuer*>(root))) {
        const TaxCalc::TradeTaxResult result = Gst_::result(*tradeTax);
        if (result.multiplierValid) {
            first.tradeTaxBaseAmount = result.baseAmount;
            first.tradeTaxPaid = result.tax;
        }
    }

    const QString supportList = QStringLiteral("Agb_[M]\\Agb0002_");
    const DatenBase* supported = const_cast<Steuer*>(root)->GetDB(supportList);
    const int supportedCount = supported ? supported->listEntryCount(QStringLiteral("Agb0003_")) : 0;
    for (int n = 1; n <= supportedCount; ++n) {
        const Record support(root, QStringLiteral("%1\\Agb0003_{%2}").arg(supportList).arg(n));
        TaxCalc::SupportedPersonInput person;
        person.costs = support.amount("agb3_Unterhaltsaufwendungen");
        if (person.costs <= 0)
            continue;
        person.basicInsurance = qMin(support.amount("agb3_BasisKVPV"), person.costs);
        person.ownIncome = support.amount("agb3_EinkuenfteUnterstuetzter");
        person.months = support.numberOr("agb3_Monate", 12);
        // A state the table does not hold takes the group chosen, else the least.
        const QString country = support.value("agb3_Wohnsitzstaat").toQString();
        person.countryGroup = TaxCalc::countryGroup(country);
        if (person.countryGroup == 0)
            person.countryGroup = support.numberOr("agb3_Laendergruppe", 4);
        in.supported.append(person);
    }

    const Record household(root, QStringLiteral("Hh_[M]\\Hh0001_"));
    in.minijobCosts = household.amount("hh1_Minijobs");
    in.householdServiceCosts = household.amount("hh1_Dienstleistungen") + household.amount("hh1_Pflegeleistungen");
    in.craftsmenCosts = household.amount("hh1_Handwerkerleistungen");

    int singleParentMonths = 0;
    const DatenBase* children = const_cast<Steuer*>(root)->GetDB(PersonPaths::kinder);
    const int childCount = children ? children->listEntryCount(PersonPaths::kindEintrag) : 0;
    for (int n = 1; n <= childCount; ++n) {
        const QString path = QStringLiteral("%1\\%2{%3}").arg(PersonPaths::kinder, PersonPaths::kindEintrag).arg(n);
        const Record child(root, path);
        TaxCalc::ChildInput c;
        const bool disabledBefore25 = child.flag("ki1_BehinderungVor25");
        const QDate birth = child.date("ki1_Geburtsdatum");
        c.birth = birth;
        setChildMonths(c, child, birth, disabledBefore25, year);
        if (c.monthMask == 0)
            continue;
        if (in.isCouple() && child.number("ki1_VerhaeltnisEhegatte") == 0)
            c.parent = TaxCalc::ChildParent::Taxpayer;
        c.inHousehold = child.flag("ki1_KindHaushaltzuhoerig") && child.flag("ki1_WohnungGemeldet");
        c.childcareCosts = child.amount("ki1_Kinderbetreuungskosten");
        c.childcareAllowed = childcareCounts(birth, disabledBefore25, year);
        c.schoolFees = child.flag("ki1_hatSchulgeld") ? child.amount("ki1_Schulgeld") : 0;
        c.awayForEducation = child.flag("ki1_InAusbildung") && child.flag("ki1_AuswaertigUntergebracht");
        if (!in.isCouple()) {
            c.fullAllowance = child.flag("ki1_AndererElternteilVerstorben");
            c.childAllowanceTransferred = child.flag("ki1_UebertragungKinderfreibetrag");
            c.careAllowanceTransferred = child.flag("ki1_UebertragungBEA");
        }
        const Record disability(root, path + QStringLiteral("\\Ki0002_"));
        c.disabilityDegree = disability.number("aa2_GradBehinderung");
        c.blindOrHelpless = disability.flag("aa2_MerkzeichenBl") || disability.flag("aa2_MerkzeichenTBl")
                            || disability.flag("aa2_MerkzeichenH");
        c.survivorsLumpSum = disability.flag("aa2_Hinterbliebener");
        first.privateHealthBasic += child.amount("ki1_KrankenversicherungBasis");
        // § 24b Abs. 4: the months the user gives at a child where the
        // relief is claimed; the household's other children count as long.
        const bool claimed = !in.isCouple() && child.flag("ki1_istAlleinerziehender") && c.inHousehold;
        c.singleParentMonths = claimed ? child.numberOr("ki1_EntlastungsbetragBeruecksichtigungsmonate", 12) : -1;
        if (claimed) {
            first.singleParent = true;
            singleParentMonths = qMax(singleParentMonths, c.singleParentMonths);
        }
        in.children.append(c);
        read.childEntries.append(n);
    }
    for (TaxCalc::ChildInput& child : in.children)
        if (child.singleParentMonths < 0)
            child.singleParentMonths = singleParentMonths;
    return read;
}

} // namespace CaseInputReader
