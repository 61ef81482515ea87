#include "gui/help/videopopup.h"

#include "kvoservices/notavailable/notavailable.h"

void vn_buildVideoPopupWidget(QWidget* parent, int, int, const QString& title)
{
    const KvoServices::MessageText sentence
        = title.isEmpty()
              ? KvoServices::MessageText(QStringLiteral("Zu diesem Thema ist kein Video installiert."))
              : KvoServices::MessageText(QStringLiteral("Das Video \"%1\" ist in dieser Programmversion nicht installiert."))
                    .arg(title);
    KvoServices::vn_notAvailable(QStringLiteral("vn_buildVideoPopupWidget"), parent, sentence);
}
