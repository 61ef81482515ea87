#include "taxobjects/businessreturns.h"

#include "core/data/datentyp.h"
#include "core/data/tabliste.h"
#include "core/model/datenbase.h"
#include "taxcalc/business/vatreturn.h"

#include <cmath>

const char* const Ust_::kPath = "Ust_[M]";
const char* const Ust_::kClass = "Ust_";
const char* const Ust_::kUmsatzTabelle = "ust_Umsaetze";
const char* const Va0001_::kPath = "Va_[M]\\Va0001_";
const char* const Va0001_::kClass = "Va0001_";
const char* const Gst_::kPath = "Gst_[M]";
const char* const Gst_::kClass = "Gst_";

namespace {

TaxCalc::Cents cents(const DatenBase& record, const char* field)
{
    return EuroType(record.getValue(QLatin1String(field)).toDouble()).cents();
}

qint64 wholeEuros(const DatenBase& record, const char* field)
{
    return qint64(std::floor(record.getValue(QLatin1String(field)).toDouble()));
}

DatenTyp amount(TaxCalc::Cents value)
{
    return DatenTyp::amount(double(value) / 100.0);
}

DatenBase* recordOfClass(DatenBase* caseRoot, const char* path, const char* recordClass)
{
    return caseRoot ? caseRoot->GetDB(QLatin1String(path), recordClass, false, true, false, false) : nullptr;
}

// Recomputes the returns' fields with every stored form.
const bool s_followsTheCase = [] {
    DatenBase::addUpdateFunction([](DatenBase* root) {
        if (DatenBase* vat = Ust_::record(root))
            Ust_::update(vat);
        if (DatenBase* advance = Va0001_::record(root))
            Va0001_::update(advance);
        if (DatenBase* tradeTax = Gst_::record(root))
            Gst_::update(tradeTax);
    });
    return true;
}();

} // namespace

DatenBase* Ust_::record(DatenBase* caseRoot)
{
    Q_UNUSED(s_followsTheCase)
    return recordOfClass(caseRoot, kPath, kClass);
}

EuroType Ust_::getSaldo(const DatenBase& record)
{
    return EuroType(record.getValue(QStringLiteral("ust_Saldo")).toDouble());
}

void Ust_::update(DatenBase* record)
{
    TaxCalc::VatInput input;
    input.turnoverStandardEuros = wholeEuros(*record, "ust_Umsatz19");
    input.turnoverReducedEuros = wholeEuros(*record, "ust_Umsatz7");
    input.inputTax = cents(*record, "ust_Vorsteuer");
    input.advancePayments = cents(*record, "ust_Vorauszahlungen");
    const TaxCalc::VatResult result = TaxCalc::computeVat(input);
    TabListeSum turnovers;
    turnovers.appendZeile(Zeile({amount(TaxCalc::euros(input.turnoverStandardEuros)), amount(result.taxStandard)}));
    turnovers.appendZeile(Zeile({amount(TaxCalc::euros(input.turnoverReducedEuros)), amount(result.taxReduced)}));
    record->setDerivedValue(QLatin1String(kUmsatzTabelle), DatenTyp::table(turnovers));
    record->setDerivedValue(QStringLiteral("ust_Steuer19"), amount(result.taxStandard));
    record->setDerivedValue(QStringLiteral("ust_Steuer7"), amount(result.taxReduced));
    record->setDerivedValue(QStringLiteral("ust_Umsatzsteuer"), amount(result.outputTax));
    record->setDerivedValue(QStringLiteral("ust_Verbleibend"), amount(result.remaining));
    record->setDerivedValue(QStringLiteral("ust_Saldo"), amount(result.balance));
}

DatenBase* Va0001_::record(DatenBase* caseRoot)
{
    Q_UNUSED(s_followsTheCase)
    return recordOfClass(caseRoot, kPath, kClass);
}

void Va0001_::update(DatenBase* record)
{
    TaxCalc::VatInput input;
    input.turnoverStandardEuros = wholeEuros(*record, "va_Kz81");
    input.turnoverReducedEuros = wholeEuros(*record, "va_Kz86");
    input.inputTax = cents(*record, "va_Kz66");
    const TaxCalc::VatResult result = TaxCalc::computeVat(input);
    record->setDerivedValue(QStringLiteral("va_Steuer81"), amount(result.taxStandard));
    record->setDerivedValue(QStringLiteral("va_Steuer86"), amount(result.taxReduced));
    record->setDerivedValue(QStringLiteral("va_Umsatzsteuer"), amount(result.outputTax));
    record->setDerivedValue(QStringLiteral("va_Kz83"), amount(result.remaining));
}

DatenBase* Gst_::record(DatenBase* caseRoot)
{
    Q_UNUSED(s_followsTheCase)
    return recordOfClass(caseRoot, kPath, kClass);
}

EuroType Gst_::getErgebnis(const DatenBase& record, int number)
{
    static const char* const fields[] = {"gst_Gewerbesteuer", "gst_Vorauszahlungen", "gst_Unterschied"};
    if (number < 1 || number > 3)
        return EuroType::null;
    const DatenTyp value = record.getValue(QLatin1String(fields[number - 1]));
    return value.isEmptyValue() ? EuroType::null : EuroType(value.toDouble());
}

TaxCalc::TradeTaxResult Gst_::result(const DatenBase& record)
{
    TaxCalc::TradeTaxInput input;
    input.profit = cents(record, "gst_Gewinn");
    input.additions = cents(record, "gst_Hinzurechnungen");
    input.reductions = cents(record, "gst_Kuerzungen");
    input.multiplierPercent = record.getValue(QStringLiteral("gst_Hebesatz")).toInt();
    input.prepayments = cents(record, "gst_Vorauszahlungen");
    return TaxCalc::computeTradeTax(input);
}

void Gst_::update(DatenBase* record)
{
    const TaxCalc::TradeTaxResult result = Gst_::result(*record);
    record->setDerivedValue(QStringLiteral("gst_Gewerbeertrag"), amount(result.earnings));
    record->setDerivedValue(QStringLiteral("gst_Freibetrag"), amount(result.allowance));
    record->setDerivedValue(QStringLiteral("gst_GewerbeertragNachFreibetrag"), amount(result.taxableEarnings));
    record->setDerivedValue(QStringLiteral("gst_Steuermessbetrag"), amount(result.baseAmount));
    // Without a valid multiplier there is no tax: the fields stay empty.
    const DatenTyp none = DatenTyp::ofType(DatenTyp::Amount);
    record->setDerivedValue(QStringLiteral("gst_Gewerbesteuer"), result.multiplierValid ? amount(result.tax) : none);
    record->setDerivedValue(QStringLiteral("gst_Unterschied"),
                            result.multiplierValid ? amount(result.difference < 0 ? -result.difference : result.difference) : none);
}
