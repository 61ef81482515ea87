#pragma once

#include "core/case/projektindex.h"

#include <QtGlobal>

#include <memory>

class TSteuer;

// The income-tax computation of the case in one slot
// (ProjektIndex::getSteuerberechnungPtr()). It computes lazily: a request
// computes when the case changed since the last computation (its change
// stamp) or when the computation was marked as due, and otherwise answers the
// kept result, so loading a case costs nothing and every stored value is
// reflected in the next answer. Computing also writes the derived form
// fields (derivedfields.h) without marking the case as changed.
class ZeigeSteuer
{
public:
    explicit ZeigeSteuer(ProjektIndex slot);
    ~ZeigeSteuer();

    // Marks the computation as due (the next request computes).
    void setBerechnungNoetig(bool due);
    bool isBerechnungNoetig() const;
    // The computation of the case (current when compute is true; else the
    // last one, which may be outdated); null when the slot holds no case.
    TSteuer* SteuerBerechnung(bool compute);

    // The computation mode, a flag word of the callers (bit 0x10: a
    // computation with the extra variants of the computation pages):
    // getModus(0) the mode asked for, getModus(1) the mode of the last
    // computation run. A new mode makes the computation due.
    unsigned long getModus(int which) const { return which == 0 ? m_mode : m_computedMode; }
    void setModus(unsigned long mode);

private:
    ProjektIndex m_slot;
    std::unique_ptr<TSteuer> m_steuer;
    quint64 m_case = 0;  // the case's tree id
    quint64 m_stamp = 0;
    bool m_due = true;
    unsigned long m_mode = 0;
    unsigned long m_computedMode = 0;
};

// The remembered computation of a slot (the tax meter's "Original"): a deep
// copy of the current computation, kept for the session until deleted or
// until another case is in the slot.
TSteuer* vn_createGemerkteSteuerberechnung(ProjektIndex slot);
TSteuer* vn_getGemerkteSteuerberechnung(ProjektIndex slot);
void vn_deleteGemerkteSteuerberechnung(ProjektIndex slot);

// The comparison computation of the planning mode: on takes the slot's
// remembered computation (the case before the planned changes), off drops
// it. True when the slot then has a remembered computation exactly as
// asked (on without a case in the slot gives false).
bool VergleichsBerechnung(bool on, ProjektIndex slot);
