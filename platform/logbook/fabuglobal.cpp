#include "logbook/fabuglobal.h"

#include "core/case/steuer.h"

namespace {

const QString kKeeper = QStringLiteral("FabuGlobal");

} // namespace

FabuGlobal* FabuGlobal::install(ProjektIndex slot, std::unique_ptr<FabuGlobal> module)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return nullptr;
    return static_cast<FabuGlobal*>(steuer->addRecordKeeper(kKeeper, std::move(module)));
}

FabuGlobal* GetFabuGlobalExternal(int slot)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex(slot));
    return steuer ? static_cast<FabuGlobal*>(steuer->recordKeeper(kKeeper)) : nullptr;
}
