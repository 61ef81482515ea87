#include "gui/cloud/vncloudlogindialog.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialog>
#include <QVBoxLayout>

bool vnCloudLoginDialog::showIfNeed(QWidget* parent)
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (manager->isLoggedIn())
        return true;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("vnCloudLoginDialog"));
    dialog.setWindowTitle(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB) - Anmeldung")));
    auto* form = new vnCloudLoginWidget(2, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(form);
    QObject::connect(form, &vnCloudLoginWidget::loggedIn, &dialog, &QDialog::accept);
    KvoServices::runModalDialog(dialog);
    return manager->isLoggedIn();
}

bool vnCloudLoginDialog::checkCloudApi(QWidget* parent)
{
    if (vnCloudAccessManager::getInstance()->isServerAvailable())
        return true;
    kvoMessageError(parent, QStringLiteral("Der Online-Speicher ist zurzeit nicht erreichbar. Bitte versuchen Sie es "
                                           "später noch einmal."));
    return false;
}
