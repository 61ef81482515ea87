#pragma once

#include "core/case/projektindex.h"
#include "taxobjects/steuervariablenliste.h"

#include <QHash>
#include <QString>

#include <memory>

class TSteuer;
namespace CaseInputReader {
struct Result;
}

// The wage-tax allowance computation of a case (§ 39a EStG) for both
// spouses, for the year the application is for (the year after the case's
// tax year): from the case's inputs computed under that year's law, the
// annual allowance each person may have entered for the wage-tax deduction
// and the monthly wage tax, solidarity surcharge and church tax without and
// with it (vnLohnberechnung, the official flow plan of that year, with the
// person's child allowances, civil pension and insurance). Its variables
// are the catalogue's rows with the source "wage:" ("Person[0].Freibetrag").
//
// The allowance (§ 39a Abs. 1 Satz 1): work expenses over the employee lump
// sum (Nr. 1, per person); special expenses of § 10 Abs. 1 Nr. 4, 5, 7, 9,
// Abs. 1a Nr. 1, 2 and § 10b over the lump sum of § 10c (Nr. 2) and the
// burdens of §§ 33, 33a and 33b Abs. 6 (Nr. 3), both only when the expenses
// of Abs. 2 Satz 4 exceed 600 euros; the lump sums of § 33b Abs. 1 to 5
// (Nr. 4) and four times the reductions of § 35a (Nr. 5 Buchstabe c)
// without that limit. Spouses' amounts of Nr. 2 to 5 are joint, half on
// each when both have a tax class, else all on the one who has (Abs. 3).
// The monthly allowance spreads the annual one evenly over the months after
// the month of application, from January for an application in January
// (Abs. 2 Satz 6, 7), rounded up to the cent. Not included: losses and the
// other amounts of Nr. 5, Nr. 6 to 8, § 10 Abs. 1a Nr. 3, 4.
class TLohnsteuerBeide
{
public:
    TLohnsteuerBeide();

    SteuerVariable* getVar(const QString& name, const QString& sub = QString(), bool create = false)
    {
        return m_vars.getVar(name, sub, create);
    }
    const SteuerVariablenListe& variables() const { return m_vars; }
    // Fills the variables from the case's inputs and its computation for the
    // year applied for.
    void berechnen(const CaseInputReader::Result& read, const TSteuer& applied);
    // The months the allowance is spread over for an application in that
    // month (1 January .. 11 November).
    static int allowanceMonths(int applicationMonth);

private:
    void set(int person, const char* source, qint64 cents);

    SteuerVariablenListe m_vars;
    QHash<QString, QString> m_bySource;  // "wage:allowance#0" -> name
};

// The wage-tax allowance computation of a slot's case, recomputed when the
// case changed.
class ZeigeLohnsteuer
{
public:
    explicit ZeigeLohnsteuer(ProjektIndex slot) : m_slot(slot) {}
    // Null when the slot holds no case.
    TLohnsteuerBeide* LohnsteuerBerechnung();
    // The computation mode, a flag word of the callers.
    unsigned long getModus() const { return m_mode; }
    void setModus(unsigned long mode) { m_mode = mode; }

private:
    ProjektIndex m_slot;
    unsigned long m_mode = 0;
    std::unique_ptr<TLohnsteuerBeide> m_result;
    quint64 m_case = 0;  // the case's tree id
    quint64 m_stamp = 0;
};

// The wage-tax allowance computation of a slot; anew drops the kept one
// first. Null for an invalid slot.
ZeigeLohnsteuer* getLohnsteuerberechnungPtr(bool anew, ProjektIndex slot);
