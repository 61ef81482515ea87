#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/notavailable/notavailable.h"

namespace KVO {

bool BescheidpruefungWizard::downloadElsterBescheid(int)
{
    QWidget* parent = vnCommonApplication::appMainWidget(false);
    if (vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), QStringLiteral("FileProperties"))) {
        kvoMessageHinweis(parent, QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"), false,
                          QStringLiteral("ELSTER-Steuerbescheid herunterladen"));
        return false;
    }
    KvoServices::vn_notAvailable(QStringLiteral("KVO::BescheidpruefungWizard::downloadElsterBescheid"), parent);
    return false;
}

} // namespace KVO
