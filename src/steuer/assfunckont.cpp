/*
 * Answers script queries about the active case's bookkeeping, which is looked up only in mode EUE.
 * Queries of getKont pass through callKontParser to the accounts object, which fills in text and
 * type together. The VAT question skips that parser and reads a flag of the same object. Static
 * registrations at the end tie the handlers to their function ids.
 */
#include "steuer/assfunckont.h"

#include "accounts/konten/kontoglobal.h"
#include "core/project/project.h"
#include "core/script/checkergtype.h"
#include "steuer/assfunc.h"
#include "steuer/parserfunctionmgr.h"

QString callKontParser(const QString& query, bool macro, int& type)
{
    QString result;
    type = CheckErgType::erg_unbekannt;
    KontoGlobal* accounts = KVO::Project::isModiActive(PROGRAM_MODE::EUE)
                                ? GetKontoGlobalExternal(ProjektIndex::activeIndex(), false)
                                : nullptr;
    // Another mode and a failed lookup end alike: the script gets the number "0" and not the
    // unknown type set above.
    if (!accounts) {
        type = CheckErgType::erg_zahl;
        return QStringLiteral("0");
    }
    accounts->kontParser(query, macro, result, type);
    return result;
}

namespace {

void getKont(AssiUserCall& call)
{
    call.result = callKontParser(call.args, false, call.ergType);
}

// isUStPflichtig and isFestschreibungMoeglich: the profit determination's
// bookkeeping is liable to VAT (only then are bookings locked after an
// advance VAT return).
void isUStPflichtig(AssiUserCall& call)
{
    const KontoGlobal* accounts = KVO::Project::isModiActive(PROGRAM_MODE::EUE)
                                      ? GetKontoGlobalExternal(ProjektIndex::activeIndex(), false)
                                      : nullptr;
    call.result = accounts && accounts->getUstPflicht() ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

const AssiUserHandlerRegistration s_handlers[] = {
    {{ParserFunctionNames::isUStPflichtig, ParserFunctionNames::isFestschreibungMoeglich}, isUStPflichtig},
    {{ParserFunctionNames::getKont}, getKont},
};

} // namespace
