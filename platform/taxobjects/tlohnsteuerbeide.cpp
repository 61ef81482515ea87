#include "taxobjects/tlohnsteuerbeide.h"

#include "core/case/steuer.h"
#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/law/lawparameters.h"
#include "taxcalc/wagetax/vnlohnberechnung.h"
#include "taxobjects/caseinputreader.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <array>

namespace {

using TaxCalc::Cents;

// § 39a Abs. 2 Satz 4 EStG.
constexpr Cents kApplicationLimit = 60000;

struct MonthlyTaxes
{
    Cents wageTax = 0;
    Cents solidarity = 0;
    Cents churchTax = 0;
};

// The child allowances of the wage-tax deduction (§ 38b Abs. 2 EStG) in
// tenths: one for a child of both spouses, a half for the child of one
// parent, one where that parent has the allowances alone.
int childAllowanceTenths(const TaxCalc::CaseInput& in, int person)
{
    int tenths = 0;
    for (const TaxCalc::ChildInput& child : in.children) {
        if (!in.isCouple())
            tenths += child.fullAllowance || child.childAllowanceTransferred ? 10 : 5;
        else if (child.parent == TaxCalc::ChildParent::Both)
            tenths += 10;
        else if ((child.parent == TaxCalc::ChildParent::Taxpayer) == (person == 0))
            tenths += 5;
    }
    return tenths;
}

// One person's monthly payroll as the case has it: the wage with the civil
// pension and its allowance, the age relief, the child allowances, and the
// insurance (private where the person pays private premiums and no
// statutory ones; no statutory pension insurance for a civil servant or
// without a wage beside the pension).
class Payroll
{
public:
    Payroll(const CaseInputReader::Result& read, const TaxCalc::CaseInput& in, int person)
    {
        const TaxCalc::PersonInput& p = in.persons[person];
        m_taxClass = read.taxClass[person];
        const Cents pension = p.civilPensionMonths > 0 ? TaxCalc::mulDiv(p.civilPension, 1, p.civilPensionMonths, TaxCalc::Rounding::Floor) : 0;
        m_gross = TaxCalc::mulDiv(p.grossWage, 1, 12, TaxCalc::Rounding::Floor) + pension;
        m_wage.setBruttoCents(m_gross);
        m_wage.setSteuerklasse(m_taxClass);
        m_wage.setJahr(in.year);
        m_wage.setLohnzahlungszeitraum(2);
        m_wage.setBundesland(in.state);
        m_wage.setKirchensteuerpflichtig(p.churchMember);
        m_wage.setKinderfreibetraege(childAllowanceTenths(in, person));
        m_wage.setPVKinderErzogen(!in.children.isEmpty());
        if (pension > 0) {
            const Cents base = p.civilPensionBase > 0 ? p.civilPensionBase : p.civilPension;
            m_wage.setVersorgungsbezug(pension, TaxCalc::mulDiv(base, 1, p.civilPensionMonths, TaxCalc::Rounding::Floor),
                                       p.civilPensionStartYear > 0 ? p.civilPensionStartYear : in.year, 12);
        }
        if (p.birthDate.isValid())
            m_wage.setAltersentlastungAb(TaxCalc::ageCompletedOn(p.birthDate, 64).year() + 1);
        const bool privatelyInsured = p.privateHealthBasic > 0 && p.healthInsurance == 0;
        const Cents subsidy = read.privateHealthSubsidy[person];
        m_wage.setKVTyp(!privatelyInsured ? 1 : (subsidy > 0 && !p.civilServant ? 2 : 3));
        if (privatelyInsured)
            m_wage.setPrivatePraemie(TaxCalc::mulDiv(p.privateHealthBasic + subsidy, 1, 12, TaxCalc::Rounding::Floor));
        m_wage.setRVTyp(p.grossWage > 0 && !p.civilServant ? 1 : 0);
    }

    int taxClass() const { return m_taxClass; }
    Cents gross() const { return m_gross; }

