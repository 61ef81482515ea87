#include "gui/dialogs/vndlginfothek.h"

#include "kvoservices/notavailable/notavailable.h"

void vnDlgInfoThek::refreshBookingWidget()
{
    KvoServices::vn_notAvailable(QStringLiteral("vnDlgInfoThek::refreshBookingWidget"));
}
