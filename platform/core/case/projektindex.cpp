#include "core/case/projektindex.h"

#include "core/case/casefileversion.h"
#include "core/case/caserevision.h"
#include "core/case/caseprogrammode.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"

#include <QUuid>

#include <array>

namespace {

struct SlotTable
{
    std::array<std::unique_ptr<Steuer>, ProjektIndex::kSlotCount> cases;
    ProjektIndex active = ProjektIndex::defaultIndex();
};

SlotTable& slotTable()
{
    static SlotTable table;
    return table;
}

// The option section "FileProperties" shows the properties of the active
// case; what the last one left in the private options goes.
void showActiveCaseProperties()
{
    clearCaseBoundPrivateOptions();
    if (const Steuer* steuer = GetSteuerPtr(slotTable().active))
        steuer->showPropertiesAsFileProperties();
    else
        vnOptionsGlobal::replaceFileProperties({});
}

} // namespace

ProjektIndex::ProjektIndex(int slot, bool makeActive) : m_slot(slot)
{
    if (makeActive)
        setActiveIndex(*this);
}

ProjektIndex ProjektIndex::activeIndex()
{
    return slotTable().active;
}

void ProjektIndex::setActiveIndex(ProjektIndex index)
{
    if (!index.isValid() || index == slotTable().active)
        return;
    if (Steuer* leaving = GetSteuerPtr(slotTable().active))
        leaving->takePropertiesFromFileProperties();
    slotTable().active = index;
    showActiveCaseProperties();
    CaseRevision::announce();
}

Steuer* GetSteuerPtr(ProjektIndex slot)
{
    return slot.isValid() ? slotTable().cases[slot.slot()].get() : nullptr;
}

ProjektIndex vn_getNextFreeSteuerPtrIndex()
{
    for (int slot = ProjektIndex::kFirstFreeSlot; slot < ProjektIndex::kSlotCount; ++slot) {
        if (!slotTable().cases[slot])
            return ProjektIndex(slot);
    }
    return ProjektIndex();
}

Steuer* vn_neuesProjekt(ProjektIndex slot)
{
    if (slot == slotTable().active)
        GetGlobal()->setKassenbuchRechnungsbuchChanged(false);
    return CaseSlots::install(slot, std::make_unique<Steuer>(CaseProgramMode::forNewCase(), CaseFileVersion::kTaxYear));
}

QString vn_getFallUuid(ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return QString();
    const QString key = QStringLiteral("FallUuid");
    QString id = steuer->property(key).toQString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        steuer->setProperty(key, DatenTyp(id));
    }
    return id;
}

void DeleteSteuerPtr(ProjektIndex slot)
{
    if (!slot.isValid())
        return;
    slotTable().cases[slot.slot()].reset();
    if (slotTable().active == slot) {
        slotTable().active = ProjektIndex::defaultIndex();
        showActiveCaseProperties();
    }
    CaseRevision::announce();
}

namespace CaseSlots {

Steuer* install(ProjektIndex slot, std::unique_ptr<Steuer> steuer)
{
    if (!slot.isValid())
        return nullptr;
    steuer->m_index = slot;
    slotTable().cases[slot.slot()] = std::move(steuer);
    if (slot == slotTable().active)
        showActiveCaseProperties();
    CaseRevision::announce();
    return slotTable().cases[slot.slot()].get();
}

std::unique_ptr<Steuer> take(ProjektIndex slot)
{
    if (!slot.isValid())
        return nullptr;
    std::unique_ptr<Steuer>& held = slotTable().cases[slot.slot()];
    if (held && slotTable().active == slot)
        held->takePropertiesFromFileProperties();
    CaseRevision::announce();
    return std::move(held);
}

} // namespace CaseSlots
