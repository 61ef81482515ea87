// The main window's developer slots: each hands its work to the developer
// test harness (mainapp/fenutest). Outside a developer test mode they only
// log.
#include "mainapp/fenu.h"

#include "mainapp/fenutest/calccompareslots.h"
#include "mainapp/fenutest/checklog.h"
#include "mainapp/fenutest/devcommandswitch.h"
#include "mainapp/fenutest/devcommandwindow.h"
#include "mainapp/fenutest/devdiagnosticslots.h"
#include "mainapp/fenutest/devdumps.h"
#include "mainapp/fenutest/didovergleich.h"
#include "mainapp/fenutest/harnesstools.h"
#include "mainapp/fenutest/noticevaluecheck.h"
#include "mainapp/fenutest/resourcecheck.h"
#include "mainapp/fenutest/varlistroots.h"
#include "mainapp/fenutest/formulartest.h"
#include "mainapp/fenutest/referenceexports.h"
#include "mainapp/fenutest/vastreferenceexport.h"

#include "base/log/vnlog.h"
#include "base/winapi/moduleinfo.h"
#include "core/case/steuer.h"
#include "core/params/testmode.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/cursor/waitcursor.h"

namespace {

bool inDeveloperMode(const QString& command)
{
    if (vn_isAnyTest())
        return true;
    vn_logInfo(QStringLiteral("Entwicklerbefehl %1 außerhalb eines Testmodus übergangen").arg(command));
    return false;
}

} // namespace

void vnFhoMainWindow::debugHistory(int cmd)
{
    if (inDeveloperMode(QStringLiteral("debugHistory(%1)").arg(cmd)))
        DevCommandSwitch(*this).run(cmd);
}

void vnFhoMainWindow::showDevCmdWindow()
{
    if (inDeveloperMode(QStringLiteral("showDevCmdWindow")))
        DevCommandWindow::showFor(this);
}

void vnFhoMainWindow::openDialogFromClipboardByPath()
{
    if (inDeveloperMode(QStringLiteral("openDialogFromClipboardByPath")))
        DevDumps(*this).openDialogFromClipboardByPath();
}

void vnFhoMainWindow::openDialogFromClipboardByResourceId()
{
    if (inDeveloperMode(QStringLiteral("openDialogFromClipboardByResourceId")))
        DevDumps(*this).openDialogFromClipboardByResourceId();
}

void vnFhoMainWindow::printSteuerPtrListe()
{
    if (inDeveloperMode(QStringLiteral("printSteuerPtrListe")))
        DevDumps(*this).printSteuerPtrListe();
}

void vnFhoMainWindow::printBaseModusNaviTree()
{
    if (inDeveloperMode(QStringLiteral("printBaseModusNaviTree")))
        DevDumps(*this).printBaseNaviTree(true);
}

void vnFhoMainWindow::printBaseNaviTree()
{
    if (inDeveloperMode(QStringLiteral("printBaseNaviTree")))
        DevDumps(*this).printBaseNaviTree(false);
}

void vnFhoMainWindow::printToolsBaseNaviTree()
{
    if (inDeveloperMode(QStringLiteral("printToolsBaseNaviTree")))
        DevDumps(*this).printToolsBaseNaviTree();
}

void vnFhoMainWindow::printNaviTree()
{
    if (inDeveloperMode(QStringLiteral("printNaviTree")))
        DevDumps(*this).printNaviTree();
}

void vnFhoMainWindow::CalcCompareGef()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareGef")))
        CalcCompareSlots(*this).compareDetermination();
}

void vnFhoMainWindow::CalcCompareEUR_EUR()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_EUR")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::EUR);
}

void vnFhoMainWindow::CalcCompareEUR_GST()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_GST")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::GST);
}

void vnFhoMainWindow::CalcCompareEUR_MOSS()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_MOSS")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::MOSS);
}

void vnFhoMainWindow::CalcCompareEUR_UST()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_UST")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::UST);
}

void vnFhoMainWindow::CalcCompareEUR_USTVA()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_USTVA")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::USTVA);
}

void vnFhoMainWindow::CalcCompareEUR_ZM()
{
    if (inDeveloperMode(QStringLiteral("CalcCompareEUR_ZM")))
        CalcCompareSlots(*this).compareTakeover(CalcCompares::Takeover::ZM);
}

