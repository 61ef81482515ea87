#include "imports/tree/importtakeover.h"

#include "accounts/booking/sks0001.h"
#include "banking/bankingcategories.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QHash>
#include <QSet>

namespace {

QString accountOf(const HbsQifBuchung& booking)
{
    return booking.account().isEmpty() ? QStringLiteral("Import") : booking.account();
}

KVO::Booking toCaseBooking(const HbsQifBuchung& imported)
{
    KVO::Booking booking;
    booking.setID(imported.key());
    booking.setSource(ImportTakeover::source());
    booking.setAccountID(accountOf(imported));
    booking.setDate(imported.date());
    booking.setAmount(imported.amount());
    booking.setPerson(imported.name());
    booking.setPurpose(imported.memo().isEmpty() ? QStringList() : QStringList{imported.memo()});
    const BankingCategory* category = BankingCategories::find(imported.category());
    if (category)
        booking.setCategory(category->id, category->name);
    return booking;
}

} // namespace

int ImportTakeover::takeOver(const HbsQifBuchungListe& bookings, QString* error)
{
    Sks0001_::registerRecordClass();
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    auto* record = steuer ? dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true, true, false, false)) : nullptr;
    if (!record) {
        if (error)
            *error = QStringLiteral("Es ist kein Fall geöffnet.");
        return -1;
    }
    QList<KVO::Booking> delivered;
    QHash<QString, QList<KVO::Booking>> byForm;
    KVO::BookingAccounts accounts;
    QSet<QString> accountIds;
    for (const HbsQifBuchung& imported : bookings) {
        if (imported.form().isEmpty())
            continue;
        const KVO::Booking booking = toCaseBooking(imported);
        delivered.append(booking);
        byForm[imported.form()].append(booking);
        if (!accountIds.contains(booking.getAccountID())) {
            accountIds.insert(booking.getAccountID());
            KVO::BookingAccount account;
            account.setSource(source());
            account.setAccountID(booking.getAccountID());
            account.setAccountName(booking.getAccountID());
            account.setActive(true);
            accounts.appendAccount(account);
        }
    }
    if (delivered.isEmpty())
        return 0;
    qint32 added = 0, addedOrChanged = 0, unchanged = 0;
    if (record->setBookings(KVO::Booking::toJSON(delivered), source(), added, addedOrChanged, unchanged)
        != KVO::BookingStore::Ok) {
        if (error)
            *error = QStringLiteral("Die Buchungen konnten nicht gespeichert werden.");
        return -1;
    }
    record->setVisibleBookingAccountIds(accounts.toJSON(), true);
    for (auto it = byForm.cbegin(); it != byForm.cend(); ++it)
        record->assignBookings(it.value(), it.key(), QString());
    return delivered.size();
}
