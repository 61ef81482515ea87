// Operations of other parts of the main window that the case files call.
// Where the part they belong to is not built yet, each does the least that
// keeps the case consistent and says so in the log.
#include "mainapp/fenu.h"
#include "mainapp/fenuiocommands.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"

namespace {
// Viewers the form viewer toggle looks at.
const ViewerType formViewer = DocumentViewer;
const ViewerType defaultFormViewer = FormEntryViewer;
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
    SendQtWmCommand(*this, FenuIoCommands::PlanningOff);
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
    m_viewController->setDefaultViewer(ViewerType(-1));
    if (select)
        m_viewController->selectDefaultViewer(false, false);
    return 1;
}

void vnFhoMainWindow::queueRegularBookingsAfterLoad()
{
    if (!vnOptionsGlobal::getBoolOption(QStringLiteral("doEueDueNotCallRegelmaessigBuchen"), QStringLiteral("Private")))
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

// The bars for the current viewer, after the mode changed.
void vnFhoMainWindow::makeToolbarByModi(int)
{
    setUpToolbar(m_viewController ? m_viewController->currentViewerType() : CentralViewer);
}

int vnFhoMainWindow::doAfterDueLoad(int, PROGRAM_MODE, PROGRAM_MODE, const QString&)
{
    // Least form: no start assistant of the profit determination yet, so no
    // new case was made; the caller goes on with the takeover, which tells
    // the user.
    notAvailable("doAfterDueLoad", KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}

int vnFhoMainWindow::doDatenuebernahme(const QString& path)
{
    // Least form: no takeover run yet; the takeover did not happen.
    takeoverNotAvailable("doDatenuebernahme", path);
    return 0;
}
