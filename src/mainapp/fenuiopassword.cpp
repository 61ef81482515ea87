#include "mainapp/fenuiopassword.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"

#include "core/case/casepassword.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QTimer>

#include <optional>

namespace {

// The interface variants in which a refused password also closes the case.
bool closesRefusedCase()
{
    const bool ribbon = vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon);
    return (ribbon && vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar) && vnRibbonToolbarView::getInstance())
        || (ribbon && vnRibbonView::getInstance()) || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage);
}

} // namespace

int CasePasswordCheck::check(const CasePassage& passage, const QString& fileName)
{
    // A question passed before the load counts only when it was about this
    // very case: the digest it checked must be the loaded case's own.
    const QString vetted = CasePassword::vettedDigest();
    const bool ask = !CasePassword::wasQueryPassed() || vetted.isEmpty() || vetted != m_window.projectPassword();
    CasePassword::clearQueryState();
    if (ask) {
        std::optional<KvoServices::DarkenWidgetRAII> darkened;
        if (!m_window.projectPassword().isEmpty())
            darkened.emplace();
        const int status = askPassword(&m_window, fileName);
        darkened.reset();
        if (status != PasswordAccepted && status != PasswordNotNeeded) {
            m_window.discardOpenCase(passage);
            if (closesRefusedCase()) {
                vnOptionsGlobal::updateOptionDataNotPersistent(
                    DatenTyp(1), OptionKey::UeberspringeFrageNachNeuemProjekt, OptionSection::Private);
                PostQtWmCommand(m_window, CommandId::CloseCase);
            }
            return 0;
        }
    }
    QTimer::singleShot(0, &m_window, &vnFhoMainWindow::slotDoAfterLaden);
    return 1;
}
