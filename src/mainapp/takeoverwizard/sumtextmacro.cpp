// The text macro "$GETSUMTEXT(path,Mann|Frau|Beide)": the amounts of the
// record at the path for the person as a sum. Not built yet: answers from
// the ledger (logged) with an empty text, so that a text naming it shows
// no sum.
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "kvoservices/notavailable/notavailable.h"

namespace {

void sumText(RepNode* node, const QString&)
{
    KvoServices::vn_notAvailable(QStringLiteral("$GETSUMTEXT"));
    if (node)
        node->setDest(QString());
}

void registerSumText(ReplaceDefBase& def)
{
    def.add(QStringLiteral("$GETSUMTEXT"), sumText, 1, 255, false, true);
}

const vnReplaceRegFuncList s_sumText("002_SumText", registerSumText);

} // namespace
