/*
 * Runs the banking set-up from the first checks to the closing messages. The run finds the storage
 * account of the case, builds the wizard with its data object and three pages, and jumps straight
 * to the account choice when a usable connection already delivers accounts. The pages share
 * nothing but that data object: it holds the account, the status and the loaded accounts and
 * bookings, and it brings back the count for the final message. After a completed run the
 * bookkeeping, the command bars, the help page and the tax calculation are brought up to date. The
 * message on an identity check stands apart from this flow.
 */
#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"

#include "core/text/stringhelper.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungpage1.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungpage2.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungpage3.h"
#include "services/finance/overview/tolmbankingplugin.h"

#include "accounts/booking/bookinghelper.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbasebuildlist.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vnprojectmainwindow.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/style/vnicons.h"
#include "gui/widgets/vnprogressdialog.h"
#include "kvoservices/dialog/darkenwidget.h"
#include "kvoservices/message/message.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

namespace {

// Registers the maker of the data object under its class name while the program's static objects
// are set up. startBankingEinrichtungWizard asks the factory for the same name, so both must go on
// using className().
const bool s_registered = vnAddDatenBaseBuildList(BankingEinrichtungWizard_::className(),
                                                  [] { return std::make_unique<BankingEinrichtungWizard_>(); });

// The ribbon, or the toolbar variant of it, shows the booking state anew.
void refreshCommandBars()
{
    // The toolbar variant counts only while the ribbon component is on; without the ribbon nothing
    // is refreshed here.
    if (!vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon))
        return;
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)) {
        if (vnRibbonToolbarView* view = vnRibbonToolbarView::getInstance())
            view->updateView();
    } else if (vnRibbonView* view = vnRibbonView::getInstance()) {
        view->updateView();
    }
}

QString finalMessageText(quint32 added)
{
    // The year in the tip is itself a macro. arg puts it in at each %1 first and the macro pass
    // runs over the joined text, so it is expanded with the rest; in the reverse order the user
    // would see the raw macro.
    const QString tip = QStringLiteral("$IF(isModiActive(BEL);$Y();$Y(1))");
    if (added > 0)
        return vn_replaceMacroText(
            QStringLiteral("Ihre Buchungen werden jetzt automatisch in den passenden Bereichen Ihrer Steuererklärung angezeigt. "
                           "Zum Aufruf Ihrer Buchungen klicken Sie auf den blauen Schalter unten rechts.<table width=\"100%\"><tr>"
                           "<td align=\"center\">$IMAGE(DLG_KLICKBLAUERSCHALTER,387,124)</td></tr></table><b>Tipp für Ihre "
                           "nächste Steuererklärung %1:</b><br />Aktivieren Sie die automatische Umsatzabfrage in $TR(kontolupe)"
                           " - oder rufen Sie jeweils rechtzeitig Ihre Buchungen ab. So sammeln Sie fortlaufend alle Buchungen"
                           " in $TR(kontolupe) und sind bestens für Ihre Steuererklärung %1 vorbereitet.")
                .arg(tip));
    // Reached with a count of 0, which also covers a run that changed the choice without gaining
    // bookings, as the count never falls below 0.
    return vn_replaceMacroText(QStringLiteral("Sie haben $TR(kontolupe) erfolgreich eingerichtet.<br /><br />"))
        + QStringLiteral("<b>Hinweis zu den Buchungen:</b><br />Es wurden keine Buchungen importiert, die als steuerlich "
                         "relevant eingestuft wurden.<br /><br />")
        + vn_replaceMacroText(QStringLiteral("<b>Tipp für Ihre Steuererklärung %1:</b><br />").arg(tip))
        + vn_replaceMacroText(QStringLiteral("Um keine relevanten Buchungen für das nächste Jahr zu vergessen, führen Sie "
                                             "bitte regelmäßig Umsatzabfragen in $TR(kontolupe) durch. So sind Sie bestens "
                                             "für Ihre Steuererklärung %1 vorbereitet.")
                                  .arg(tip));
}

