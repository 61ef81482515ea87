#include "mainapp/takeoverwizard/duwizzarddialog.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {

DUWizzardDialog::Wizard& installed()
{
    static DUWizzardDialog::Wizard wizard;
    return wizard;
}

} // namespace

int DUWizzardDialog::start(QWidget* parent, const QString& path)
{
    if (installed())
        return installed()(parent, path);
    KvoServices::vn_notAvailable(QStringLiteral("DUWizzardDialog::start"), parent);
    return 2;
}

void DUWizzardDialog::replaceWizard(Wizard wizard)
{
    installed() = std::move(wizard);
}
