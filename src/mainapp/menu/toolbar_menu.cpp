#include "mainapp/menu/toolbar_menu.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/programvariant.h"
#include "core/project/project.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommands.h"
#include "gui/menu/vnmenu.h"
#include "gui/ribbon/kvohistory.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/ribbon/vnsearchline.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/ribbon/vnzuduzuruzarbutton.h"
#include "gui/viewer/formularapp.h"
#include "mainapp/fenu.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const char* const kSource = "mainapp\\menu\\toolbar_menu";

struct PopupEntry
{
    const char* text;
    int commandId;
    const char* component;  // null: always
};

// The popup of a toolbar button: made once per toolbar, found again by its
// title, attached to the button of its feature.
struct PopupSpec
{
    const char* title;
    unsigned long feature;
    int button;
    const char* assertion;
    int line;
    // The window's slot the popup's triggered signal goes to; null for none.
    const char* slot;
};

const PopupSpec kGrossNet{"Tb_BruttoNetto", vnCommands::GrossNetButton, CommandId::GrossNetPopup,
                          "IDM_GEHALT_BNRECHNERaction", 118, SLOT(command(QAction*))};
const PopupSpec kClientList{"Tb_Liste", vnCommands::ClientListButton, CommandId::ClientListPopup,
                            "IDM_DATEI_MAND_DRUCKENaction", 143, SLOT(post_popupmenu_command(QAction*))};
const PopupSpec kCashBook{"SF_KASSE", vnCommands::CashBookButton, CommandId::CashBookPopup,
                          "IDM_BEARBEITEN_KASSEaction", 199, nullptr};

// The toolbar's popup of that title, searched among all its menus. A popup
// attached to a button shows the button's text as its title (QAction::
// setMenu), so the title it was made with is looked for in its object name.
vnMenu* findPopup(vnToolBar* toolbar, const QString& title)
{
    for (vnMenu* menu : toolbar->findChildren<vnMenu*>()) {
        if (menu->objectName() == title)
            return menu;
    }
    return nullptr;
}

// The entries of the cash-book popup for the case's accounts.
QList<PopupEntry> cashBookEntries(const KontoGlobal& accounts)
{
    QList<PopupEntry> entries{
        {"Export von Kassen", CommandId::ExportCashBooks, "COMPONENTSDB_OPTION_COMP_EUR_EXPORT_KASSE"},
        {"Import der Kassenbuchungen", CommandId::ImportCashBookings,
         "COMPONENTSDB_OPTION_COMP_EUR_IMPORT_KASSENBUCHUNGEN"}};
    if (accounts.getKassenkonto() != 0) {
        entries.append(
            {"Stammdaten importieren", CommandId::ImportCashBook, "COMPONENTSDB_OPTION_COMP_EUR_IMPORT_KASSE"});
        entries.append({"Kassenabschluss", CommandId::CashBookClosing, "COMPONENTSDB_OPTION_COMP_EUR_KASSENABSCHLUSS"});
        entries.append({"Export der Kassenbuchungen", CommandId::ExportCashBookings,
                        "COMPONENTSDB_OPTION_COMP_EUR_EXPORT_KASSENBUCHUNGEN"});
    } else {
        entries.append({"Kasse importieren", CommandId::ImportCashBook, "COMPONENTSDB_OPTION_COMP_EUR_IMPORT_KASSE"});
    }
    return entries;
}

// Makes the popup when the toolbar has none (attaching it to the button of
// its feature, else hiding the button remembered from an earlier toolbar);
// an existing popup is attached to the current button of its feature.
void ensurePopup(vnFhoMainWindow& window, vnToolBar* toolbar, const PopupSpec& spec, const QList<PopupEntry>& entries,
                 QPointer<QAction>& remembered)
{
    const bool feature = window.toolbarFeatures().isFlag(spec.feature);
    if (vnMenu* popup = findPopup(toolbar, QLatin1String(spec.title))) {
        if (!feature)
            return;
        remembered = toolbar->getAction(spec.button);
        if (remembered && remembered->menu() != popup)
            remembered->setMenu(popup);
        return;
    }
    auto* popup = new vnMenu(toolbar, QLatin1String(spec.title));
    for (const PopupEntry& entry : entries) {
        if (!entry.component || vnOptionsGlobal::isComponent(QLatin1String(entry.component)))
            popup->insertAction(QString::fromUtf8(entry.text), entry.commandId, &window, -1, nullptr);
    }
    if (spec.slot)
        QObject::connect(popup, SIGNAL(triggered(QAction*)), &window, spec.slot);
    if (feature) {
        remembered = toolbar->getAction(spec.button);
        if (remembered)
            remembered->setMenu(popup);
        else
            vn_logAssert(kSource, spec.line, "%s", spec.assertion);
    } else if (remembered) {
        remembered->setVisible(false);
    }
}

} // namespace

