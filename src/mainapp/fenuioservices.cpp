// Operations of other parts of the main window that the case files call.
#include "mainapp/fenu.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/mainwindow/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {
// Viewers the form viewer toggle looks at.
const int formViewer = 15;
const int defaultFormViewer = 14;
} // namespace

bool vnFhoMainWindow::toggleFormViewer()
{
    if (m_viewController) {
        if (m_viewController->existViewer(formViewer))
            m_viewController->deleteViewer(formViewer);
        else if (m_viewController->existViewer(defaultFormViewer))
            m_viewController->selectDefaultViewer(false, false);
    }
    return false;
}

bool vnFhoMainWindow::checkPlanspielModus(bool silent)
{
    if (!m_planspielModusActive)
        return false;
    if (!silent) {
        const kvoMessageQuestion question(
            this,
            QStringLiteral("$TR(Der_Planspielmodus) ist aktiviert. Zum Ausführen der gewählten Funktion"
                           " muss $TR(der_Planspielmodus) zunächst ausgeschaltet werden. Soll $TR(der_Planspielmodus)"
                           " jetzt ausgeschaltet und mit der gewählten Funktion fortgefahren werden?"),
            false, QStringLiteral("$TR(Planspielmodus) aktiv"));
        if (!question.isYes())
            return true;
    }
    SendQtWmCommand(*this, CommandId::PlanningOff);
    return m_planspielModusActive;
}

void vnFhoMainWindow::resetCaseState(bool first, bool second)
{
    restartModeSelection(first, second);
    resetFlags();
    setProjectDueFilename(QString());
}

int vnFhoMainWindow::resetDefaultViewer(bool select)
{
    if (!m_viewController)
        return 0;
    m_viewController->setDefaultViewer(-1);
    if (select)
        m_viewController->selectDefaultViewer(false, false);
    return 1;
}

void vnFhoMainWindow::queueRegularBookingsAfterLoad()
{
    if (!vnOptionsGlobal::getBoolOption(QStringLiteral("doEueDueNotCallRegelmaessigBuchen"), OptionSection::Private))
        QMetaObject::invokeMethod(this, "doRegelmaessigBuchenAfterLoad", Qt::QueuedConnection);
}

bool vnFhoMainWindow::isPLHConnectedOrMVMode() const
{
    return isPLHConnected() || isMVMode();
}

QString vnFhoMainWindow::mandantText() const
{
    return getMandantText();
}

void vnFhoMainWindow::buildMenu()
{
    notAvailable("buildMenu");
}

void vnFhoMainWindow::makeToolbarByModi(int)
{
    notAvailable("makeToolbarByModi");
}

int vnFhoMainWindow::doAfterDueLoad(int, PROGRAM_MODE, PROGRAM_MODE, const QString&)
{
    // No new case was made: the caller goes on with the takeover.
    notAvailable("doAfterDueLoad");
    return 0;
}

int vnFhoMainWindow::doDatenuebernahme(const QString& path)
{
    takeoverNotAvailable("doDatenuebernahme", path);
    return 0;
}