// Step 4: the storage account the case belongs to.
void findCaseAccount(BankingEinrichtungWizard_& data, vnCloudAccessManager& manager)
{
    const auto* window = qobject_cast<vnProjectMainWindow*>(vnCommonApplication::commonMainWidget());
    const QString fileName = window ? window->getFName(0) : QString();
    // A case kept in the cloud names its account in a descriptor beside it, the case's file name
    // with ".acc" added, and that account holds even when nobody is logged in. For other cases the
    // account logged in now is taken; with no log-in the id stays empty and the first page has to
    // settle it.
    if (vnTolmCloudUtils::isTolmCloudFall(fileName)) {
        const cloudFile descriptor = cloudFile::fromAccFile(fileName + QStringLiteral(".acc"));
        data.userGlobalId = descriptor.accountId;
        data.zelkkonto = descriptor.accountName;
        // The status belongs to whoever is logged in, which need not be the account of the
        // descriptor. The caller compares the two ids before it relies on the status.
        if (manager.isLoggedIn())
            data.status = manager.lastFinanzenStatus();
    } else if (manager.isLoggedIn()) {
        data.userGlobalId = manager.accountId();
        data.zelkkonto = manager.accountName();
        data.status = manager.lastFinanzenStatus();
    }
}

// In a case of the profit determination every account connected becomes a
// bank connection of its bookkeeping, whose turnovers it can take.
void connectAccountsToBookkeeping(KVO::TolmBankingPlugin* plugin)
{
    // Other kinds of case have no bookkeeping to connect, so they leave here, as does a run
    // without the plug-in.
    if (!plugin || !KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        return;
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), true);
    if (!accounts)
        return;
    Umsatzuebernahme connections(*accounts);
    // Goes by the visible accounts, the choice just stored by the last page, so accounts left
    // unticked get no connection.
    for (const KVO::BookingAccount& account : plugin->getVisibleBookingAccounts().getAllAccounts(false))
        connections.verbinden(account);
}

// Step 13: a booking overview with nothing left to show closes.
void closeEmptyOverview(QWidget* parent, KVO::TolmBankingPlugin* plugin)
{
    QWidget* overview = nullptr;
    // The set-up can be started from the overview itself, which is then the parent; otherwise an
    // open one is looked for beneath the main window.
    if (parent && parent->objectName() == QLatin1String("KVOBankingOverviewDialog"))
        overview = parent;
    else if (QWidget* main = vnCommonApplication::commonMainWidget())
        overview = main->findChild<QWidget*>(QStringLiteral("KVOBankingOverviewDialog"));
    // Without the plug-in it cannot be told whether accounts are left, so the overview stays open.
    if (overview && plugin && plugin->getVisibleBookingAccounts().isEmpty())
        overview->close();
}

} // namespace

void bankingSetupAssert(const char* source, int line, const QString& condition, const QString& message)
{
    // Logs and returns to the caller, so each caller has to decide for itself whether to leave or
    // go on.
    kvo_logAssert(source, line, condition + QLatin1Char(' ') + message);
}

void BankingEinrichtungWizard_::Clear()
{
    userGlobalId.clear();
    zelkkonto.clear();
    kontencount = 0;
    status = FinanzenStatus();
    buchungencount = 0;
    accounts.clear();
    bookings.clear();
    alreadyConfigured = false;
}

bool BankingEinrichtungWizard_::loadBankingAccounts(bool showProgress)
{
    Q_UNUSED(s_registered)
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    // Fails before the lists are touched, so accounts from an earlier load survive a call made
    // without a log-in.
    if (!manager || !manager->isLoggedIn()) {
        bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("manager != nullptr && manager->isLoggedIn()"),
                  QStringLiteral("vnCloudAccessManager error (@m. harvel)"));
        return false;
    }
    // Owned by this call, so the window goes away at the return, whatever the outcome.
    std::unique_ptr<vnProgressDialog> progress;
    if (showProgress) {
        progress = std::make_unique<vnProgressDialog>();
        // Minimum and maximum both 0 make Qt show a busy bar without a percentage, as the amount
        // to load is not known here.
        progress->setRange(0, 0);
        progress->setLabelText(QStringLiteral("tolm:Banking - Ihre Konten werden aktualisiert"));
        progress->setCancelButtonText(QStringLiteral("Abbrechen"));
        connect(progress.get(), &QProgressDialog::canceled, this, &BankingEinrichtungWizard_::cancelLoadBankingAccounts);
        progress->show();
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Queued, so that updateNetworking runs from the event loop and not in the middle of the
    // manager's own signal. The connection is kept in order to cut it after the load; otherwise
    // each further load would add one more.
    const QMetaObject::Connection pumping = connect(manager, &vnCloudAccessManager::loadProgress, this,
                                                    &BankingEinrichtungWizard_::updateNetworking, Qt::QueuedConnection);
    // Both lists are emptied before the request, so a request that fails leaves no accounts of an
    // earlier load that could pass for fresh ones.
    accounts.clear();
    bookings.clear();
    QByteArray bytes;
    bool loaded = false;
    // The request names the tax year of the case. Its answer is read in two stages, the transfer
    // and then the parsing, and loaded turns true only when both succeed.
    if (!manager->getBookings(GetGlobal()->getSteuerjahr_4(0), bytes).isOk()) {
        bankingSetupAssert(__FILE__, __LINE__, QString(), QStringLiteral("Fehler beim Laden der Buchungen (@m. harvel)"));
    } else {
        loaded = KVO::BookingHelper::retriveGetBookingsResult(StringHelper::fromUtf8(bytes), accounts, bookings);
        if (!loaded)
            bankingSetupAssert(__FILE__, __LINE__, QString(), QStringLiteral("(retriveGetBookingsResult) Fehler beim Laden der Buchungen (@m. harvel)"));
    }
    disconnect(pumping);
    // Qt stacks override cursors, so the one set above needs exactly one restore. There is no
    // return between the two; an early one added there would leave the wait cursor standing.
    if (!showProgress)
        QGuiApplication::restoreOverrideCursor();
    return loaded;
}