    // Without a class entered the person has no wage-tax deduction.
    MonthlyTaxes taxes(Cents allowance)
    {
        if (m_taxClass == 0)
            return MonthlyTaxes();
        m_wage.setFreibetrag(allowance);
        if (!m_wage.rechnung())
            return MonthlyTaxes();
        return {m_wage.lohnsteuerCents(), m_wage.soliCents(), m_wage.kirchensteuerCents()};
    }

private:
    vnLohnberechnung m_wage;
    int m_taxClass = 0;
    Cents m_gross = 0;
};

// § 39a Abs. 3 Satz 3 EStG: the spouses' joint amounts half on each when
// both have wage-tax characteristics, else on the one who has them.
struct JointShare
{
    bool couple = false;
    bool bothClasses = false;
    int earner = 0;

    Cents operator()(int person, Cents amount) const
    {
        if (!couple)
            return amount;
        if (!bothClasses)
            return person == earner ? amount : 0;
        const Cents first = TaxCalc::mulDiv(amount, 1, 2, TaxCalc::Rounding::Ceil);
        return person == 0 ? first : amount - first;
    }
};

} // namespace

TLohnsteuerBeide::TLohnsteuerBeide()
{
    for (const SteuerVariablenDef& def : SteuerVariablenKatalog::instance().rows()) {
        if (!def.isWage())
            continue;
        m_vars.add(SteuerVariable(def.name, def.typ));
        m_bySource.insert(def.source + QLatin1Char('#') + QString::number(def.person), def.name);
    }
}

void TLohnsteuerBeide::set(int person, const char* source, qint64 cents)
{
    SteuerVariable* variable = getVar(m_bySource.value(QLatin1String(source) + QLatin1Char('#') + QString::number(person)));
    if (!variable)
        return;
    if (variable->getTyp() == SteuerVariable::Zahl)
        variable->setZahl(cents);
    else
        variable->setEuro(EuroType::fromCents(cents));
}

int TLohnsteuerBeide::allowanceMonths(int applicationMonth)
{
    const int month = qBound(1, applicationMonth, 11);
    return month == 1 ? 12 : 12 - month;
}

