#include "taxcalc/law/lawparameters.h"

#include "taxcalc/namedmember.h"

namespace TaxCalc {

namespace {

constexpr Rate percent(qint64 p) { return Rate{p, 100}; }
constexpr Rate perMille(qint64 p) { return Rate{p, 1000}; }

// The figures both years share; the year tables below override what changed.
LawParameters commonLaw()
{
    LawParameters p;
    p.zone4Rate = {percent(42), "§ 32a Abs. 1 Satz 2 Nr. 4 EStG"};
    p.zone5Rate = {percent(45), "§ 32a Abs. 1 Satz 2 Nr. 5 EStG"};
    p.zone2Base = {euros(1400), "§ 32a Abs. 1 Satz 2 Nr. 2 EStG"};
    p.zone3Base = {euros(2397), "§ 32a Abs. 1 Satz 2 Nr. 3 EStG"};

    p.employeeLumpSum = {euros(1000), "§ 9a Satz 1 Nr. 1 Buchstabe a EStG"};
    p.civilPensionLumpSum = {euros(102), "§ 9a Satz 1 Nr. 1 Buchstabe b EStG"};
    p.otherIncomeLumpSum = {euros(102), "§ 9a Satz 1 Nr. 3 EStG"};
    p.commutingPerKm = {30, "§ 9 Abs. 1 Satz 3 Nr. 4 Satz 2 EStG"};
    p.commutingCap = {euros(4500), "§ 9 Abs. 1 Satz 3 Nr. 4 Satz 2 EStG"};
    p.servicesExemptionLimit = {euros(256), "§ 22 Nr. 3 Satz 2 EStG"};
    p.privateSalesExemptionLimit = {euros(600), "§ 23 Abs. 3 Satz 5 EStG"};
    p.agricultureAllowance = {euros(900), "§ 13 Abs. 3 Satz 1 EStG"};
    p.agricultureIncomeLimit = {euros(30700), "§ 13 Abs. 3 Satz 2 EStG"};
    p.singleParentRelief = {euros(1908), "§ 24b Abs. 2 Satz 1 EStG"};
    p.singleParentReliefFurtherChild = {euros(240), "§ 24b Abs. 2 Satz 2 EStG"};
    p.hardshipLimit = {euros(410), "§ 46 Abs. 3 EStG"};
    p.hardshipUpperLimit = {euros(820), "§ 46 Abs. 5 EStG, § 70 EStDV"};
    p.lossCarryForwardUnlimited = {euros(1000000), "§ 10d Abs. 2 Satz 1 EStG"};
    p.lossCarryForwardExcessShare = {percent(60), "§ 10d Abs. 2 Satz 1 EStG"};
    p.saverAllowance = {euros(801), "§ 20 Abs. 9 Satz 1 EStG (Satz 2: 1,602 for spouses assessed jointly)"};
    p.flatTaxRate = {percent(25), "§ 32d Abs. 1 Satz 1 EStG"};

    p.insuranceCapSelfPaid = {euros(2800), "§ 10 Abs. 4 Satz 1 EStG"};
    p.insuranceCapOthers = {euros(1900), "§ 10 Abs. 4 Satz 2 EStG"};
    p.sickPayReduction = {percent(4), "§ 10 Abs. 1 Nr. 3 Satz 1 Buchstabe a Satz 4 EStG"};
    p.oldLawBasicMaximum = {euros(1334), "§ 10 Abs. 3 Nr. 1 EStG 2004 (via § 10 Abs. 4a EStG)"};
    p.oldLawAdvanceReduction = {percent(16), "§ 10 Abs. 3 Nr. 2 Satz 2 EStG 2004 (via § 10 Abs. 4a EStG)"};
    p.oldLawHalfShare = {percent(50), "§ 10 Abs. 3 Nr. 4 EStG 2004 (via § 10 Abs. 4a EStG)"};
    p.childcareShare = {Rate{2, 3}, "§ 10 Abs. 1 Nr. 5 Satz 1 EStG"};
    p.childcareCapPerChild = {euros(4000), "§ 10 Abs. 1 Nr. 5 Satz 1 EStG"};
    p.schoolFeesShare = {percent(30), "§ 10 Abs. 1 Nr. 9 Satz 1 EStG"};
    p.schoolFeesCapPerChild = {euros(5000), "§ 10 Abs. 1 Nr. 9 Satz 3 EStG"};
    p.donationsShareOfIncome = {percent(20), "§ 10b Abs. 1 Satz 1 Nr. 1 EStG"};
    p.partyDonationsCap = {euros(1650), "§ 10b Abs. 2 Satz 1 EStG"};
    p.specialExpensesLumpSum = {euros(36), "§ 10c Satz 1 EStG"};
    p.ownTrainingCap = {euros(6000), "§ 10 Abs. 1 Nr. 7 Satz 1 EStG"};
    p.maintenanceCap = {euros(13805), "§ 10 Abs. 1a Nr. 1 Satz 1 EStG"};

    p.reasonableBurdenBand1End = {euros(15340), "§ 33 Abs. 3 Satz 1 EStG"};
    p.reasonableBurdenBand2End = {euros(51130), "§ 33 Abs. 3 Satz 1 EStG"};
    p.supportOwnIncomeAllowance = {euros(624), "§ 33a Abs. 1 Satz 5 EStG"};
    p.educationAllowance = {euros(924), "§ 33a Abs. 2 Satz 1 EStG"};
    p.nursingLumpSum = {euros(924), "§ 33b Abs. 6 Satz 1 EStG"};
    p.survivorsLumpSum = {euros(370), "§ 33b Abs. 4 Satz 1 EStG"};

    p.careEducationAllowance = {euros(1320), "§ 32 Abs. 6 Satz 1 EStG"};

    p.extraordinaryShare = {Rate{1, 5}, "§ 34 Abs. 1 Satz 2 EStG"};
    p.tradeTaxCreditFactor = {Rate{38, 10}, "§ 35 Abs. 1 Satz 1 Nr. 1 EStG"};
    p.partyDonationRate = {percent(50), "§ 34g Satz 2 EStG"};
    p.partyDonationReductionCap = {euros(825), "§ 34g Satz 2 EStG"};
    p.householdRate = {percent(20), "§ 35a Abs. 1 bis 3 EStG"};
    p.minijobCap = {euros(510), "§ 35a Abs. 1 EStG"};
    p.householdServicesCap = {euros(4000), "§ 35a Abs. 2 EStG"};
    p.craftsmenCap = {euros(1200), "§ 35a Abs. 3 EStG"};

    p.solidarityRate = {perMille(55), "§ 4 Satz 1 SolZG"};
    p.solidarityExemptionLimit = {euros(972), "§ 3 Abs. 3 Nr. 2 SolZG (doubled by Nr. 1 for § 32a Abs. 5, 6 EStG)"};
    p.solidarityTransitionRate = {percent(20), "§ 4 Satz 2 SolZG"};
    p.churchRateReduced = {percent(8), "Kirchensteuerbeschluesse in Baden-Wuerttemberg and Bayern"};
    p.churchRateStandard = {percent(9), "Kirchensteuerbeschluesse of the other states"};
    return p;
}

LawParameters law2017()
{
    LawParameters p = commonLaw();
    p.year = 2017;
    p.basicAllowance = {euros(8820), "§ 32a Abs. 1 Satz 2 Nr. 1 EStG 2017"};
    p.zone2End = {euros(13769), "§ 32a Abs. 1 Satz 2 Nr. 2 EStG 2017"};
    p.zone2Factor = {100727, "§ 32a Abs. 1 Satz 2 Nr. 2 EStG 2017"};
    p.zone3End = {euros(54057), "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2017"};
    p.zone3Factor = {22376, "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2017"};
    p.zone3Constant = {93957, "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2017"};
    p.zone4End = {euros(256303), "§ 32a Abs. 1 Satz 2 Nr. 4 EStG 2017"};
    p.zone4Deduction = {847544, "§ 32a Abs. 1 Satz 2 Nr. 4 EStG 2017"};
    p.zone5Deduction = {1616453, "§ 32a Abs. 1 Satz 2 Nr. 5 EStG 2017"};

    p.pensionCap = {euros(23362), "§ 10 Abs. 3 Satz 1 EStG (knappschaftliche RV 2017, rounded up)"};
    p.pensionShare = {percent(84), "§ 10 Abs. 3 Satz 4 und 6 EStG (2017)"};
    p.pensionInsuranceRate = {perMille(187), "§ 10 Abs. 3 Satz 3 EStG; Beitragssatzverordnung 2017"};
    p.pensionContributionCeiling = {euros(76200), "§ 10 Abs. 3 Satz 3 EStG; SV-Rechengroessenverordnung 2017"};
    p.oldLawAdvanceDeduction = {euros(900), "§ 10 Abs. 4a Satz 1 EStG (table, 2017)"};
    p.supportMaximum = {euros(8820), "§ 33a Abs. 1 Satz 1 EStG 2017"};
    p.childAllowance = {euros(2358), "§ 32 Abs. 6 Satz 1 EStG 2017"};
    p.childBenefitFirst = {euros(192), "§ 66 Abs. 1 EStG 2017"};
    p.childBenefitSecond = {euros(192), "§ 66 Abs. 1 EStG 2017"};
    p.childBenefitThird = {euros(198), "§ 66 Abs. 1 EStG 2017"};
    p.childBenefitFurther = {euros(223), "§ 66 Abs. 1 EStG 2017"};
    return p;
}

LawParameters law2018()
{
    LawParameters p = commonLaw();
    p.year = 2018;
    p.basicAllowance = {euros(9000), "§ 32a Abs. 1 Satz 2 Nr. 1 EStG 2018"};
    p.zone2End = {euros(13996), "§ 32a Abs. 1 Satz 2 Nr. 2 EStG 2018"};
    p.zone2Factor = {99780, "§ 32a Abs. 1 Satz 2 Nr. 2 EStG 2018"};
    p.zone3End = {euros(54949), "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2018"};
    p.zone3Factor = {22013, "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2018"};
    p.zone3Constant = {94849, "§ 32a Abs. 1 Satz 2 Nr. 3 EStG 2018"};
    p.zone4End = {euros(260532), "§ 32a Abs. 1 Satz 2 Nr. 4 EStG 2018"};
    p.zone4Deduction = {862175, "§ 32a Abs. 1 Satz 2 Nr. 4 EStG 2018"};
    p.zone5Deduction = {1643770, "§ 32a Abs. 1 Satz 2 Nr. 5 EStG 2018"};

    p.pensionCap = {euros(23712), "§ 10 Abs. 3 Satz 1 EStG (knappschaftliche RV 2018, rounded up)"};
    p.pensionShare = {percent(86), "§ 10 Abs. 3 Satz 4 und 6 EStG (2018)"};
    p.pensionInsuranceRate = {perMille(186), "§ 10 Abs. 3 Satz 3 EStG; Beitragssatzverordnung 2018"};
    p.pensionContributionCeiling = {euros(78000), "§ 10 Abs. 3 Satz 3 EStG; SV-Rechengroessenverordnung 2018"};
    p.oldLawAdvanceDeduction = {euros(600), "§ 10 Abs. 4a Satz 1 EStG (table, 2018)"};
    p.supportMaximum = {euros(9000), "§ 33a Abs. 1 Satz 1 EStG 2018"};
    p.childAllowance = {euros(2394), "§ 32 Abs. 6 Satz 1 EStG 2018"};
    p.childBenefitFirst = {euros(194), "§ 66 Abs. 1 EStG 2018"};
    p.childBenefitSecond = {euros(194), "§ 66 Abs. 1 EStG 2018"};
    p.childBenefitThird = {euros(200), "§ 66 Abs. 1 EStG 2018"};
    p.childBenefitFurther = {euros(225), "§ 66 Abs. 1 EStG 2018"};
    return p;
}

const NamedMember<LawParameters, LawAmount> kAmountFields[] = {
    {"basicAllowance", &LawParameters::basicAllowance},
    {"zone2End", &LawParameters::zone2End},
    {"zone2Factor", &LawParameters::zone2Factor},
    {"zone2Base", &LawParameters::zone2Base},
    {"zone3End", &LawParameters::zone3End},
    {"zone3Factor", &LawParameters::zone3Factor},
    {"zone3Base", &LawParameters::zone3Base},
    {"zone3Constant", &LawParameters::zone3Constant},
    {"zone4End", &LawParameters::zone4End},
    {"zone4Deduction", &LawParameters::zone4Deduction},
    {"zone5Deduction", &LawParameters::zone5Deduction},
    {"employeeLumpSum", &LawParameters::employeeLumpSum},
    {"civilPensionLumpSum", &LawParameters::civilPensionLumpSum},
    {"otherIncomeLumpSum", &LawParameters::otherIncomeLumpSum},
    {"commutingPerKm", &LawParameters::commutingPerKm},
    {"commutingCap", &LawParameters::commutingCap},
    {"servicesExemptionLimit", &LawParameters::servicesExemptionLimit},
    {"privateSalesExemptionLimit", &LawParameters::privateSalesExemptionLimit},
    {"agricultureAllowance", &LawParameters::agricultureAllowance},
    {"agricultureIncomeLimit", &LawParameters::agricultureIncomeLimit},
    {"singleParentRelief", &LawParameters::singleParentRelief},
    {"singleParentReliefFurtherChild", &LawParameters::singleParentReliefFurtherChild},
    {"hardshipLimit", &LawParameters::hardshipLimit},
    {"hardshipUpperLimit", &LawParameters::hardshipUpperLimit},
    {"lossCarryForwardUnlimited", &LawParameters::lossCarryForwardUnlimited},
    {"saverAllowance", &LawParameters::saverAllowance},
    {"ownTrainingCap", &LawParameters::ownTrainingCap},
    {"maintenanceCap", &LawParameters::maintenanceCap},
    {"pensionCap", &LawParameters::pensionCap},
    {"pensionContributionCeiling", &LawParameters::pensionContributionCeiling},
    {"insuranceCapSelfPaid", &LawParameters::insuranceCapSelfPaid},
    {"insuranceCapOthers", &LawParameters::insuranceCapOthers},
    {"oldLawBasicMaximum", &LawParameters::oldLawBasicMaximum},
    {"oldLawAdvanceDeduction", &LawParameters::oldLawAdvanceDeduction},
    {"childcareCapPerChild", &LawParameters::childcareCapPerChild},
    {"schoolFeesCapPerChild", &LawParameters::schoolFeesCapPerChild},
    {"partyDonationsCap", &LawParameters::partyDonationsCap},
    {"specialExpensesLumpSum", &LawParameters::specialExpensesLumpSum},
    {"reasonableBurdenBand1End", &LawParameters::reasonableBurdenBand1End},
    {"reasonableBurdenBand2End", &LawParameters::reasonableBurdenBand2End},
    {"supportMaximum", &LawParameters::supportMaximum},
    {"supportOwnIncomeAllowance", &LawParameters::supportOwnIncomeAllowance},
    {"educationAllowance", &LawParameters::educationAllowance},
    {"nursingLumpSum", &LawParameters::nursingLumpSum},
    {"survivorsLumpSum", &LawParameters::survivorsLumpSum},
    {"childAllowance", &LawParameters::childAllowance},
    {"careEducationAllowance", &LawParameters::careEducationAllowance},
    {"childBenefitFirst", &LawParameters::childBenefitFirst},
    {"childBenefitSecond", &LawParameters::childBenefitSecond},
    {"childBenefitThird", &LawParameters::childBenefitThird},
    {"childBenefitFurther", &LawParameters::childBenefitFurther},
    {"partyDonationReductionCap", &LawParameters::partyDonationReductionCap},
    {"minijobCap", &LawParameters::minijobCap},
    {"householdServicesCap", &LawParameters::householdServicesCap},
    {"craftsmenCap", &LawParameters::craftsmenCap},
    {"solidarityExemptionLimit", &LawParameters::solidarityExemptionLimit},
};

const NamedMember<LawParameters, LawRate> kRateFields[] = {
    {"zone4Rate", &LawParameters::zone4Rate},
    {"zone5Rate", &LawParameters::zone5Rate},
    {"lossCarryForwardExcessShare", &LawParameters::lossCarryForwardExcessShare},
    {"flatTaxRate", &LawParameters::flatTaxRate},
    {"extraordinaryShare", &LawParameters::extraordinaryShare},
    {"tradeTaxCreditFactor", &LawParameters::tradeTaxCreditFactor},
    {"pensionShare", &LawParameters::pensionShare},
    {"pensionInsuranceRate", &LawParameters::pensionInsuranceRate},
    {"sickPayReduction", &LawParameters::sickPayReduction},
    {"oldLawAdvanceReduction", &LawParameters::oldLawAdvanceReduction},
    {"oldLawHalfShare", &LawParameters::oldLawHalfShare},
    {"childcareShare", &LawParameters::childcareShare},
    {"schoolFeesShare", &LawParameters::schoolFeesShare},
    {"donationsShareOfIncome", &LawParameters::donationsShareOfIncome},
    {"partyDonationRate", &LawParameters::partyDonationRate},
    {"householdRate", &LawParameters::householdRate},
    {"solidarityRate", &LawParameters::solidarityRate},
    {"solidarityTransitionRate", &LawParameters::solidarityTransitionRate},
    {"churchRateReduced", &LawParameters::churchRateReduced},
    {"churchRateStandard", &LawParameters::churchRateStandard},
};

int cohortIndex(int year)
{
    return qBound(2005, year, 2040) - 2005;
}

} // namespace

const LawParameters* lawFor(int year)
{
    static const LawParameters y2017 = law2017();
    static const LawParameters y2018 = law2018();
    switch (year) {
    case 2017: return &y2017;
    case 2018: return &y2018;
    default: return nullptr;
    }
}

QVector<LawParameterRow> parameterRows(const LawParameters& law)
{
    QVector<LawParameterRow> rows;
    for (const auto& f : kAmountFields) {
        const LawAmount& a = law.*(f.member);
        rows.append({f.name, formatCents(a.value), a.source});
    }
    for (const auto& f : kRateFields) {
        const LawRate& r = law.*(f.member);
        rows.append({f.name, QStringLiteral("%1/%2").arg(r.value.num).arg(r.value.den), r.source});
    }
    return rows;
}

// § 19 Abs. 2 Satz 3 EStG: per-mille share, maximum and supplement in euros,
// start years 2005 to 2040.
CohortRow civilPensionAllowanceRow(int startYear)
{
    static const int table[36][3] = {
        {400, 3000, 900}, {384, 2880, 864}, {368, 2760, 828}, {352, 2640, 792}, {336, 2520, 756},
        {320, 2400, 720}, {304, 2280, 684}, {288, 2160, 648}, {272, 2040, 612}, {256, 1920, 576},
        {240, 1800, 540}, {224, 1680, 504}, {208, 1560, 468}, {192, 1440, 432}, {176, 1320, 396},
        {160, 1200, 360}, {152, 1140, 342}, {144, 1080, 324}, {136, 1020, 306}, {128, 960, 288},
        {120, 900, 270},  {112, 840, 252},  {104, 780, 234},  {96, 720, 216},   {88, 660, 198},
        {80, 600, 180},   {72, 540, 162},   {64, 480, 144},   {56, 420, 126},   {48, 360, 108},
        {40, 300, 90},    {32, 240, 72},    {24, 180, 54},    {16, 120, 36},    {8, 60, 18},
        {0, 0, 0}};
    const int* row = table[cohortIndex(startYear)];
    return CohortRow{perMille(row[0]), euros(row[1]), euros(row[2])};
}

// § 22 Nr. 1 Satz 3 Buchstabe a Doppelbuchstabe aa EStG: percent by the
// first year of the pension, 2005 to 2040.
Rate statutoryPensionTaxableShare(int startYear)
{
    static const int table[36] = {50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72,
                                  74, 76, 78, 80, 81, 82, 83, 84, 85, 86, 87, 88,
                                  89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100};
    return percent(table[cohortIndex(startYear)]);
}

// § 24a Satz 5 EStG: per-mille share and maximum in euros by the calendar
// year after the 64th birthday, 2005 to 2040.
CohortRow ageReliefRow(int firstYear)
{
    static const int table[36][2] = {
        {400, 1900}, {384, 1824}, {368, 1748}, {352, 1672}, {336, 1596}, {320, 1520},
        {304, 1444}, {288, 1368}, {272, 1292}, {256, 1216}, {240, 1140}, {224, 1064},
        {208, 988},  {192, 912},  {176, 836},  {160, 760},  {152, 722},  {144, 684},
        {136, 646},  {128, 608},  {120, 570},  {112, 532},  {104, 494},  {96, 456},
        {88, 418},   {80, 380},   {72, 342},   {64, 304},   {56, 266},   {48, 228},
        {40, 190},   {32, 152},   {24, 114},   {16, 76},    {8, 38},     {0, 0}};
    const int* row = table[cohortIndex(firstYear)];
    return CohortRow{perMille(row[0]), euros(row[1]), 0};
}

// § 33 Abs. 3 Satz 1 EStG.
ReasonableBurdenRates reasonableBurdenRates(int children, bool splittingTariff)
{
    if (children >= 3)
        return {{1, 1, 2}};
    if (children >= 1)
        return {{2, 3, 4}};
    if (splittingTariff)
        return {{4, 5, 6}};
    return {{5, 6, 7}};
}

Cents reasonableBurden(const LawParameters& law, Cents totalIncome, int children, bool splittingTariff)
{
    const ReasonableBurdenRates rates = reasonableBurdenRates(children, splittingTariff);
    const Cents total = qMax<Cents>(0, totalIncome);
    const Cents ends[2] = {law.reasonableBurdenBand1End.value, law.reasonableBurdenBand2End.value};
    const Cents bands[3] = {qMin(total, ends[0]), qBound<Cents>(0, total - ends[0], ends[1] - ends[0]),
                            qMax<Cents>(0, total - ends[1])};
    Cents burden = 0;
    for (int b = 0; b < 3; ++b)
        burden += mulDiv(bands[b], rates.percent[b], 100, Rounding::Floor);
    return burden;
}

// § 33b Abs. 3 EStG.
Cents disabilityLumpSum(int degree, bool blindOrHelpless)
{
    if (blindOrHelpless)
        return euros(3700);
    if (degree < 25)
        return 0;
    static const struct { int upTo; int amount; } table[] = {
        {30, 310}, {40, 430}, {50, 570}, {60, 720}, {70, 890}, {80, 1060}, {90, 1230}};
    for (const auto& row : table)
        if (degree <= row.upTo)
            return euros(row.amount);
    return euros(1420);
}

} // namespace TaxCalc
