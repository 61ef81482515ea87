#include "mainapp/fenubanking.h"

#include "core/text/stringhelper.h"
#include "mainapp/fenu.h"

#include "accounts/booking/bookinghelper.h"
#include "base/log/vnlog.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/dialogs/vndlginfothek.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"
#include "services/finance/overview/tolmbankingplugin.h"

#include <memory>

namespace {

const QString kTitle = QStringLiteral("Buchungen aktualisieren");
const QString kUpToDate
    = QStringLiteral("Ihre Buchungen sind bereits auf dem neuesten Stand. Es wurde keine Änderung vorgenommen.");

} // namespace

void BankingCommands::startBankingEinrichtung()
{
    startBankingEinrichtungWizard(KvoServices::DialogHelper::getDialogParent());
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->reloadHelpPage();
}

void BankingCommands::getBookingsFromKontolupe()
{
    QWidget* parent = KvoServices::DialogHelper::getDialogParent();
    if (vnOptionsGlobal::getBoolOption(OptionKey::BankingFall, OptionSection::FileProperties)) {
        Hinweis(parent, kUpToDate, kTitle);
        return;
    }
    vnCloudLoginDialog::showIfNeed(parent);
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (!manager->isLoggedIn())
        return;

    auto waiting = std::make_unique<KvoServices::WaitCursor>();
    QByteArray bytes;
    const vnCloudAccessError error = manager->getBookings(GetGlobal()->getSteuerjahr_4(0), bytes);
    if (!error.isOk()) {
        waiting.reset();
        const QString text = error.type() == vnCloudAccessError::NotRegistered
            ? QStringLiteral("Sie sind nicht als Kontolupe-Nutzer registriert.")
            : QStringLiteral("Beim Aktualisieren ihrer Buchungen ist ein Fehler aufgetreten.");
        vnError(parent, text, false, QStringLiteral("Fehler"), 0x2000);
        return;
    }
    KVO::BookingAccounts accounts;
    QList<KVO::Booking> bookings;
    if (!KVO::BookingHelper::retriveGetBookingsResult(StringHelper::fromUtf8(bytes), accounts, bookings))
        return;

    bool changed = false;
    KVO::TolmBankingPlugin* plugin = KVO::TolmBankingPlugin::fromFactory();
    if (!bookings.isEmpty() && plugin) {
        qint32 added = 0, addedOrChanged = 0, unchanged = 0;
        if (plugin->setBookings(bookings, bookings.first().getSource(), added, addedOrChanged, unchanged)) {
            vnDlgInfoThek::refreshBookingWidget();
            m_window.updateNumberOfUnassigendBookings();
            changed = addedOrChanged != 0;
        } else {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("vnFhoMainWindow::getBookingsFromKontolupe - setBookings fehlgeschlagen"));
        }
    }
    waiting.reset();
    Hinweis(parent, changed ? QStringLiteral("Ihre Buchungen wurden erfolgreich aktualisiert.") : kUpToDate, kTitle);
}
