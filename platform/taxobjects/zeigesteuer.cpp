#include "taxobjects/zeigesteuer.h"

#include "core/case/steuer.h"
#include "taxobjects/caseinputreader.h"
#include "taxobjects/derivedfields.h"
#include "taxobjects/tsteuer.h"

#include <array>

namespace {

// What the objects keep per case slot.
struct SlotComputations
{
    std::unique_ptr<ZeigeSteuer> current;
    std::unique_ptr<TSteuer> remembered;
    quint64 rememberedCase = 0;  // tree id of the case it was taken of
};

std::array<SlotComputations, ProjektIndex::kSlotCount>& slotComputations()
{
    static std::array<SlotComputations, ProjektIndex::kSlotCount> table;
    return table;
}

// Every stored form (DatenBase::UpdateAll) brings the computation and with
// it the derived fields up to date.
const bool s_followsTheCase = [] {
    DatenBase::addUpdateFunction([](DatenBase* root) {
        const ProjektIndex slot = root->GetProjektIndex();
        if (slot.isValid() && GetSteuerPtr(slot) == root)
            slot.getSteuerberechnungPtr()->SteuerBerechnung(true);
    });
    return true;
}();

} // namespace

ZeigeSteuer* ProjektIndex::getSteuerberechnungPtr() const
{
    if (!isValid())
        return nullptr;
    std::unique_ptr<ZeigeSteuer>& computation = slotComputations()[m_slot].current;
    if (!computation)
        computation = std::make_unique<ZeigeSteuer>(*this);
    return computation.get();
}

void ProjektIndex::deleteSteuerberechnungPtr() const
{
    if (isValid())
        slotComputations()[m_slot].current.reset();
}

ZeigeSteuer::ZeigeSteuer(ProjektIndex slot) : m_slot(slot)
{
    Q_UNUSED(s_followsTheCase)
}

ZeigeSteuer::~ZeigeSteuer() = default;

void ZeigeSteuer::setBerechnungNoetig(bool due)
{
    m_due = due;
}

bool ZeigeSteuer::isBerechnungNoetig() const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    return m_due || !m_steuer || !steuer || steuer->treeId() != m_case || steuer->changeStamp() != m_stamp;
}

TSteuer* ZeigeSteuer::SteuerBerechnung(bool compute)
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer || steuer->treeId() != m_case) {
        // Another case (or none) is in the slot now.
        m_steuer.reset();
        m_case = 0;
    }
    if (!steuer)
        return nullptr;
    if (!compute || !isBerechnungNoetig())
        return m_steuer.get();
    const CaseInputReader::Result read = CaseInputReader::read(m_slot);
    auto computed = std::make_unique<TSteuer>();
    computed->setEingaben(read.input, read.filedKind, true);
    writeDerivedFields(steuer, read, *computed);
    m_steuer = std::move(computed);
    m_case = steuer->treeId();
    m_stamp = steuer->changeStamp();
    m_due = false;
    m_computedMode = m_mode;
    return m_steuer.get();
}

void ZeigeSteuer::setModus(unsigned long mode)
{
    if (mode != m_mode)
        m_due = true;
    m_mode = mode;
}

TSteuer* vn_createGemerkteSteuerberechnung(ProjektIndex slot)
{
    ZeigeSteuer* current = slot.getSteuerberechnungPtr();
    TSteuer* computed = current ? current->SteuerBerechnung(true) : nullptr;
    if (!computed)
        return nullptr;
    SlotComputations& kept = slotComputations()[slot.slot()];
    kept.remembered = std::make_unique<TSteuer>(*computed);
    kept.rememberedCase = GetSteuerPtr(slot)->treeId();
    return kept.remembered.get();
}

TSteuer* vn_getGemerkteSteuerberechnung(ProjektIndex slot)
{
    if (!slot.isValid())
        return nullptr;
    SlotComputations& kept = slotComputations()[slot.slot()];
    // A remembered computation belongs to the case it was taken of.
    const Steuer* steuer = GetSteuerPtr(slot);
    if (kept.remembered && (!steuer || kept.rememberedCase != steuer->treeId()))
        kept.remembered.reset();
    return kept.remembered.get();
}

void vn_deleteGemerkteSteuerberechnung(ProjektIndex slot)
{
    if (slot.isValid())
        slotComputations()[slot.slot()].remembered.reset();
}

bool VergleichsBerechnung(bool on, ProjektIndex slot)
{
    if (on)
        return vn_createGemerkteSteuerberechnung(slot) != nullptr;
    vn_deleteGemerkteSteuerberechnung(slot);
    return true;
}
