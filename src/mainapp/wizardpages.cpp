// The navigation nodes whose page is a wizard the window makes
// (vnFhoMainWindow::createWizzard): the dialog factory builds them as the
// node's work-area page. Without a wizard (nothing to check) the window has
// already opened the page that explains why, and the node builds nothing.
#include "core/case/projektindex.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/wizard/kvowizard.h"
#include "gui/wizard/wizardpage.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "mainapp/fenu.h"

namespace {

const QString kCheckTaxpayer = QStringLiteral("NB[M]\\STLBDIALOG[0](1)");
const QString kCheckSpouse = QStringLiteral("NB[M]\\STLBDIALOG[1](2)");
// createWizzard's kind of the assessment-notice check.
constexpr int kBescheidpruefung = 0;

// The taxpayer's node checks the joint notice of a joint return.
BesitzerType checkOwner(const QString& dlgPath)
{
    if (dlgPath == kCheckSpouse)
        return BesitzerFrau;
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    return persons && persons->getVeranlagungsart() == ZUSAMMENVERANLAGUNG ? BesitzerBeide : BesitzerMann;
}

zWinDialog* buildCheck(const QString& dlgPath, QWidget* parent)
{
    auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
    KVO::Wizard* wizard = window ? window->createWizzard(kBescheidpruefung, dlgPath, checkOwner(dlgPath))
                                 : nullptr;
    if (!wizard)
        return nullptr;
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    return new KVO::WizardPage(dlgPath, form ? form->childId : 0, wizard, parent);
}

const bool registered = [] {
    for (const QString& path : {kCheckTaxpayer, kCheckSpouse})
        vnDialogFactory::registerDialog(vnDialogFactory::registrationKey(path), buildCheck);
    return true;
}();

} // namespace
