#pragma once

#include <QtGlobal>

namespace KVO {

// The collecting form of the profit determination: what its master data say
// about the business, as flag bits (each mask is the mode 0x200 with one
// bit):
//
//   mask         set when
//   0x10000200   a trade tax return is made: "Gewerbebetrieb" of the
//                business data (Kont_[M]\Stamm001_[0]\st1_Gewerbebetrieb)
//   0x8000200    the business is liable to VAT (KontoGlobal::getUstPflicht)
//   0x40000200   the profit is determined by cash accounting:
//                "Gewinnermittlung" 1 (st1_Gewinnermittlung)
class Auffangklasse
{
public:
    enum Flag : quint32 { TradeTax = 0x10000200, Vat = 0x8000200, CashAccounting = 0x40000200 };

    explicit Auffangklasse(quint32 flags) : m_flags(flags) {}
    // Every bit of the mask is set.
    bool isFlag(quint32 mask) const { return mask != 0 && (m_flags & mask) == mask; }

private:
    quint32 m_flags;
};

class ActiveProject
{
public:
    // The collecting form of the active case, read from its master data
    // when asked; null outside the profit determination (mode 0x200) or
    // without a case. Valid until the next call.
    static const Auffangklasse* getAuffangklasse();
};

} // namespace KVO
