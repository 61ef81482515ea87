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

qint64 tariffTaxWithExtraordinary(const LawParameters& law, Cents taxable, Cents extraordinary, Cents progression,
                                  TariffKind kind)
{
    const auto tax = [&](Cents income) {
        return tariffTaxWithProgression(law, floorEuros(income), floorEuros(progression), kind);
    };
    if (extraordinary <= 0)
        return tax(taxable);
    const Rate share = law.extraordinaryShare.value;
    const qint64 times = share.den / share.num;
    const Cents rest = taxable - extraordinary;
    if (rest < 0)
        return taxable > 0 ? times * tax(applyRate(taxable, share, Rounding::Floor)) : 0;
    const qint64 onRest = tax(rest);
    return onRest + times * (tax(rest + applyRate(extraordinary, share, Rounding::Floor)) - onRest);
}

Cents solidaritySurcharge(const LawParameters& law, Cents incomeTax, TariffKind kind, Cents flatTax)
{
    const Rate rate = law.solidarityRate.value;
    const Rate transition = law.solidarityTransitionRate.value;
    const Cents flat = qMax<Cents>(0, flatTax);
    const Cents tariffPart = incomeTax - flat;
    const Cents limit = law.solidarityExemptionLimit.value * (kind == TariffKind::Splitting ? 2 : 1);
    if (tariffPart <= limit)
        return applyRate(flat, rate, Rounding::Floor);
    // 5.5 % of the whole base, at most 20 % of the tariff part beyond the
    // limit plus 5.5 % of the flat tax; both exact before the cent is cut.
    const Cents full = applyRate(incomeTax, rate, Rounding::Floor);
    const qint64 cappedScaled = (tariffPart - limit) * transition.num * rate.den + flat * rate.num * transition.den;
    const Cents capped = floorDivide(cappedScaled, transition.den * rate.den);
    return qMin(full, capped);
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
