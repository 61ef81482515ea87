// The window's small services: help, fly-outs, video, visited forms,
// navigation steps and filter, the print check.
#include "mainapp/fenuutility.h"

#include "core/data/datentyp.h"
#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "gui/util/findwidgetbyname.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/videopopup.h"
#include "gui/help/vnhelpbrowser.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/util/guihelper.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/widgets/vntoolbaroverlay.h"
#include "interview/personenlist.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QApplication>

namespace {

// The legal texts' help files by the page's prefix.
struct LegalHelp
{
    // Compared with the start of a topic without regard to case. No prefix in the table begins
    // another, so the order of the rows does not matter.
    const char* prefix;
    int helpFile;
};
const LegalHelp legalHelp[] = {
    {"gesetze/", KVO::FenuHelp::LawsHelp},
    {"urteile/", KVO::FenuHelp::RulingsHelp},
    {"verwaltungsanweisungen/", KVO::FenuHelp::InstructionsHelp},
    {"bfh/", KVO::FenuHelp::FederalCourtHelp},
};

// Null when the active index has no case; the callers test for that before they use it.
Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace

void WindowUtilities::showHelp(int id)
{
    // Every id except the context help goes straight to the help with the current mode. The
    // context help is turned into a command instead: the top dialog gets it if one is open, else
    // the window.
    if (id != CommandId::ContextHelp) {
        vn_fenuHelp(&m_window, id, long(KVO::Project::getCurrentModi()));
        return;
    }
    if (zWinDialog* top = GetFensterStack(1)->GetTop())
        PostQtWmCommand(*top, CommandId::DialogHelp, 0);
    else
        PostQtWmCommand(m_window, CommandId::SpecialistHelp, 0);
}

WindowUtilities::HelpTopic WindowUtilities::helpTopic(const QString& topic)
{
    // The first two parts count and the rest is dropped: "a.chm;p1;x" gives file "a.chm" and page
    // "p1". This test comes first, so a topic with a semicolon never reaches the prefix table.
    if (topic.contains(QLatin1Char(';')))
        return {topic.section(QLatin1Char(';'), 0, 0), topic.section(QLatin1Char(';'), 1, 1)};
    for (const LegalHelp& legal : legalHelp) {
        // The prefix only picks the file; the page keeps the whole topic, so "Gesetze/x.htm" stays
        // as it is, prefix included.
        if (topic.startsWith(QLatin1String(legal.prefix), Qt::CaseInsensitive))
            return {KVO::FenuHelp::getHelpFileName(legal.helpFile, -1), topic};
    }
    return {GetGlobal()->Getfachhilf_hlp(), topic};
}

void WindowUtilities::showHelp(const QString& topic)
{
    // FenuHelp::call refuses a help file outside the help folder.
    const HelpTopic help = helpTopic(topic);
    KVO::FenuHelp::call(help.file, 2, help.page);
}

// The help centre reads the help anew and shows in the help window what it
// found, so that the menu entry never passes unseen.
void WindowUtilities::updateHelpCenterFromMenu()
{
    // Without a browser the help is called once to create one; if that fails there is nothing to
    // refresh. The lines below rely on a successful call having left a browser behind.
    if (!vnHelpBrowser::existing() && !KVO::FenuHelp::call(QString(), 2, QString()))
        return;
    vnHelpBrowser* browser = vnHelpBrowser::existing();
    browser->helpCenter()->refresh();
    browser->showPanel(vnHelpCenter::Search);
    browser->show();
    browser->raise();
}

void WindowUtilities::replaceToolbarOverlay(QWidget* anchor, QWidget* parent, int kind)
{
    // The window's private data holds the one open fly-out. A QPointer becomes null by itself when
    // the widget is destroyed elsewhere, so the test below does not meet a dangling pointer.
    QPointer<vnToolbarOverlay>& overlay = m_window.d->toolbarOverlay;
    if (overlay) {
        // Not deleted at once: the request may come from a button inside it.
        overlay->hide();
        overlay->deleteLater();
        // Cleared at once, because the hidden widget lives on until the event loop deletes it and
        // would otherwise still count as open.
        overlay = nullptr;
    }
    // A null anchor means closing only; closeToolbarOverlay relies on this.
    if (!anchor)
        return;
    overlay = new vnToolbarOverlay(anchor, parent, kind, false);
    overlay->show();
}

void WindowUtilities::openToolbarOverlay(const char* anchorName, int kind)
{
    // An unknown control name yields the main window from findToolbarControl, so the fly-out then
    // points at the window. If the result is no widget, the cast gives null and an open fly-out is
    // merely closed.
    replaceToolbarOverlay(qobject_cast<QWidget*>(findToolbarControl(QLatin1String(anchorName))), &m_window, kind);
}

// Without the start page's workshop button the fly-out points at the
// window, so that the entry of the menu is never without an answer.
void WindowUtilities::openWorkshopOverlay()
{
    QWidget* target = GuiHelper::getTargetWidget(QStringLiteral("Workshops"));
    replaceToolbarOverlay(target ? target : &m_window, vnCommonApplication::appMainWidget(false),
                          vnToolbarOverlay::Workshops);
}

QObject* WindowUtilities::findToolbarControl(const QString& name) const
{
    // The two variants search different places: one the toolbar with its nested children, the
    // other the ribbon. Neither falls back to the other's place, only to the main window at the
    // end.
    if (GetGlobal()->isNUVVersion()) {
        if (vnToolBar* toolbar = vn_getToolBar(1)) {
            if (QWidget* control = toolbar->findChild<QWidget*>(name, Qt::FindChildrenRecursively))
                return control;
        }
    } else if (vnRibbonView* ribbon = vnRibbonView::getInstance()) {
        if (QWidget* control = ribbon->getControl(name))
            return control;
    }
    return vn_getCommonMainWindow();
}

void WindowUtilities::showVideo(int id, int needCD)
{
    // Id 0 asks for the video of the form being edited, found through the dialog's path and its
    // navigation node. If the node is missing or has no video, id stays 0 and the check below ends
    // the call, as it does for negative ids.
    if (id == 0) {
        const zWinDialog* dialog = GetFensterStack(1)->GetEditTop();
        if (!dialog)
            return;
        vnNaviTreeBase_* tree = vn_getNaviTree();
        const vnNaviNode* node = tree ? tree->getNode(dialog->getDlgPath()) : nullptr;
        if (node && node->getVideoId() != 0)
            id = node->getVideoId();
    }
    if (id <= 0)
        return;
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // A video started from an open video window takes that window's parent. Qt destroys children
    // with their parent, so the new pop-up would otherwise go down with the old one.
    if (parent && parent->inherits("VideoDialog"))
        parent = parent->parentWidget();
    vn_buildVideoPopupWidget(parent, id, needCD, StartCenterRules::videoTitle(id));
}

void WindowUtilities::addVisitedNode(const QString& dataPath)
{
    Steuer* steuer = activeCase();
    if (!steuer)
        return;
    // A leading "-" marks the visit with the flag.
    if (dataPath.startsWith(QLatin1Char('-')))
        steuer->addVisitedNode(vnPath(dataPath.mid(1)), true);
    else
        steuer->addVisitedNode(vnPath(dataPath), false);
}

void WindowUtilities::removeVisitedNode(const QString& dataPath)
{
    // The path is used as given: the leading "-" that addVisitedNode understands is not stripped
    // here.
    if (Steuer* steuer = activeCase())
        steuer->removeVisitedNode(vnPath(dataPath));
}

void WindowUtilities::getTreeNodeVisible(const QString& dlgPath, int& erg)
{
    // Set first, so that a missing tree, an unknown path and a hidden node all give 0.
    erg = 0;
    vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(dlgPath) : nullptr;
    if (node && node->isVisible())
        erg = 1;
}

void WindowUtilities::nextDlg(NVOpenTyp step)
{
    // Without a navigation view no step is taken, not even NV_OPEN_LASTDLG, which goes through the
    // window instead of the view.
    vnNaviView* view = m_window.getMainNaviView();
    if (!view)
        return;
    switch (step) {
    case NV_OPEN_NEXT: view->openNext(); break;
    case NV_OPEN_PREV: view->openPrev(); break;
    case NV_OPEN_NEXT_ISSUE: view->openNextIssue(); break;
    case NV_OPEN_PREV_ISSUE:
    case NV_OPEN_PREV_ISSUE_ALT: view->openPrevIssue(); break;
    case NV_OPEN_NEXT_THEME: view->openNextTheme(); break;
    case NV_OPEN_PREV_THEME: view->openPrevTheme(); break;
    case NV_OPEN_LASTDLG: m_window.openDialog(QStringLiteral("LASTDLG")); break;
    }
}

void WindowUtilities::ensureFilter(bool updateNavi)
{
    Steuer* steuer = activeCase();
    if (!steuer)
        return;
    // Taken before ensureFilter, so that a change made there and one made by the loop below both
    // count for the comparison at the end.
    const int oldFilter = steuer->getMainFilter();
    steuer->ensureFilter();
    if (steuer->getMainFilter() != Steuer::getFilterDefaultValue()) {
        // Top dialog, its data or both may be missing; data is then null and the loop does not
        // run.
        const zWinDialog* top = GetFensterStack(1)->GetTop();
        const DatenBase* data = top ? top->GetEditDatenPtr() : nullptr;
        const vnPath dataPath = data ? vnPath(data->GetPath()) : vnPath();
        // The topic of the form being edited stays in the filter.
        for (int index = 0; data && index <= 24; ++index) {
            // One bit for each topic: index 3 gives 8, and the last index, 24, gives 16777216.
            // Bits already in the filter are skipped.
            const int bit = 1 << index;
            if (steuer->getMainFilter() & bit)
                continue;
            for (const QString& path : steuer->getDBPathesOfFilter(bit)) {
                if (dataPath.startsWith(vnPath(path))) {
                    steuer->setMainFilter(steuer->getMainFilter() | bit);
                    // Leaves only the loop over this topic's paths; the remaining bits are still
                    // tested, so one form can add several topics.
                    break;
                }
            }
        }
    }
    // The tree is rebuilt only if the filter really differs from its value on entry.
    if (updateNavi && steuer->getMainFilter() != oldFilter)
        m_window.updateNaviTree();
}

void WindowUtilities::printTest()
{
    vn_logInfo(QStringLiteral("printTest()"));
    ViewControllerBase* controller = m_window.getViewControllerBase();
    if (!controller) {
        vn_logError(QStringLiteral("printTest: keine Ansichtssteuerung"));
        // A test run has to end here too, or its event loop would go on with nothing left to do.
        if (vn_isAnyTest())
            QCoreApplication::quit();
        return;
    }
    // These printer options are stored before the first command runs and are not put back
    // afterwards.
    vnOptionsGlobal::updateOptionData(DatenTyp(1u), OptionKey::Abgabeart, OptionSection::Printer);
    for (const char* key : {"AusdruckEigeneUnterlagen", "AusdruckFinanzamt", "AusdruckMandant", "AuswahlStpfl",
                            "AuswahlGatte"})
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QLatin1String(key), OptionSection::Printer);
    // Calls the window's command handler directly instead of posting, so each call has returned
    // before the next step begins. The event lives on the stack only for that call.
    const auto run = [this](unsigned short id) {
        vnCommandEvt evt(&m_window, id);
        m_window.command(&evt);
    };
    run(CommandId::FormPreview);
    FormularApp* preview = controller->getFormularView(false, FormViewer);
    // The chain stops at the first missing part of the preview. A failure is logged but does not
    // end the check; the printing commands still run.
    if (preview && preview->getFormView() && preview->getFormView()->getFtvBox2())
        vn_logInfo(QStringLiteral("printTest: Formularvorschau wird angezeigt."));
    else
        vn_logError(QStringLiteral("printTest: Formularvorschau nicht angezeigt."));
    run(CommandId::QuickPrintTaxpayer);
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    // The spouse's print follows only if both hand in a return; a missing list of persons counts
    // as no.
    if (persons && persons->getBeideErklaerungenAbgabe())
        run(CommandId::QuickPrintSpouse);
    run(CommandId::DefaultView);
    vn_logInfo(QStringLiteral("printTest() ende"));
    // The test run's loop ends; closing the window would ask to save.
    if (vn_isAnyTest())
        QCoreApplication::quit();
}
