#pragma once

#include "core/data/eurotype.h"
#include "taxcalc/business/tradetaxreturn.h"

class DatenBase;

// The records of the VAT return, the VAT advance return and the trade-tax
// return as the tax meter and the forms read them (resources/forms/
// 45_betrieb.forms). Their computed fields are derived values: every stored
// form (DatenBase::UpdateAll) recomputes them from the record
// (platform/taxcalc: § 12, 15, 16, 18 UStG; §§ 7 to 11, 16, 19, 20 GewStG)
// and writes them without marking the case as changed.

// The VAT return: record class "Ust_" at "Ust_[M]".
class Ust_
{
public:
    static const char* const kPath;
    static const char* const kClass;
    // The turnover table: rows 19 % and 7 %, columns basis and tax, a sum row.
    static const char* const kUmsatzTabelle;

    // The record in the case, or null when the case holds none (or one of
    // another class): a "dynamic downcast" of the record at kPath.
    static DatenBase* record(DatenBase* caseRoot);
    // The balance of the return: positive when a payment is due.
    static EuroType getSaldo(const DatenBase& record);
    // Recomputes the derived fields of the record.
    static void update(DatenBase* record);
};

// The VAT advance return of a month or a quarter: record class "Va0001_"
// at "Va_[M]\Va0001_". It computes as the VAT return does (the same rates
// and rules): the tax on the turnovers of each rate (Kz 81, 86), their sum,
// less the input tax (Kz 66) the remaining advance payment, Kz 83
// (§ 18 Abs. 1 UStG; negative: a surplus).
class Va0001_
{
public:
    static const char* const kPath;
    static const char* const kClass;

    static DatenBase* record(DatenBase* caseRoot);
    static void update(DatenBase* record);
};

// The trade-tax return: record class "Gst_" at "Gst_[M]".
class Gst_
{
public:
    static const char* const kPath;
    static const char* const kClass;

    static DatenBase* record(DatenBase* caseRoot);
    // The result amounts: 1 the trade tax, 2 the prepayments, 3 the
    // difference of both without its sign (so that a wording says which
    // way it goes). Null while the return has no tax (no valid multiplier).
    static EuroType getErgebnis(const DatenBase& record, int number);
    // The return computed from the record.
    static TaxCalc::TradeTaxResult result(const DatenBase& record);
    static void update(DatenBase* record);
};
