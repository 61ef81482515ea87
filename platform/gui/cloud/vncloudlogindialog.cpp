#include "gui/cloud/vncloudlogindialog.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/notavailable/notavailable.h"

bool vnCloudLoginDialog::showIfNeed(QWidget* parent)
{
    if (vnCloudAccessManager::getInstance()->isLoggedIn())
        return true;
    KvoServices::vn_notAvailable(QStringLiteral("vnCloudLoginDialog"), parent);
    return false;
}

bool vnCloudLoginDialog::checkCloudApi(QWidget* parent)
{
    if (vnCloudAccessManager::getInstance()->isServerAvailable())
        return true;
    kvoMessageError(parent, QStringLiteral("Der Online-Speicher ist zurzeit nicht erreichbar. Bitte versuchen Sie es "
                                           "später noch einmal."));
    return false;
}
