#include "gui/help/videopopup.h"

#include "base/log/vnlog.h"
#include "gui/message/vnmessagebox.h"

void vn_buildVideoPopupWidget(QWidget* parent, int id, int needCD, const QString& title)
{
    vn_logInfo(QStringLiteral("Video %1 (CD %2) ist nicht installiert").arg(id).arg(needCD));
    const KvoServices::MessageText text
        = title.isEmpty()
              ? KvoServices::MessageText(QStringLiteral("Zu diesem Thema ist kein Video installiert."))
              : KvoServices::MessageText(QStringLiteral("Das Video \"%1\" ist in dieser Programmversion nicht installiert."))
                    .arg(title);
    kvoMessageHinweis(parent, text, false, QStringLiteral("Video"));
}
