/*
 * Derives the flags of the collecting form from the active case's master data and its accounts.
 * They are built anew with each call, so a change in the master data shows at the next one.
 */
#include "accounts/konten/auffangklasse.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/project/programmode.h"
#include "core/project/project.h"

#include <memory>

namespace KVO {

const Auffangklasse* ActiveProject::getAuffangklasse()
{
    static std::unique_ptr<Auffangklasse> current;
    // Dropped before the checks, so a pointer from an earlier call is invalid even when this call
    // returns null.
    current.reset();
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer || !KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        return nullptr;
    const QString business = QStringLiteral("Kont_[M]\\Stamm001_[0]\\");
    quint32 flags = PROGRAM_MODE::EUE;
    if (steuer->getValue(business + QLatin1String("st1_Gewerbebetrieb")).toBool())
        flags |= Auffangklasse::TradeTax;
    // Without accounts the VAT flag stays unset.
    const KontoGlobal* accounts = GetKontoGlobalExternal(slot, false);
    if (accounts && accounts->getUstPflicht())
        flags |= Auffangklasse::Vat;
    const DatenTyp method = steuer->getValue(business + QLatin1String("st1_Gewinnermittlung"));
    // A method not filled in counts as cash accounting, like an explicit 1.
    if (method.isEmptyValue() || method.toInt() == 1)
        flags |= Auffangklasse::CashAccounting;
    current = std::make_unique<Auffangklasse>(flags);
    return current.get();
}

} // namespace KVO
