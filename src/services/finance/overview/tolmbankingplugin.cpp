#include "services/finance/overview/tolmbankingplugin.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/sks0001.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/vnoptionsglobal.h"

namespace {

// The program reads the case's bookings from its first load on, before the
// booking factory is made.
const bool s_bookingsRecord = (Sks0001_::registerRecordClass(), true);

} // namespace

namespace KVO {

TolmBankingPlugin* TolmBankingPlugin::fromFactory()
{
    return dynamic_cast<TolmBankingPlugin*>(BookingFactory::instance()->getPlugin(0));
}

Sks0001_* TolmBankingPlugin::bookingsRecord(bool create)
{
    Q_UNUSED(s_bookingsRecord)
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return nullptr;
    return dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), create, true, false, false));
}

bool TolmBankingPlugin::setBookings(const QList<Booking>& bookings, const QString& source, qint32& added,
                                    qint32& addedOrChanged, qint32& unchanged)
{
    added = addedOrChanged = unchanged = 0;
    if (bookings.isEmpty() || source.isEmpty())
        return false;
    Sks0001_* record = bookingsRecord(true);
    if (!record || record->setBookings(Booking::toJSON(bookings), source, added, addedOrChanged, unchanged) != 0)
        return false;
    m_changed = true;
    return true;
}

bool TolmBankingPlugin::updateBookings(const QList<Booking>& bookings, qint32& count)
{
    count = 0;
    if (bookings.isEmpty())
        return false;
    Sks0001_* record = bookingsRecord(false);
    if (!record || record->updateBookings(Booking::toJSON(bookings), count) != 0)
        return false;
    m_changed = true;
    return true;
}

QList<Booking> TolmBankingPlugin::getBookings(bool all)
{
    Sks0001_* record = bookingsRecord(false);
    if (!record)
        return {};
    m_changed = false;
    return record->getBookings(all);
}

QList<Booking> TolmBankingPlugin::getBookingRange(bool all, int from, int count, int& total)
{
    total = 0;
    Sks0001_* record = bookingsRecord(false);
    if (!record)
        return {};
    m_changed = false;
    return record->getBookingRange(all, from, count, total);
}

QList<Booking> TolmBankingPlugin::getBookingsForDialog(const QString& datapath, bool all)
{
    Sks0001_* record = bookingsRecord(false);
    return record ? record->getBookingsForDialog(datapath, all) : QList<Booking>();
}

bool TolmBankingPlugin::assignBookings(const QList<Booking>& bookings, const QString& datapath, const QString& field)
{
    if (bookings.isEmpty() || datapath.isEmpty() || field.isEmpty())
        return false;
    Sks0001_* record = bookingsRecord(false);
    if (record && record->assignBookings(bookings, datapath, field))
        m_changed = true;
    return true;
}

bool TolmBankingPlugin::reassignBookingsForDialog(const QString& oldPath, const QString& newPath)
{
    Sks0001_* record = bookingsRecord(false);
    if (record && record->reassignBookingsForDialog(oldPath, newPath))
        m_changed = true;
    return true;
}

qint32 TolmBankingPlugin::countBookings()
{
    Sks0001_* record = bookingsRecord(false);
    return record ? record->countBookings() : 0;
}

qint32 TolmBankingPlugin::countAccounts()
{
    return getVisibleBookingAccounts().countAccounts();
}

qint32 TolmBankingPlugin::countUnassignedBookings()
{
    Sks0001_* record = bookingsRecord(false);
    return record ? record->countUnassignedBookings(source()) : 0;
}

BookingAccounts TolmBankingPlugin::getVisibleBookingAccounts()
{
    BookingAccounts accounts;
    if (!GetSteuerPtr(ProjektIndex::activeIndex()) || !vnOptionsGlobal::isProg(QStringLiteral("HQ_*"))
        || vnOptionsGlobal::isProg(QStringLiteral("*XKT*")))
        return accounts;
    if (Sks0001_* record = bookingsRecord(false)) {
        QString error;
        accounts.fromJSON(record->getVisibleBookingAccountIds(), error, QString());
    }
    return accounts;
}

qint32 TolmBankingPlugin::countBookingsForActiveAccounts()
{
    Sks0001_* record = bookingsRecord(false);
    return record ? record->countBookingsForActiveAccounts(source()) : 0;
}

QVector<BookingTaxCategory> TolmBankingPlugin::getCategories()
{
    Sks0001_* record = bookingsRecord(true);
    return record ? record->getCategories() : QVector<BookingTaxCategory>();
}

QVector<BookingPathFragments> TolmBankingPlugin::getDatapathFragmentListForTaxCategory(const QString& categoryId)
{
    return bookingsRecord(true) ? Sks0001_::getDatapathFragmentListForTaxCategory(categoryId)
                                : QVector<BookingPathFragments>();
}

bool TolmBankingPlugin::setVisibleBookingAccounts(const BookingAccounts& accounts)
{
    Sks0001_* record = bookingsRecord(true);
    if (!record || record->setVisibleBookingAccountIds(accounts.toJSON(), false) != 0)
        return false;
    m_changed = true;
    return true;
}

} // namespace KVO
