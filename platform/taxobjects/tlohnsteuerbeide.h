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
// spouses: from the same records as the income-tax computation, the annual
// allowance each person may have entered for the wage-tax deduction and the
// monthly wage tax, solidarity surcharge and church tax without and with
// it (vnLohnberechnung, the official flow plan of the year). Its variables
// are the catalogue's rows with the source "wage:" ("Person[0].Freibetrag").
//
// The allowance: income-related expenses above the employee lump sum (per
// person); special expenses other than provision expenses above the lump sum
// of § 10c and deductible extraordinary burdens (each spouse half) when the
// expenses together exceed 600 euros (§ 39a Abs. 2 Satz 4); the disability
// and survivors' lump sums (per person, without that limit); four times the
// reductions of § 35a (each spouse half). The monthly allowance spreads the
// annual one over twelve months (an application for the whole year),
// rounded up to the cent. Not included: losses from other income and the
// allowances transferred from a child.
class TLohnsteuerBeide
{
public:
    TLohnsteuerBeide();

    SteuerVariable* getVar(const QString& name, const QString& sub = QString(), bool create = false)
    {
        return m_vars.getVar(name, sub, create);
    }
    const SteuerVariablenListe& variables() const { return m_vars; }
    // Fills the variables from the case's inputs and its computation.
    void berechnen(const CaseInputReader::Result& read, const TSteuer& computation);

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
