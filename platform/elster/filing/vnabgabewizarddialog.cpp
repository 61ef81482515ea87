/*
 * Starts a filing wizard through an installed function and asks the version check whether e-filing
 * can be used. The function sits in one static that start and setStarter share; until setStarter
 * has filled it, start logs and returns 0.
 */
#include "elster/filing/vnabgabewizarddialog.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/checks/kvoelsterversion.h"
#include "gui/application/vncommonapplication.h"

namespace {

vnAbgabeWizardDialog::Starter& installedStarter()
{
    static vnAbgabeWizardDialog::Starter starter;
    return starter;
}

} // namespace

int vnAbgabeWizardDialog::start(QWidget* parent, int)
{
    const bool toBatch = vnOptionsGlobal::isOptionData(DatenTyp(1), OptionKey::AbgabeToStapel, OptionSection::Printer);
    // The batch request holds for one start: it is cleared before the wizard runs, whatever the
    // wizard then returns.
    if (toBatch)
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::AbgabeToStapel, OptionSection::Printer);
    if (!installedStarter()) {
        kvo_logAssert("elster\\filing", __LINE__, QStringLiteral("vnAbgabeWizardDialog::start: kein Assistent"));
        return 0;
    }
    return installedStarter()(parent, toBatch ? Batch : Filing) ? 1 : 0;
}

vnAbgabeWizardDialog::Starter vnAbgabeWizardDialog::setStarter(Starter starter)
{
    // After the swap the parameter holds the former starter, which is handed back.
    std::swap(installedStarter(), starter);
    return starter;
}

bool isElsterInstalled(bool tell)
{
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    if (tell)
        return kvoElsterVersion::checkElster(options, vnCommonApplication::appMainWidget(false)) == 1;
    QString reason;
    return kvoElsterVersion::checkElster(options, reason) == 1;
}
