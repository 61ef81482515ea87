#pragma once

#include "taxcalc/law/federalstate.h"
#include "taxcalc/law/lawparameters.h"

// § 32a EStG (basic and splitting tariff), § 32b (special rate), the
// solidarity surcharge and the church tax rate. Taxable income and tax are
// whole euros, as the law states them; surcharges are cents.

namespace TaxCalc {

enum class TariffKind {
    Basic,     // § 32a Abs. 1
    Splitting  // § 32a Abs. 5, also Abs. 6 (the year after a spouse's death)
};

// § 32a Abs. 1: tax on a taxable income in whole euros (0 for <= 0).
qint64 basicTariff(const LawParameters& law, qint64 taxableEuros);
// Abs. 1 or Abs. 5: twice the tax on half (rounded down) for splitting.
qint64 tariffTax(const LawParameters& law, qint64 taxableEuros, TariffKind kind);

// § 32b Abs. 2: the special rate in millionths (a percentage with four
// decimals, the further decimals dropped) of taxable income plus progression
// income; 0 when that sum is not positive.
qint64 specialRateMillionths(const LawParameters& law, qint64 taxableEuros, qint64 progressionEuros, TariffKind kind);
// Tax on taxable income under § 32b when progression income is not zero,
// else the plain tariff.
qint64 tariffTaxWithProgression(const LawParameters& law, qint64 taxableEuros, qint64 progressionEuros,
                                TariffKind kind);

// SolZG §§ 3, 4: on an income tax (cents); exemption limit doubled for the
// splitting tariff; fractions of a cent dropped.
Cents solidaritySurcharge(const LawParameters& law, Cents incomeTax, TariffKind kind);

Rate churchTaxRate(const LawParameters& law, FederalState state);
// Church tax on a base (cents) at the state's rate, fractions of a cent dropped.
Cents churchTax(const LawParameters& law, Cents base, FederalState state);

} // namespace TaxCalc
