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

// § 34 Abs. 1: the tax on a taxable income (cents) that holds extraordinary
// income: the tax on the rest plus five times the tax the fifth of the
// extraordinary income adds to it (Satz 2), or five times the tax on a fifth
// of the taxable income when the rest is negative (Satz 3); every tariff
// step with the § 32b special rate (Abs. 2 Satz 1 Nr. 2: the extraordinary
// income counts with its fifth there too). Whole euros.
qint64 tariffTaxWithExtraordinary(const LawParameters& law, Cents taxable, Cents extraordinary, Cents progression,
                                  TariffKind kind);

// SolZG §§ 3, 4: on an income tax (cents) that may hold a tax on capital
// income under § 32d Abs. 3 and 4 EStG: the exemption limit (doubled for the
// splitting tariff) and the 20 % transition look at the tax without it, that
// tax bears 5.5 % in any case (§ 3 Abs. 3 Satz 2, § 4 Satz 4); fractions of a
// cent dropped.
Cents solidaritySurcharge(const LawParameters& law, Cents incomeTax, TariffKind kind, Cents flatTax = 0);

Rate churchTaxRate(const LawParameters& law, FederalState state);
// Church tax on a base (cents) at the state's rate, fractions of a cent dropped.
Cents churchTax(const LawParameters& law, Cents base, FederalState state);

} // namespace TaxCalc
