#pragma once

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingplugin.h"
#include "accounts/booking/bookingstore.h"

// A banking plug-in over a booking store of its own, as a case would hold it.
class OverviewPlugin : public KVO::BookingPlugin
{
public:
    OverviewPlugin() : KVO::BookingPlugin(0) {}

    // Registers a new plug-in with the factory (which owns it) holding the
    // bookings and the chosen accounts.
    static OverviewPlugin* install(const QList<KVO::Booking>& bookings, const QVector<KVO::BookingAccount>& accounts = {})
    {
        auto* plugin = new OverviewPlugin;
        qint32 a = 0, b = 0, c = 0;
        plugin->store.setBookings(KVO::Booking::toJSON(bookings), QStringLiteral("KONTOLUPE"), a, b, c);
        KVO::BookingAccounts chosen;
        for (const KVO::BookingAccount& account : accounts)
            chosen.appendAccount(account);
        plugin->store.setVisibleBookingAccountIds(chosen.toJSON(), false);
        KVO::BookingFactory::instance()->addPlugin(0, plugin);
        return plugin;
    }

    static KVO::BookingAccount account(const char* id, const char* name, const char* number)
    {
        KVO::BookingAccount account;
        account.setAccountID(QLatin1String(id));
        account.setSource(QStringLiteral("KONTOLUPE"));
        account.setAccountName(QLatin1String(name));
        account.setKonto(QLatin1String(number));
        return account;
    }

    // All bookings: the fixture's accounts are not the store's choice. The
    // overview reads them in ranges, as from the case's store.
    QList<KVO::Booking> getBookings(bool) override { return store.getBookings(true); }
    QList<KVO::Booking> getBookingRange(bool, int from, int count, int& total) override
    {
        return store.getBookingRange(true, from, count, total);
    }
    bool updateBookings(const QList<KVO::Booking>& bookings, qint32& count) override
    {
        return store.updateBookings(KVO::Booking::toJSON(bookings), count) == KVO::BookingStore::Ok;
    }
    KVO::BookingAccounts getVisibleBookingAccounts() override { return store.visibleAccounts(); }

    KVO::BookingStore store;
};
