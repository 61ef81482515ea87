// The main window's operations whose part is not built yet: each changes
// nothing, answers from the ledger of what is not built yet
// (KvoServices::vn_notAvailable) and returns its "did not happen" value.
#include "mainapp/fenu.h"
#include "mainapp/showbackstageguard.h"

#include "core/case/steuer.h"
#include "kvoservices/message/messagetext.h"
#include "kvoservices/notavailable/notavailable.h"

void vnFhoMainWindow::notAvailable(const char* operation) const
{
    notAvailable(operation, KvoServices::MessageText());
}

void vnFhoMainWindow::notAvailable(const char* operation, const KvoServices::MessageText& sentence) const
{
    KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::") + QLatin1String(operation),
                                 const_cast<vnFhoMainWindow*>(this), sentence);
}

// Slots that only answer from the ledger.
#define FENU_NOT_BUILT(name, params)  \
    void vnFhoMainWindow::name params \
    {                                 \
        notAvailable(#name);          \
    }

FENU_NOT_BUILT(printToolsTree, ())
FENU_NOT_BUILT(printRibbonIndexkeys, ())