void BankingEinrichtungWizard_::cancelLoadBankingAccounts()
{
    // Aborts through the manager and not through the load, which then ends as a failed request and
    // cleans up on its normal way out.
    if (vnCloudAccessManager::hasInstance())
        vnCloudAccessManager::getInstance()->abort();
}

void BankingEinrichtungWizard_::updateNetworking(qlonglong, qlonglong)
{
    // Ignores the byte counts: the call is there to let the progress window repaint and its cancel
    // click arrive while loadBankingAccounts is still busy.
    QCoreApplication::processEvents();
}

BankingEinrichtungWizard::BankingEinrichtungWizard(QWidget* parent)
    : kvoOverlayWizzardDialog(parent, vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING) einrichten")), Qt::WindowFlags(),
                              0, QStringLiteral("dofertig"))
{
    setObjectName(QStringLiteral("BankingEinrichtungWizard"));
    setProgressVisible(false);
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    // The forward button carries the key for going on when a session exists, and the one for
    // logging in when the first page still has to do that.
    if (manager->isLoggedIn()) {
        setButtonKey(forwardButton(), QStringLiteral("doweiter"));
        if (BankingEinrichtungWizard_* own = data())
            own->status = manager->lastFinanzenStatus();
    } else {
        setButtonKey(forwardButton(), QStringLiteral("doanmelden"));
    }
    finishButton()->setText(QStringLiteral("OK"));
    setFixedWidth(780);
    setMinimumHeight(690);
}

BankingEinrichtungWizard_* BankingEinrichtungWizard::data() const
{
    return dynamic_cast<BankingEinrichtungWizard_*>(datenBase());
}

