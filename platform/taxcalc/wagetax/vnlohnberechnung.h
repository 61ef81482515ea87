#pragma once

#include "taxcalc/law/federalstate.h"
#include "taxcalc/wagetax/wagetaxflowplan.h"

#include <QString>

// The wage tax of one pay period for the interview scripts and the wage-tax
// allowance computation: set the wage and the circumstances, call rechnung(),
// read wage tax, solidarity surcharge and church tax of the period.
//
// How the script flags map onto the flow plan's inputs:
//
//   setter                       flow plan input
//   ---------------------------  ---------------------------------------------
//   setBrutto                    RE4 (cents of the period)
//   setSteuerklasse 1..6         STKL; any other class gives 0 and a log line
//   setJahr 2017, 2018           the flow plan of that year; others give 0
//   setLohnzahlungszeitraum      LZZ: 1 year, 2 month, 3 week, 4 day
//   setKVTyp 1                   PKV = 0: statutory health insurance
//   setKVTyp 2                   PKV = 2: private, with the employer's subsidy
//   setKVTyp 3 (or other)        PKV = 1: private without subsidy, or none;
//                                with no premium set (PKPV = 0) only the
//                                minimum provision lump sum applies
//   setKVKAKG                    none: the flow plan uses the reduced health
//                                rate (no sick pay) for everyone
//   setPVTyp                     none: statutory care insurance follows the
//                                statutory health insurance; a private care
//                                premium is part of setPrivatePraemie
//   setPVKinderErzogen false     PVZ = 1 (childless surcharge), true: PVZ = 0
//   setRVTyp 1                   KRV = 0: statutory pension, West ceiling
//   setRVTyp 2                   KRV = 1: statutory pension, East ceiling
//   setRVTyp 0 (or other)        KRV = 2: no statutory pension insurance
//   setAVTyp                     none: unemployment insurance is not part of
//                                the provision lump sum since 2010
//   setBundesland Sachsen        PVS = 1; the state also sets the church rate
//   setKirchensteuerpflichtig    R = 1
//   setKinderfreibetraege        ZKF (tenths: 5 = 0.5)
//   setKVZusatzbeitrag           KVZ (hundredths of a percent); default the
//                                average rate of the year: 1.10 % (2017),
//                                1.00 % (2018)
//   setPrivatePraemie            PKPV (cents per month)
//   setFreibetrag, setHinzurechnung  LZZFREIB, LZZHINZU (cents of the period)
//   setVersorgungsbezug          VBEZ (part of RE4), VBEZM, VJAHR, ZMVB
//   setAltersentlastungAb        AJAHR; ALTER1 when that year is not after
//                                the year computed
//
// The church tax of the period is the church-tax base BK at 8 % (Baden-
// Wuerttemberg, Bayern) or 9 %, fractions of a cent dropped.

class vnLohnberechnung
{
public:
    vnLohnberechnung();

    void setBrutto(double euros);
    // An amount as text; unreadable text counts 0 with a log line.
    void setBrutto(const QString& euros);
    void setBruttoCents(TaxCalc::Cents cents) { m_input.RE4 = cents; }
    void setSteuerklasse(int steuerklasse) { m_input.STKL = steuerklasse; }
    void setJahr(int jahr);
    void setLohnzahlungszeitraum(int zeitraum) { m_input.LZZ = zeitraum; }
    void setKVTyp(int typ);
    void setKVKAKG(bool) {}
    void setPVTyp(int) {}
    void setPVKinderErzogen(bool erzogen) { m_input.PVZ = erzogen ? 0 : 1; }
    void setRVTyp(int typ);
    void setAVTyp(int) {}
    void setBundesland(TaxCalc::FederalState state);
    void setKirchensteuerpflichtig(bool pflichtig) { m_input.R = pflichtig ? 1 : 0; }
    void setKinderfreibetraege(int tenths) { m_input.ZKFTenths = qMax(0, tenths); }
    void setKVZusatzbeitrag(int hundredthsOfPercent);
    void setPrivatePraemie(TaxCalc::Cents centsPerMonth) { m_input.PKPV = qMax<TaxCalc::Cents>(0, centsPerMonth); }
    void setFreibetrag(TaxCalc::Cents centsPerPeriod) { m_input.LZZFREIB = qMax<TaxCalc::Cents>(0, centsPerPeriod); }
    void setHinzurechnung(TaxCalc::Cents centsPerPeriod) { m_input.LZZHINZU = qMax<TaxCalc::Cents>(0, centsPerPeriod); }
    // Civil-servant pensions in the period's wage, the monthly base of their
    // allowance, the year they began and their months in the year.
    void setVersorgungsbezug(TaxCalc::Cents centsPerPeriod, TaxCalc::Cents monthlyBase, int startYear, int months);
    // The year after the one in which the person completes 64 years.
    void setAltersentlastungAb(int year) { m_input.AJAHR = year; }

    // Runs the flow plan; false (and all results 0, with a log line) for a
    // class, period or year out of range.
    bool rechnung();

    double getLohnsteuerLaufend() const { return double(m_result.LSTLZZ) / 100.0; }
    double getSoliLaufend() const { return double(m_result.SOLZLZZ) / 100.0; }
    double getKirchensteuerLaufend() const { return double(m_churchTax) / 100.0; }
    TaxCalc::Cents lohnsteuerCents() const { return m_result.LSTLZZ; }
    TaxCalc::Cents soliCents() const { return m_result.SOLZLZZ; }
    TaxCalc::Cents kirchensteuerCents() const { return m_churchTax; }
    const TaxCalc::WageTaxInput& input() const { return m_input; }
    const TaxCalc::WageTaxResult& result() const { return m_result; }

private:
    TaxCalc::WageTaxInput m_input;
    TaxCalc::FederalState m_state = TaxCalc::FederalState::Unknown;
    bool m_kvzSet = false;
    TaxCalc::WageTaxResult m_result;
    TaxCalc::Cents m_churchTax = 0;
};
