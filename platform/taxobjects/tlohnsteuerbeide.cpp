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

// Without a class entered the person has no wage-tax deduction.
MonthlyTaxes monthly(const TaxCalc::CaseInput& in, int person, int taxClass, Cents gross, Cents allowance)
{
    if (taxClass == 0)
        return MonthlyTaxes();
    vnLohnberechnung wage;
    wage.setBruttoCents(gross);
    wage.setSteuerklasse(taxClass);
    wage.setJahr(in.year);
    wage.setLohnzahlungszeitraum(2);
    wage.setPVKinderErzogen(!in.children.isEmpty());
    wage.setKVTyp(1);
    wage.setRVTyp(1);
    wage.setBundesland(in.state);
    wage.setKirchensteuerpflichtig(in.persons[person].churchMember);
    wage.setFreibetrag(allowance);
    if (!wage.rechnung())
        return MonthlyTaxes();
    return {wage.lohnsteuerCents(), wage.soliCents(), wage.kirchensteuerCents()};
}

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

void TLohnsteuerBeide::berechnen(const CaseInputReader::Result& read, const TSteuer& computation)
{
    const TaxCalc::CaseInput& in = read.input;
    const TaxCalc::AssessmentResult& r = computation.ergebnis();
    const TaxCalc::LawParameters* law = TaxCalc::lawFor(in.year);
    if (!r.valid || !law)
        return;
    const bool couple = in.isCouple();
    const Cents lumpSum = law->specialExpensesLumpSum.value * (couple ? 2 : 1);
    const Cents special = qMax<Cents>(0, r.churchTaxPaid + r.childcareDeductible + r.schoolFeesDeductible
                                             + r.donationsDeductible + r.partyDonationsDeductible - lumpSum);
    const Cents burdens = r.burdensDeductible + r.supportDeductible + r.educationAllowance;
    const Cents household = 4 * (r.reductionMinijobs + r.reductionHouseholdServices + r.reductionCraftsmen);
    Cents expenses = r.churchTaxPaid + r.childcareDeductible + r.schoolFeesDeductible + r.donationsDeductible
                     + r.partyDonationsDeductible + r.burdensWithOwnShare + r.supportDeductible + r.educationAllowance;
    for (int i = 0; i < r.personCount; ++i) {
        const TaxCalc::PersonResult& person = r.persons[i];
        if (person.workExpenses > person.employeeLumpSum)
            expenses += person.workExpenses;
    }
    const bool overLimit = expenses > kApplicationLimit;
    set(-1, "wage:limitExpenses", expenses);
    set(-1, "wage:limitExceeded", overLimit ? 1 : 0);
    const auto share = [couple](Cents amount) { return couple ? TaxCalc::mulDiv(amount, 1, 2, TaxCalc::Rounding::Ceil) : amount; };
    for (int i = 0; i < r.personCount; ++i) {
        const int p = r.personIndex[i];
        const TaxCalc::PersonResult& person = r.persons[i];
        const TaxCalc::PersonInput& input = in.persons[p];
        const int taxClass = read.taxClass[p];
        const Cents lumpSums = TaxCalc::disabilityLumpSum(input.disabilityDegree, input.blindOrHelpless)
                               + (input.survivorsLumpSum ? law->survivorsLumpSum.value : 0);
        const Cents workExpenses = overLimit ? qMax<Cents>(0, person.workExpenses - person.employeeLumpSum) : 0;
        const Cents specialAndBurdens = overLimit ? share(special + burdens) : 0;
        const Cents householdShare = share(household);
        const Cents allowance = lumpSums + workExpenses + specialAndBurdens + householdShare;
        set(p, "wage:allowanceWorkExpenses", workExpenses);
        set(p, "wage:allowanceSpecial", specialAndBurdens);
        set(p, "wage:allowanceLumpSums", lumpSums);
        set(p, "wage:allowanceHousehold", householdShare);
        const Cents month = TaxCalc::mulDiv(allowance, 1, 12, TaxCalc::Rounding::Ceil);
        const Cents gross = TaxCalc::mulDiv(input.grossWage + input.civilPension, 1, 12, TaxCalc::Rounding::Floor);
        const MonthlyTaxes without = monthly(in, p, taxClass, gross, 0);
        const MonthlyTaxes with = monthly(in, p, taxClass, gross, month);
        set(p, "wage:class", taxClass);
        set(p, "wage:gross", gross);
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
    computed->berechnen(CaseInputReader::read(m_slot), *computation);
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