void startBankingEinrichtungWizard(QWidget* parent)
{
    // A sample case comes with its banking prepared, so the run ends with a notice before any
    // cloud check.
    if (vnOptionsGlobal::getBoolOption(OptionKey::BankingFall, OptionSection::FileProperties)) {
        KvoServices::Message::message(parent, vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING)")),
                                      QStringLiteral("In diesem Musterfall ist $TR(TOLMBANKING) bereits vorbereitet. "
                                                     "Eine Einrichtung ist nicht notwendig."));
        return;
    }
    if (!vnTolmCloudUtils::isCloudAvailable() || !vnCloudLoginDialog::checkCloudApi(parent))
        return;

    auto* wizard = new BankingEinrichtungWizard(parent);
    // Created by the registered class name and tied to the wizard, through whose data object the
    // pages reach it. This has to come before findCaseAccount, which fills it.
    auto* data = dynamic_cast<BankingEinrichtungWizard_*>(
        vnDialogFactory::buildDatenBasePtr(wizard, BankingEinrichtungWizard_::className()));
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    findCaseAccount(*data, *manager);
    // A session of another account would deliver that account's bookings into this case, so it is
    // ended and the first page asks for the right log-in. An empty id means no account is fixed
    // yet, and the session may stay.
    if (!data->userGlobalId.isEmpty() && manager->isLoggedIn() && manager->accountId() != data->userGlobalId)
        manager->logout();

    wizard->appendPage(new BankingEinrichtungPage1(BankingEinrichtungWizard_::Page1Id));
    wizard->appendPage(new BankingEinrichtungPage2(BankingEinrichtungWizard_::Page2Id));
    wizard->appendPage(new BankingEinrichtungPage3(BankingEinrichtungWizard_::Page3Id));
    // The order of the conditions saves a request: the load runs only after the account fits and
    // the status is usable. If it fails or brings no accounts, nothing is skipped and the user
    // starts at the first page.
    if (!data->userGlobalId.isEmpty() && manager->isLoggedIn() && manager->accountId() == data->userGlobalId
        && data->status.kontolupeStatus() == FinanzenStatus::Usable && data->loadBankingAccounts(false)
        && !data->accounts.isEmpty()) {
        // Skipping the first two pages makes the account choice the first one shown.
        // alreadyConfigured then changes the question asked on an empty choice as well as the
        // closing message.
        wizard->overjumpPage(true, BankingEinrichtungWizard_::Page1Id);
        wizard->overjumpPage(true, BankingEinrichtungWizard_::Page2Id);
        data->alreadyConfigured = true;
    }

    KvoServices::DarkenWidget::turnOn(parent);
    wizard->showCancelOnLastPage(true);
    wizard->noReturnFromLastPage(true);
    const int state = wizard->showWizzard(kvoOverlayWizzardDialog::kShowState);
    // Fetched outside the branch below because closeEmptyOverview needs it after a cancelled run
    // too.
    KVO::TolmBankingPlugin* plugin = KVO::TolmBankingPlugin::fromFactory();
    KvoServices::DarkenWidget::turnOff(parent);
    if (state == kvoOverlayWizzardDialog::kCompleted) {
        bool hasAccounts = false;
        if (plugin)
            hasAccounts = !plugin->getVisibleBookingAccounts().isEmpty();
        else
            bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("bankingplugin != nullptr"), QStringLiteral("TolmBankingPlugin nullptr"));
        // Three endings: an edited choice, a first set-up with the text that depends on the
        // bookings gained, and no message at all when the user completed the run without any
        // account.
        if (hasAccounts && data->alreadyConfigured) {
            KvoServices::Message::message(
                parent, vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING) - Kontoauswahl wurde bearbeitet")),
                vn_replaceMacroText(QStringLiteral("Sie haben die Auswahl Ihrer Konten erfolgreich bearbeitet. Ihre Buchungen "
                                                   "werden abgerufen und automatisch an den passenden Stellen Ihrer "
                                                   "Steuererklärung angezeigt.")));
        } else if (hasAccounts) {
            KvoServices::Message::message(
                parent, vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING) mit $TR(kontolupe) erfolgreich eingerichtet")),
                finalMessageText(data->buchungencount));
        }
        // Also runs when no account was chosen; the visible list is empty then and nothing gets
        // connected, but the views and the calculation still have to follow the changed choice.
        connectAccountsToBookkeeping(plugin);
        refreshCommandBars();
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
            factory->reloadHelpPage();
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex()))
            steuer->UpdateAll();
    }
    // The data object lives with the wizard: released first, then both go.
    data->release();
    // data must not be used from here on, which is why the closing messages read buchungencount
    // and alreadyConfigured further up.
    delete wizard;
    // Comes last because the overview may be the wizard's own parent, and the wizard should be
    // gone before that window closes. It runs after a cancelled set-up as well.
    closeEmptyOverview(parent, plugin);
}

void showIdentificationResult(QWidget* parent, int status)
{
    const QString failed = QStringLiteral("Identifikation fehlgeschlagen");
    const QString done = QStringLiteral("Identifikation abgeschlossen");
    // Each status ends in one message. 5 is the one that offers the support button; 6 and 7 share
    // a text that allows another try.
    switch (status) {
    case 3:
        KvoServices::Message::message(parent, done, QStringLiteral("Vielen Dank! Sie sind jetzt identifiziert und können die "
                                                                   "Bearbeitung Ihrer Steuererklärung fortsetzen."));
        break;
    case 5:
        KvoServices::runSelectionMessage<int>(
            parent, failed,
            QStringLiteral("Die Identifikation war leider nicht erfolgreich. Bitte wenden Sie sich an unseren Support."),
            {KVO::SelectionMessageButton<int>(0, kvo_getPixmap(QStringLiteral("ICON_SUPPORTINFORMATIONEN"), 24, 0),
                                              QStringLiteral("Support"), QString())},
            KVO::DialogButton::Close, QString());
        break;
    case 6:
    case 7:
        KvoServices::Message::message(parent, failed, QStringLiteral("Die Identifikation war leider nicht erfolgreich. Sie "
                                                                     "können diese jederzeit erneut durchführen."));
        break;
    // Any other number, unknown ones included, is reported as still being transmitted and not as a
    // failure.
    default:
        KvoServices::Message::message(
            parent, done,
            QStringLiteral("Der Status der Identifikation wird an $TR(TOLM_WEB) übermittelt - der Vorgang kann einige Minuten "
                           "dauern. Wir informieren Sie, sobald er abgeschlossen ist."));
        break;
    }
}
