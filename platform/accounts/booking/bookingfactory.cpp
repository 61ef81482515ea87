/*
 * Keeps one plug-in per type for the whole process and combines their bookings and accounts into
 * single answers. Callers get the factory from instance() and hand plug-ins over with addPlugin;
 * the other operations then walk the map in ascending type order. That order also fixes the
 * positions getBookingRange counts by.
 */
#include "accounts/booking/bookingfactory.h"

#include "accounts/booking/sks0001.h"
#include "base/winapi/moduleregistry.h"

namespace KVO {

// Runs once, on the first call of instance(), so the types are registered before a plug-in can be
// added.
BookingFactory::BookingFactory()
{
    registerBookingMetaTypes();
    Sks0001_::registerRecordClass();
}

BookingFactory* BookingFactory::instance()
{
    static BookingFactory factory;
    // The accounts module counts as loaded from its first use.
    static const bool noted = [] {
        KvoPlatformApi::WinApi::SI::noteModuleLoaded(QStringLiteral("fkont18.dll"));
        return true;
    }();
    Q_UNUSED(noted)
    return &factory;
}

void BookingFactory::addPlugin(int type, BookingPlugin* plugin)
{
    std::unique_ptr<BookingPlugin>& held = m_plugins[type];
    // Resetting to the pointer already held would delete the plug-in and keep a dangling pointer.
    // Passing null deletes the held one but leaves its entry, which is why the loops below test
    // for null.
    if (held.get() != plugin)
        held.reset(plugin);
}

BookingPlugin* BookingFactory::getPlugin(int type) const
{
    const auto found = m_plugins.find(type);
    return found == m_plugins.end() ? nullptr : found->second.get();
}

void BookingFactory::clear()
{
    m_plugins.clear();
}

QList<Booking> BookingFactory::getBookings(bool all)
{
    QList<Booking> bookings;
    for (auto& [type, plugin] : m_plugins) {
        if (plugin)
            bookings += plugin->getBookings(all);
    }
    return bookings;
}

QList<Booking> BookingFactory::getBookingRange(bool all, int from, int count)
{
    QList<Booking> bookings;
    for (auto& [type, plugin] : m_plugins) {
        if (bookings.size() >= count)
            break;
        if (!plugin)
            continue;
        int total = 0;
        // Example with plug-ins of 30 and 50 bookings, from 20 and count 20: the first gives its
        // last 10, from becomes max(0, 20 - 30) = 0, and the second is asked for 10 from its
        // start. With from 40 the first gives none and the second starts at 10.
        bookings += plugin->getBookingRange(all, from, count - bookings.size(), total);
        // The range goes on at the start of the next plug-in's bookings.
        from = std::max(0, from - total);
    }
    return bookings;
}

bool BookingFactory::updateBookings(const QList<Booking>& bookings, qint32& count)
{
    count = 0;
    bool stored = false;
    for (auto& [type, plugin] : m_plugins) {
        qint32 changed = 0;
        // A plug-in that stored does not end the loop; changed counts only when its plug-in
        // reports success.
        if (plugin && plugin->updateBookings(bookings, changed)) {
            stored = true;
            count += changed;
        }
    }
    return stored;
}

BookingAccounts BookingFactory::getActiveAccounts()
{
    BookingAccounts accounts;
    for (auto& [type, plugin] : m_plugins) {
        if (!plugin)
            continue;
        // False keeps accounts whose isActive() is false; appendAccount drops one that an earlier
        // plug-in already named.
        for (const BookingAccount& account : plugin->getVisibleBookingAccounts().getAllAccounts(false))
            accounts.appendAccount(account);
    }
    return accounts;
}

int BookingFactory::countActiveAccounts()
{
    return getActiveAccounts().countAccounts();
}

int BookingFactory::countBookings()
{
    int count = 0;
    for (auto& [type, plugin] : m_plugins) {
        if (plugin)
            count += plugin->countBookings();
    }
    return count;
}

} // namespace KVO
