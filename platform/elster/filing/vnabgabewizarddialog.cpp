#include "elster/filing/vnabgabewizarddialog.h"

#include "kvoservices/notavailable/notavailable.h"

int vnAbgabeWizardDialog::start(QWidget* parent, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnAbgabeWizardDialog::start"), parent);
    return 0;
}

bool isElsterInstalled(bool tell)
{
    if (tell)
        KvoServices::vn_notAvailable(QStringLiteral("isElsterInstalled"));
    return false;
}
