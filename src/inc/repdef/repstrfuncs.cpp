#include "inc/repdef/repstrfuncs.h"

#include "core/macro/repnode.h"
#include "core/options/vnoptionsglobal.h"
#include "inc/repdef/repdefsp.h"
#include "steuer/assfuncmodule.h"

// Macros whose callback body is not written yet stay as written in the text,
// and the engine logs them (RepNode::setNotHandled).

void RepStrFuncMBriefe(RepNode* node, const QString&) { node->setNotHandled(); }
void RepStrFuncFabu(RepNode* node, const QString&) { node->setNotHandled(); }
void RepStrFuncHelpAssociation(RepNode* node, const QString&) { node->setNotHandled(); }
void RepStrFuncCloudAccount(RepNode* node, const QString&) { node->setNotHandled(); }

// "$GETKONT" (1): the accounts library's answer; "$KONTDBCONNECTIONID" (2).
void RepStrFuncKont(RepNode* node, const QString& args)
{
    if (node->getAction() != 1 && node->getAction() != 2) {
        node->setNotHandled();
        return;
    }
    node->setDone(false);
    int out = 0;
    node->setDest(node->getAction() == 1 ? callKontParser(args, true, out) : kontDbConnectionId(args, 0, out));
}

// "$LHVKUERZEL": the short name of the help association the edition works
// for; empty in other editions.
void RepStrFuncLhvKuerzel(RepNode* node, const QString&)
{
    if (!node)
        return;
    if (vnOptionsGlobal::isProg(QStringLiteral("*XKT_GREV")))
        node->setDest(QStringLiteral("QLH"));
    else if (vnOptionsGlobal::isProg(QStringLiteral("*XKT_PLH")))
        node->setDest(QStringLiteral("PLH"));
    else
        node->clearDest();
}
