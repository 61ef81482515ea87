#pragma once

#include <QString>

#include <memory>

class Protokoll_;
class Steuer;
class ZeigeSteuer;

// Names one case slot. The program keeps several cases at once: the open
// case in the active slot (normally the default slot 1), a work slot (2) for
// copy operations, and free slots (from 3 on) that take a second case for a
// takeover or a split and merge. Slot 0 is no slot. All of it lives on the GUI
// thread.
class ProjektIndex
{
public:
    static constexpr int kNoSlot = 0;
    static constexpr int kDefaultSlot = 1;
    static constexpr int kWorkSlot = 2;
    static constexpr int kFirstFreeSlot = 3;
    static constexpr int kSlotCount = 32;  // slots 1 .. kSlotCount - 1

    ProjektIndex() = default;
    // The given slot; with makeActive it also becomes the active slot.
    explicit ProjektIndex(int slot, bool makeActive = false);

    static ProjektIndex activeIndex();
    static ProjektIndex defaultIndex() { return ProjektIndex(kDefaultSlot); }
    // Makes a slot the active one; an invalid index is ignored.
    static void setActiveIndex(ProjektIndex index);

    int slot() const { return m_slot; }
    bool isValid() const { return m_slot > kNoSlot && m_slot < kSlotCount; }

    // The income-tax computation of the slot's case (null for an invalid
    // slot), and dropping it. Both belong to the tax computation objects
    // (platform/taxobjects), which define them: only code linked with that
    // library calls them.
    ZeigeSteuer* getSteuerberechnungPtr() const;
    void deleteSteuerberechnungPtr() const;
    // The protocol of the slot's case (core/case/protokoll.h); null when the
    // slot holds none.
    Protokoll_* GetProtokoll() const;

    bool operator==(const ProjektIndex& other) const { return m_slot == other.m_slot; }
    bool operator!=(const ProjektIndex& other) const { return m_slot != other.m_slot; }

private:
    int m_slot = kNoSlot;
};

// The case of a slot, or null when the slot holds none.
Steuer* GetSteuerPtr(ProjektIndex slot);
// The first free slot from kFirstFreeSlot on; an invalid index when all are taken.
ProjektIndex vn_getNextFreeSteuerPtrIndex();
// Puts a new empty case into the slot (replacing the case there) and returns
// it; null for an invalid slot. The case gets the current program mode and
// the program's tax year.
Steuer* vn_neuesProjekt(ProjektIndex slot);
// The case's own id (a random uuid without braces, kept as the case
// property "FallUuid" from the first call on; no personal data goes into
// it); empty for an empty slot.
QString vn_getFallUuid(ProjektIndex slot);
// Discards the case of the slot and frees the slot. When the active slot is
// freed, the default slot becomes active again.
void DeleteSteuerPtr(ProjektIndex slot);

namespace CaseSlots {
// Puts a complete case (for instance one just read from a file) into the
// slot, replacing the case there; returns it, or null for an invalid slot.
Steuer* install(ProjektIndex slot, std::unique_ptr<Steuer> steuer);
// Takes the case (with its properties) out of the slot, which is then
// empty; install puts it back. Null for an invalid or empty slot.
std::unique_ptr<Steuer> take(ProjektIndex slot);
} // namespace CaseSlots
