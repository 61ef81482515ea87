#include "core/unittest/scratchcase.h"

ScratchCase::ScratchCase() : m_previous(ProjektIndex::activeIndex()), m_slot(vn_getNextFreeSteuerPtrIndex())
{
    if (!m_slot.isValid() || !vn_neuesProjekt(m_slot)) {
        m_slot = ProjektIndex();
        return;
    }
    ProjektIndex::setActiveIndex(m_slot);
}

ScratchCase::~ScratchCase()
{
    if (!m_slot.isValid())
        return;
    ProjektIndex::setActiveIndex(m_previous);
    DeleteSteuerPtr(m_slot);
}
