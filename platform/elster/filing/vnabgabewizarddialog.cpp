#include "elster/filing/vnabgabewizarddialog.h"

#include "elster/checks/kvoelsterversion.h"
#include "gui/application/vncommonapplication.h"
#include "kvoservices/notavailable/notavailable.h"

int vnAbgabeWizardDialog::start(QWidget* parent, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnAbgabeWizardDialog::start"), parent);
    return 0;
}

bool isElsterInstalled(bool tell)
{
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    if (tell)
        return kvoElsterVersion::checkElster(options, vnCommonApplication::appMainWidget(false)) == 1;
    QString reason;
    return kvoElsterVersion::checkElster(options, reason) == 1;
}
