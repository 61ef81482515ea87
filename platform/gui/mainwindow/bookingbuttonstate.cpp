#include "gui/mainwindow/bookingbuttonstate.h"

#include "accounts/booking/bookingfactory.h"
#include "core/macro/macrotext.h"
#include "core/text/stringhelper.h"

namespace {

constexpr int kBankingPlugin = 0;

} // namespace

BookingButtonState BookingButtonState::current(bool caseOpen)
{
    BookingButtonState state;
    if (!caseOpen)
        return state;
    state.visible = true;
    KVO::BookingFactory* factory = KVO::BookingFactory::instance();
    if (factory->countActiveAccounts() == 0) {
        state.text = vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING) einrichten"));
        state.slot = "startBankingEinrichtung";
        return state;
    }
    KVO::BookingPlugin* plugin = factory->getPlugin(kBankingPlugin);
    const int open = plugin ? plugin->countUnassignedBookings() : 0;
    state.text = open == 1 ? QStringLiteral("1 Buchung offen") : QStringLiteral("%1 Buchungen offen").arg(StringHelper::getNumWithFlags(open, StringHelper::GermanForm));
    state.slot = "showBankingOverview";
    return state;
}
