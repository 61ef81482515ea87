#include "accounts/konto/kontoglobal.h"

#include <unordered_map>

namespace {

std::unordered_map<int, std::unique_ptr<KontoGlobal>>& modules()
{
    static std::unordered_map<int, std::unique_ptr<KontoGlobal>> bySlot;
    return bySlot;
}

} // namespace

KontoGlobal* GetKontoGlobalExternal(ProjektIndex slot, bool)
{
    const auto it = modules().find(slot.slot());
    return it == modules().end() ? nullptr : it->second.get();
}

KontoGlobal* GetKontoGlobal(ProjektIndex slot, bool create)
{
    return GetKontoGlobalExternal(slot, create);
}

void vn_setKontoGlobal(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts)
{
    if (accounts)
        modules()[slot.slot()] = std::move(accounts);
    else
        modules().erase(slot.slot());
}