void ToolbarMenu::initToolbar(unsigned long flags, ViewerType type)
{
    vn_logInfo(QStringLiteral("Init-Toolbar"));
    m_window.vnSteuerMainWindow::initToolbar(flags, type);
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon))
        return;
    vnBannerBar* banner = vn_getBannerBar(1);
    if (banner && !GetGlobal()->isNUVVersion()) {
        KVO::History* history = KVO::HistoryFactory::getHistory(nullptr);
        if (!history) {
            history = KVO::HistoryFactory::getHistory(banner);
            history->setFixedWidth(460);
        }
        if (history) {
            history->refresh();
            history->setVisible(type == InterviewViewer && !vn_isFormularerfassung());
        }
        if (!vnOptionsGlobal::isProg(QStringLiteral("*LOS*"))) {
            auto* search = banner->findChild<vnSearchLine*>();
            if (!search) {
                search = new vnSearchLine(banner, vn_translate(QStringLiteral("DEFAULTTEXT_SUCHE")), 0);
                search->setMinimumWidth(260);
            }
            search->setVisible(type == InterviewViewer && KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL));
        }
        banner->updatePos();
    }
    if (vnToolBar* toolbar = vn_getToolBar(1)) {
        toolbar->removeActionsAndDelete();
        if (type == FormViewer)
            FormularApp::createToolbarActions(true, nullptr);
        else
            vnRibbonToolbarView::getInstanceTax(1);
        toolbar->show();
    }
}

void ToolbarMenu::attachPopups(vnToolBar* toolbar)
{
    static QPointer<QAction> grossNetButton;
    static QPointer<QAction> clientListButton;
    static QPointer<QAction> cashBookButton;
    ensurePopup(m_window, toolbar, kGrossNet,
                {{"&Steuerpflichtiger", CommandId::GrossNetTaxpayer, nullptr},
                 {"&Ehepartner", CommandId::GrossNetSpouse, nullptr}},
                grossNetButton);
    ensurePopup(m_window, toolbar, kClientList,
                {{"Liste sortiert nach Nummer", CommandId::ClientListByNumber, nullptr},
                 {"Liste sortiert nach Bezeichnung", CommandId::ClientListByName, nullptr}},
                clientListButton);
    if (!programIsEur() && !programIsKasse())
        return;
    const KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    if (!accounts)
        return;
    ensurePopup(m_window, toolbar, kCashBook, cashBookEntries(*accounts), cashBookButton);
}

void ToolbarMenu::buildToolbar(unsigned long, ViewerType)
{
    vn_logInfo(QStringLiteral("Build-Toolbar"));
    vnToolBar* toolbar = vn_getToolBar(1);
    if (toolbar)
        attachPopups(toolbar);
    updateToolbar();
    if (toolbar)
        QCoreApplication::sendPostedEvents(toolbar, 0);
}

void ToolbarMenu::updateBannerBar()
{
    vnBannerBar* banner = vn_getBannerBar(1);
    if (!banner)
        return;
    if (auto* taxMeter = banner->findChild<vnZuduzuRuzarButton*>()) {
        const vnOption* background = vnOptionsGlobal::getOption(QStringLiteral("TachoHintergrund"));
        taxMeter->setVisible(background && background->isActive() && !KVO::Project::isModiActive(PROGRAM_MODE::MODUS_AUS_DATEI)
                             && !vn_isBackStageActive());
    }
    banner->updatePos();
}

void ToolbarMenu::updateAccountsButtons(vnToolBar* toolbar)
{
    const KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    const bool chart = accounts && !accounts->getKontenplanName().isEmpty();
    if (vnAction* yearEnd = toolbar->getAction(CommandId::YearEndClosing)) {
        const bool show = accounts && !vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_KASSE"))
                          && chart && accounts->getJahresabschluss() == 0;
        yearEnd->setVisible(show);
        yearEnd->setEnabled(show);
        const KontoGlobal* yearOf = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        const bool before2018 = yearOf && yearOf->getSteuerjahr() < 2018;
        toolbar->setActionText(yearEnd, QStringLiteral("Jahresabschluss"),
                               before2018 ? QStringLiteral("Tb_JahrAbschluss") : QStringLiteral("Tb_JahrAbschluss_Neu"));
    }
    if (vnAction* forms = toolbar->getAction(CommandId::AccountsForms)) {
        const bool show =
            accounts && m_window.toolbarFeatures().isFlag(vnCommands::AccountsFormsButton) && chart
            && (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_EUR"))
                || (accounts->getUstPflicht()
                    && vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_UST")))
                || vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_GST")));
        forms->setVisible(show);
        forms->setEnabled(show);
    }
}

void ToolbarMenu::updateToolbar()
{
    vn_updateRibbonView();
    vnToolBar* toolbar = vn_getToolBar(1);
    if (GetGlobal()->isNUVVersion() && toolbar) {
        if (vn_isFormularerfassung()) {
            if (!toolbar->getAction(CommandId::FormToolbarMark)) {
                toolbar->removeActionsAndDelete();
                toolbar->clear();
                FormularApp::createToolbarActions(true, nullptr);
            }
        } else {
            toolbar->removeActionsAndDelete();
            vnRibbonToolbarView::getInstanceTax(1);
        }
        attachPopups(toolbar);
    }
    updateBannerBar();
    if (!toolbar)
        return;
    if (m_window.toolbarFeatures().isFlag(vnCommands::DeterminationButton)
        && KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY)) {
        if (vnAction* button = toolbar->getAction(CommandId::DeterminationParticipants)) {
            const bool show = GetGlobal()->WelcherFreibetrag() != GESONDERTE_FESTSTELLUNG;
            button->setVisible(show);
            button->setEnabled(show);
        }
    }
    if (m_window.toolbarFeatures().isFlag(vnCommands::YearEndButtons) && KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        updateAccountsButtons(toolbar);
    vnCommands::refreshStates(toolbar);
}
