#include "gui/dialogs/vncloudlogindialog.h"

#include "kvoservices/notavailable/notavailable.h"

bool vnCloudLoginDialog::checkCloudApi(QWidget* parent)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnCloudLoginDialog::checkCloudApi"), parent);
    return false;
}