void vnFhoMainWindow::testRenewSearchIndex()
{
    if (inDeveloperMode(QStringLiteral("testRenewSearchIndex")))
        DevDiagnosticSlots::renewSearchIndex();
}

void vnFhoMainWindow::verifyBuchungen()
{
    if (inDeveloperMode(QStringLiteral("verifyBuchungen")))
        DevDiagnosticSlots::verifyBookings();
}

void vnFhoMainWindow::writeModuleInfo()
{
    if (inDeveloperMode(QStringLiteral("writeModuleInfo")))
        vn_writeModuleInfo(QString());
}

// A place for a developer's trial code; empty in what we ship.
void vnFhoMainWindow::testSomething()
{
    inDeveloperMode(QStringLiteral("testSomething"));
}

void vnFhoMainWindow::checkELSTERBescheid()
{
    if (inDeveloperMode(QStringLiteral("checkELSTERBescheid")))
        NoticeValueCheck::show(this, GetSteuerPtr(ProjektIndex::activeIndex()));
}

void vnFhoMainWindow::checkResourcen()
{
    if (!inDeveloperMode(QStringLiteral("checkResourcen")))
        return;
    const QString path = homeFile(QStringLiteral("checkResourcen.txt"));
    bool testRuns = false;
    openCheckLog(&testRuns, path);
    ResourceCheck::run(ResourceCheck::dialogIdTable(), ResourceCheck::findDialogResource);
    showCheckLog(testRuns, path);
}

void vnFhoMainWindow::showVarListDlg(int art)
{
    if (inDeveloperMode(QStringLiteral("showVarListDlg(%1)").arg(art)))
        VarListRoots::show(this, VarListRoots::forKind(art));
}

// The shortcuts of the variable lists act only with developer test flags.
void vnFhoMainWindow::showGetSteuerPtrVarListDlg()
{
    if (inDeveloperMode(QStringLiteral("showGetSteuerPtrVarListDlg")) && vn_getTestFlags() != 0)
        showVarListDlg(10);
}

void vnFhoMainWindow::showSteuerberechnungVarListDlg()
{
    if (inDeveloperMode(QStringLiteral("showSteuerberechnungVarListDlg")) && vn_getTestFlags() != 0)
        showVarListDlg(12);
}

void vnFhoMainWindow::exportReferenzSearchResult()
{
    if (inDeveloperMode(QStringLiteral("exportReferenzSearchResult")))
        ReferenceExports(*this).exportSearchResult();
}

void vnFhoMainWindow::exportReferenzrechnung()
{
    if (inDeveloperMode(QStringLiteral("exportReferenzrechnung")))
        ReferenceExports(*this).exportCalculation();
}

void vnFhoMainWindow::compareReferenzrechnung()
{
    if (inDeveloperMode(QStringLiteral("compareReferenzrechnung")))
        ReferenceExports(*this).compareCalculation();
}

void vnFhoMainWindow::exportVaStReferenzData()
{
    if (inDeveloperMode(QStringLiteral("exportVaStReferenzData")))
        VaStReferenceExport(*this).exportPrefilled();
}

void vnFhoMainWindow::exportVaStReferenzData_Delete()
{
    if (inDeveloperMode(QStringLiteral("exportVaStReferenzData_Delete")))
        VaStReferenceExport(*this).exportDeletionReference();
}

void vnFhoMainWindow::formularTestPrepare()
{
    if (!inDeveloperMode(QStringLiteral("formularTestPrepare")))
        return;
    {
        KvoServices::WaitCursor wait;
        vn_setTestModeTestId(QStringLiteral(".FormularPrepare"), QStringLiteral("T1000"));
        FormularTest(*this, QStringLiteral("FormularPrepare")).run();
        vn_setTestModeTestId(QString(), QString());
    }
    kvoMessageHinweis(this, "Fertig", false, QStringLiteral("Hinweis"));
}

void vnFhoMainWindow::runDidoVergleich()
{
    if (inDeveloperMode(QStringLiteral("runDidoVergleich")))
        DidoVergleich(*this).run();
}