void TLohnsteuerBeide::berechnen(const CaseInputReader::Result& read, const TSteuer& applied)
{
    const TaxCalc::CaseInput& in = applied.eingaben();
    const TaxCalc::AssessmentResult& r = applied.ergebnis();
    const TaxCalc::LawParameters* law = TaxCalc::lawFor(in.year);
    if (!r.valid || !law)
        return;
    const bool couple = in.isCouple();
    set(-1, "wage:year", in.year);

    // § 39a Abs. 1 Satz 1 Nr. 1: each person's work expenses over the
    // employee lump sum, and those on civil pensions over theirs.
    Cents workExpenses[2] = {0, 0};
    for (int i = 0; i < r.personCount; ++i) {
        const TaxCalc::PersonResult& person = r.persons[i];
        const Cents pensionLumpSum = person.civilPension > 0 ? law->civilPensionLumpSum.value : 0;
        workExpenses[r.personIndex[i]] = qMax<Cents>(0, person.workExpenses - person.employeeLumpSum)
                                         + qMax<Cents>(0, person.civilPensionExpenses - pensionLumpSum);
    }
    // Nr. 2: § 10 Abs. 1 Nr. 4, 5, 7, 9, Abs. 1a Nr. 1, 2 and § 10b over the
    // lump sum, doubled for spouses (Abs. 3 Satz 1); Nr. 3: §§ 33, 33a and
    // 33b Abs. 6; Nr. 4: § 33b Abs. 1 to 5; Nr. 5 Buchstabe c: four times § 35a.
    const Cents specialExpenses = r.churchTaxPaid + r.childcareDeductible + r.ownTrainingDeductible + r.schoolFeesDeductible
                                  + r.maintenanceDeductible + r.pensionPaymentsDeductible + r.donationsDeductible
                                  + r.partyDonationsDeductible;
    const Cents lumpSum = law->specialExpensesLumpSum.value * (couple ? 2 : 1);
    const Cents burdensOther = r.supportDeductible + r.educationAllowance + r.nursingLumpSums;
    const Cents specialAndBurdens = qMax<Cents>(0, specialExpenses - lumpSum) + r.burdensDeductible + burdensOther;
    const Cents lumpSums = r.disabilityLumpSums + r.survivorsLumpSums;
    const Cents household = 4 * (r.reductionMinijobs + r.reductionHouseholdServices + r.reductionCraftsmen);

    // Abs. 2 Satz 4, Abs. 3 Satz 2: the expenses of § 33 before the
    // reasonable own burden, the other burdens as deductible.
    const Cents expenses = workExpenses[0] + workExpenses[1] + specialExpenses + r.burdensWithOwnShare + burdensOther;
    const bool overLimit = expenses > kApplicationLimit;
    set(-1, "wage:limitExpenses", expenses);
    set(-1, "wage:limitExceeded", overLimit ? 1 : 0);

    const int months = allowanceMonths(read.applicationMonth);
    set(-1, "wage:applicationMonth", read.applicationMonth);
    set(-1, "wage:months", months);

    JointShare share;
    share.couple = couple;
    share.bothClasses = read.taxClass[0] != 0 && read.taxClass[1] != 0;
    share.earner = read.taxClass[0] == 0 && read.taxClass[1] != 0 ? 1 : 0;
    for (int p = 0; p < (couple ? 2 : 1); ++p) {
        const Cents ownExpenses = overLimit ? workExpenses[p] : 0;
        const Cents joint = overLimit ? share(p, specialAndBurdens) : 0;
        const Cents lumpSumsShare = share(p, lumpSums);
        const Cents householdShare = share(p, household);
        const Cents allowance = ownExpenses + joint + lumpSumsShare + householdShare;
        set(p, "wage:allowanceWorkExpenses", ownExpenses);
        set(p, "wage:allowanceSpecial", joint);
        set(p, "wage:allowanceLumpSums", lumpSumsShare);
        set(p, "wage:allowanceHousehold", householdShare);
        const Cents month = TaxCalc::mulDiv(allowance, 1, months, TaxCalc::Rounding::Ceil);
        Payroll payroll(read, in, p);
        const MonthlyTaxes without = payroll.taxes(0);
        const MonthlyTaxes with = payroll.taxes(month);
        set(p, "wage:class", payroll.taxClass());
        set(p, "wage:gross", payroll.gross());
        set(p, "wage:allowance", allowance);
        set(p, "wage:allowanceMonth", month);
        set(p, "wage:taxWithout", without.wageTax);
        set(p, "wage:taxWith", with.wageTax);
        set(p, "wage:solWithout", without.solidarity);
        set(p, "wage:solWith", with.solidarity);
        set(p, "wage:churchWithout", without.churchTax);
        set(p, "wage:churchWith", with.churchTax);
        set(p, "wage:saving", without.wageTax + without.solidarity + without.churchTax - with.wageTax - with.solidarity - with.churchTax);
    }
}

TLohnsteuerBeide* ZeigeLohnsteuer::LohnsteuerBerechnung()
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer) {
        m_result.reset();
        return nullptr;
    }
    if (m_result && m_case == steuer->treeId() && m_stamp == steuer->changeStamp())
        return m_result.get();
    const TSteuer* computation = m_slot.getSteuerberechnungPtr()->SteuerBerechnung(true);
    auto computed = std::make_unique<TLohnsteuerBeide>();
    if (const TSteuer* applied = computation ? computation->getNeujahrSteuer() : nullptr)
        computed->berechnen(CaseInputReader::read(m_slot), *applied);
    m_result = std::move(computed);
    m_case = steuer->treeId();
    m_stamp = steuer->changeStamp();
    return m_result.get();
}

ZeigeLohnsteuer* getLohnsteuerberechnungPtr(bool anew, ProjektIndex slot)
{
    static std::array<std::unique_ptr<ZeigeLohnsteuer>, ProjektIndex::kSlotCount> kept;
    if (!slot.isValid())
        return nullptr;
    std::unique_ptr<ZeigeLohnsteuer>& computation = kept[slot.slot()];
    if (anew || !computation)
        computation = std::make_unique<ZeigeLohnsteuer>(slot);
    return computation.get();
}
