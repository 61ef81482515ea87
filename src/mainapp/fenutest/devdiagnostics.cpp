/*
 * Carries out the diagnostic commands of the developer menu, with run as the one entry that picks
 * the action by code. Several actions work on state of the whole program, the log file and the
 * test flags, and so affect each other. The dialog grid test in particular may open a log and set
 * the assertion flag and leaves both that way; code 61 ends the log and code 63 clears the flag.
 * Actions on the case data fetch the active case anew on each call and allow for there being none.
 */
#include "mainapp/fenutest/devdiagnostics.h"

#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/params/testmode.h"
#include "core/unittest/vnunittestbase.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vndatabasecopydlg.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/dialogs/vnmonatesteuerjahrdebugdlg.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/dialog/darkenwidgetraii.h"

#include <QPointer>
#include <QTextEdit>

namespace {

void informLogFile(QWidget* parent, const QString& notice)
{
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Message;
    request.parent = parent;
    request.title = QStringLiteral("LogFile");
    request.icon = KvoServices::MessageIcon::Information;
    // Escaping first keeps the path in the notice literal; the newlines then become the breaks of
    // the rich text.
    request.text = notice.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    request.choices = {KvoServices::UserChoice{0, QStringLiteral("OK"), QString(), QIcon(), true}};
    request.defaultValue = 0;
    KvoServices::UserInteraction::current().ask(request);
}

} // namespace

DevDiagnostics::DevDiagnostics(vnFhoMainWindow& window) : m_window(window) {}

bool DevDiagnostics::handles(int code)
{
    // A number listed here without a case in run would be claimed and then do nothing, so the two
    // lists have to change together.
    switch (code) {
    case 1: case 2: case 10: case 20: case 21: case 30: case 50:
    case 60: case 61: case 62: case 63: case 75: case 76:
        return true;
    default:
        return false;
    }
}

void DevDiagnostics::run(int code)
{
    switch (code) {
    case 1:
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
            steuer->pushHistory(2, true);
        break;
    case 2:
        showHistoryDiff();
        break;
    case 10:
        checkInvariants();
        break;
    case 20:
        m_window.tryOpenDialogsStart(1);
        break;
    case 21:
        dialogGridWidthTest();
        break;
    case 30:
        provokeCrash();
    case 60:
        chooseLogFile();
        break;
    case 50:
        if (vnCommonApplication* application = vn_getCommonApplication())
            application->startSplash();
        break;
    case 75:
        toggleMonthsDialog();
        break;
    case 61:
        vn_deleteLogFile();
        break;
    case 62:
    case 63:
        setNoAssertMessages(code == 62);
        break;
    case 76:
        copyDatabase();
        break;
    default:
        break;
    }
}

void DevDiagnostics::toggleMonthsDialog()
{
    // One dialog for the whole run, made on first use.
    static QPointer<vnMonateSteuerjahrDebugDlg> dialog;
    // The QPointer turns null when the main widget deletes its child, and the next call builds a
    // new dialog. That one starts hidden, so the first call shows it and the second hides it.
    if (!dialog)
        dialog = new vnMonateSteuerjahrDebugDlg(vnCommonApplication::appMainWidget(false));
    dialog->setVisible(!dialog->isVisible());
}

void DevDiagnostics::copyDatabase()
{
    KvoServices::DarkenWidgetRAII darken;
    vnDatabaseCopyDlg dialog(vnCommonApplication::appMainWidget(false));
    KvoServices::runModalDialog(dialog);
}

void DevDiagnostics::showHistoryDiff()
{
    QStringList lines;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    // Without a case this stays false, so the window reads "Kein Unterschied" also when there was
    // nothing to compare.
    const bool differs = steuer && steuer->dumpHistoryDiff(lines, QString());
    // Top-level and kept open beside the program; it deletes itself when closed.
    auto* view = new QTextEdit;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("Debug-Verify"));
    view->setGeometry(20, 20, 1024, 600);
    view->setWindowTitle(QStringLiteral("dump Diff History"));
    view->setPlainText(differs ? lines.join(QLatin1Char('\n')) : QStringLiteral("Kein Unterschied"));
    view->show();
}

void DevDiagnostics::checkInvariants()
{
    const QString path = homeFile(QStringLiteral("invariantAll.txt"));
    // The check runs between opening and ending the log, so what it logs lands in the file shown
    // afterwards. Without a case the window still opens.
    vn_openLogFile(path, false);
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->invariantAll();
    vn_deleteLogFile();
    showFileWindow(path, QStringLiteral("invariantAll"), QStringLiteral("InvariantAll: "));
}

void DevDiagnostics::dialogGridWidthTest()
{
    QString notice;
    // A log that is already open stays in use. The notice collects only what this method changes
    // itself, so with an open log and the flag already set the test starts without a message.
    if (!vn_isLogFile()) {
        const QString path = homeFile(QStringLiteral("dialogGrid_mimimumWidth.txt"));
        vn_openLogFile(path, false);
        notice = QStringLiteral("Der Dateiname der Log-Datei ist \"") + path
                 + QStringLiteral("\"\nDie Log-Datei muss nach dem Test über das Menü geschlossen werden.\n");
    }
    if (!(vn_getTestFlags() & noAssertMessages)) {
        setNoAssertMessages(true);
        if (!notice.isEmpty())
            notice += QLatin1Char('\n');
        notice += QStringLiteral("Das TestFlag TESTFLAG_NO_ASSERT_MSG wurde gesetzt."
                                 "\nDas TestFlag muss nach dem Test manuell über das Menü zurückgesetzt werden.\n");
    }
    if (!notice.isEmpty())
        informLogFile(&m_window, notice);
    vn_runTest(QStringLiteral("GUITEST.est.*"));
}

void DevDiagnostics::chooseLogFile()
{
    const QString chosen =
        vnFileDialog::getSaveFileName(&m_window, QStringLiteral("LogFile"), homeFile(QStringLiteral("logFile.txt")));
    if (chosen.isEmpty() || KvoServices::refuseOpenCaseFile(&m_window, chosen))
        return;
    // The running log is ended only after a new name is settled, so cancelling the dialog leaves
    // it as it was.
    if (vn_isLogFile())
        vn_deleteLogFile();
    vn_openLogFile(chosen, false);
}

void DevDiagnostics::setNoAssertMessages(bool on)
{
    // Only the one bit changes: flags of 0x0003 become 0x4003 when switched on and 0x0003 again
    // when switched off. The result applies to the running program at once and is stored in the
    // ini as well.
    const quint32 flags = on ? (vn_getTestFlags() | noAssertMessages) : (vn_getTestFlags() & ~quint32(noAssertMessages));
    vn_setTestFlags(flags);
    FenuIni().writeInt(QStringLiteral("TestFlags"), static_cast<int>(flags), true);
}
