#include "taxcalc/wagetax/vnlohnberechnung.h"

#include "taxcalc/law/tariff.h"

#include "base/log/vnlog.h"

using namespace TaxCalc;

namespace {

// The average additional health contribution rate the Federal Ministry of
// Health published for the year (§ 242a SGB V), in hundredths of a percent.
int averageAdditionalHealthRate(int year)
{
    return year == 2018 ? 100 : 110;
}

} // namespace

vnLohnberechnung::vnLohnberechnung()
{
    m_input.KVZHundredths = averageAdditionalHealthRate(m_input.year);
}

void vnLohnberechnung::setJahr(int jahr)
{
    m_input.year = jahr;
    if (!m_kvzSet)
        m_input.KVZHundredths = averageAdditionalHealthRate(jahr);
}

void vnLohnberechnung::setBrutto(double euros)
{
    bool ok = false;
    m_input.RE4 = centsFromDouble(euros, &ok);
    if (!ok)
        vn_logWarning(QStringLiteral("Lohnsteuerberechnung: Bruttolohn ist keine Zahl, es gilt 0."));
}

void vnLohnberechnung::setBrutto(const QString& euros)
{
    bool ok = false;
    m_input.RE4 = parseAmount(euros, &ok);
    if (!ok)
        vn_logWarning(QStringLiteral("Lohnsteuerberechnung: Bruttolohn \"%1\" ist nicht lesbar, es gilt 0.").arg(euros));
}

void vnLohnberechnung::setKVTyp(int typ)
{
    m_input.PKV = typ == 1 ? 0 : (typ == 2 ? 2 : 1);
}

void vnLohnberechnung::setRVTyp(int typ)
{
    m_input.KRV = typ == 1 ? 0 : (typ == 2 ? 1 : 2);
}

void vnLohnberechnung::setBundesland(FederalState state)
{
    m_state = state;
    m_input.PVS = state == FederalState::Sachsen ? 1 : 0;
}

void vnLohnberechnung::setKVZusatzbeitrag(int hundredthsOfPercent)
{
    m_input.KVZHundredths = qMax(0, hundredthsOfPercent);
    m_kvzSet = true;
}

void vnLohnberechnung::setVersorgungsbezug(Cents centsPerPeriod, Cents monthlyBase, int startYear, int months)
{
    m_input.VBEZ = qMax<Cents>(0, centsPerPeriod);
    m_input.VBEZM = qMax<Cents>(0, monthlyBase);
    m_input.VJAHR = startYear;
    m_input.ZMVB = qBound(0, months, 12);
}

bool vnLohnberechnung::rechnung()
{
    m_result = WageTaxResult();
    m_input.ALTER1 = m_input.AJAHR != 0 && m_input.AJAHR <= m_input.year ? 1 : 0;
    m_churchTax = 0;
    if (m_input.STKL < 1 || m_input.STKL > 6) {
        vn_logWarning(QStringLiteral("Lohnsteuerberechnung: Steuerklasse %1 gibt es nicht, Lohnsteuer 0.").arg(m_input.STKL));
        return false;
    }
    m_result = computeWageTax(m_input);
    if (!m_result.valid) {
        vn_logWarning(QStringLiteral("Lohnsteuerberechnung: kein Programmablaufplan fuer das Jahr %1 und den Zeitraum %2.")
                          .arg(m_input.year)
                          .arg(m_input.LZZ));
        return false;
    }
    if (const LawParameters* law = lawFor(m_input.year))
        m_churchTax = churchTax(*law, m_result.BK, m_state);
    return true;
}
