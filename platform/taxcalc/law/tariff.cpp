#include "taxcalc/law/tariff.h"

namespace TaxCalc {

namespace {

constexpr qint64 k1e8 = 100000000LL;
constexpr qint64 k1e10 = 10000000000LL;

} // namespace

qint64 basicTariff(const LawParameters& law, qint64 x)
{
    const qint64 allowance = law.basicAllowance.value / 100;
    if (x <= allowance)
        return 0;
    if (x <= law.zone2End.value / 100) {
        // (factor * y + base) * y with y = (x - allowance) / 10000, exact.
        const qint64 d = x - allowance;
        return floorDivide((law.zone2Factor.value * d + law.zone2Base.value * 10000) * d, k1e10);
    }
    if (x <= law.zone3End.value / 100) {
        const qint64 z = x - law.zone2End.value / 100;
        return floorDivide((law.zone3Factor.value * z + law.zone3Base.value * 10000) * z
                            + law.zone3Constant.value * k1e8,
                        k1e10);
    }
    const bool zone4 = x <= law.zone4End.value / 100;
    const Rate rate = zone4 ? law.zone4Rate.value : law.zone5Rate.value;
    const Cents deduction = zone4 ? law.zone4Deduction.value : law.zone5Deduction.value;
    return floorEuros(mulDiv(euros(x), rate.num, rate.den, Rounding::Floor) - deduction);
}

qint64 tariffTax(const LawParameters& law, qint64 taxableEuros, TariffKind kind)
{
    if (kind == TariffKind::Splitting)
        return 2 * basicTariff(law, floorDivide(taxableEuros, 2));
    return basicTariff(law, taxableEuros);
}

qint64 specialRateMillionths(const LawParameters& law, qint64 taxableEuros, qint64 progressionEuros, TariffKind kind)
{
    const qint64 base = taxableEuros + progressionEuros;
    if (base <= 0)
        return 0;
    return mulDiv(tariffTax(law, base, kind), 1000000, base, Rounding::Floor);
}

qint64 tariffTaxWithProgression(const LawParameters& law, qint64 taxableEuros, qint64 progressionEuros,
                                TariffKind kind)
{
    if (progressionEuros == 0 || taxableEuros <= 0)
        return tariffTax(law, taxableEuros, kind);
    const qint64 rate = specialRateMillionths(law, taxableEuros, progressionEuros, kind);
    return mulDiv(taxableEuros, rate, 1000000, Rounding::Floor);
}

Cents solidaritySurcharge(const LawParameters& law, Cents incomeTax, TariffKind kind)
{
    const Cents limit = law.solidarityExemptionLimit.value * (kind == TariffKind::Splitting ? 2 : 1);
    if (incomeTax <= limit)
        return 0;
    const Cents full = applyRate(incomeTax, law.solidarityRate.value, Rounding::Floor);
    const Cents transition = applyRate(incomeTax - limit, law.solidarityTransitionRate.value, Rounding::Floor);
    return qMin(full, transition);
}

Rate churchTaxRate(const LawParameters& law, FederalState state)
{
    const bool reduced = state == FederalState::BadenWuerttemberg || state == FederalState::Bayern;
    return reduced ? law.churchRateReduced.value : law.churchRateStandard.value;
}

Cents churchTax(const LawParameters& law, Cents base, FederalState state)
{
    if (base <= 0)
        return 0;
    return applyRate(base, churchTaxRate(law, state), Rounding::Floor);
}

} // namespace TaxCalc
