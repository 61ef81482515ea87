#include "elster/filing/vnabgabewizarddialog.h"

#include "services/notavailable/notavailable.h"

int vnAbgabeWizardDialog::start(QWidget* parent, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnAbgabeWizardDialog::start"),
                                 KvoServices::NotAvailableNotice::TellUser, parent);
    return 0;
}

bool isElsterInstalled(bool tell)
{
    KvoServices::vn_notAvailable(QStringLiteral("isElsterInstalled"), tell ? KvoServices::NotAvailableNotice::TellUser
                                                                           : KvoServices::NotAvailableNotice::LogOnly);
    return false;
}
