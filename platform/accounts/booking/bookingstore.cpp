/*
 * Merges bank bookings into one list by source and id and answers from lists worked out
 * beforehand. The bookings stay in held order; two row lists give the newest-first orders and a
 * table per source gives the counts, all three rebuilt by renewOrder() whenever the bookings or
 * the account choice change. Changes of use alone leave the order as it is and only adjust the
 * open count, so they go through BookingStore::setAssigned() rather than straight to the booking.
 * Text input is parsed completely before the store is touched, so malformed text changes nothing.
 */
#include "accounts/booking/bookingstore.h"

#include "base/log/vnlog.h"

#include <QHash>

#include <algorithm>

namespace KVO {

namespace {

// The separator keeps the two parts apart: without it, source "ab" with id "c" and source "a" with
// id "bc" would give the same key.
QString keyOf(const Booking& booking)
{
    return booking.getSource() + QLatin1Char('\x1f') + booking.getID();
}

// Maps each key to its row; of equal keys the last row wins. The rows hold only as long as the
// list is at most appended to, so the callers build the index anew for each operation.
QHash<QString, int> indexByKey(const QList<Booking>& bookings)
{
    QHash<QString, int> index;
    for (int i = 0; i < bookings.size(); ++i)
        index.insert(keyOf(bookings.at(i)), i);
    return index;
}

// Counted as open: not used in the case and not for information only.
bool isOpen(const Booking& booking)
{
    return !booking.isAssigned() && booking.getInfoBookingType() != BookingStore::kInfoBookingType;
}

// Compares the use without the category's name, so a different name alone is no change of use.
bool sameUsage(const Booking& a, const Booking& b)
{
    return a.isAssigned() == b.isAssigned() && a.getDatapath() == b.getDatapath() && a.getField() == b.getField()
        && a.getCategory() == b.getCategory();
}

} // namespace

BookingMergeCounts mergeBookings(QList<Booking>& held, const QList<Booking>& delivered, const QString& defaultSource)
{
    // The last delivery of a booking counts.
    QList<Booking> incoming;
    QHash<QString, int> incomingAt;
    for (Booking booking : delivered) {
        if (booking.getSource().isEmpty())
            booking.setSource(defaultSource);
        if (booking.getID().isEmpty() || booking.getSource().isEmpty()) {
            vn_logWarning(QStringLiteral("Buchung ohne Kennung oder Quelle übergangen"));
            continue;
        }
        const QString key = keyOf(booking);
        // A repeated booking takes the place of its first delivery: A, B, A' becomes A', B. The
        // keys in incoming are therefore unique, which the second loop relies on.
        if (const auto at = incomingAt.constFind(key); at != incomingAt.cend()) {
            incoming[*at] = booking;
        } else {
            incomingAt.insert(key, incoming.size());
            incoming.append(booking);
        }
    }

    BookingMergeCounts counts;
    // Built once before the loop: appending moves no held row, and an appended booking is not
    // looked up again because the incoming keys are unique.
    const QHash<QString, int> heldAt = indexByKey(held);
    for (const Booking& booking : incoming) {
        const auto at = heldAt.constFind(keyOf(booking));
        if (at == heldAt.cend()) {
            held.append(booking);
            ++counts.added;
            // An added booking counts in both fields. With five distinct bookings, two new, one
            // changed and two the same, the result is added 2, addedOrChanged 3, unchanged 2.
            ++counts.addedOrChanged;
            continue;
        }
        Booking& kept = held[*at];
        if (kept.hasSameServiceData(booking)) {
            ++counts.unchanged;
            continue;
        }
        // Starts from the delivered booking and carries the use over from the held one, as a
        // delivery knows nothing of the case's use.
        Booking updated = booking;
        updated.setAssigned(kept.isAssigned());
        updated.setUsage(kept.getDatapath(), kept.getField());
        kept = updated;
        ++counts.addedOrChanged;
    }
    return counts;
}

int BookingStore::setBookings(const QString& json, const QString& source, qint32& added, qint32& addedOrChanged,
                              qint32& unchanged)
{
    // Set first, so that the early returns below leave zeros and not the caller's old values.
    added = addedOrChanged = unchanged = 0;
    if (source.isEmpty())
        return MissingSource;
    QList<Booking> delivered;
    QString error;
    if (!Booking::fromJSON(json, delivered, &error)) {
        vn_logWarning(QStringLiteral("Buchungen nicht übernommen: %1").arg(error));
        return MalformedText;
    }
    const BookingMergeCounts counts = addBookings(std::move(delivered), source);
    added = counts.added;
    addedOrChanged = counts.addedOrChanged;
    unchanged = counts.unchanged;
    return Ok;
}

BookingMergeCounts BookingStore::addBookings(QList<Booking> delivered, const QString& source)
{
    // Before the merge, so that what is appended already shares its texts with the held bookings;
    // renewOrder() recognises runs by this sharing.
    shareStrings(delivered);
    const BookingMergeCounts counts = mergeBookings(m_bookings, delivered, source);
    if (counts.addedOrChanged > 0) {
        m_modified = true;
        // Changed service data can move a booking in the order or to another account, so the rows
        // and counts are worked out again even when nothing was added.
        renewOrder();
    }
    return counts;
}

int BookingStore::updateBookings(const QString& json, qint32& count)
{
    count = 0;
    QList<Booking> listed;
    QString error;
    if (!Booking::fromJSON(json, listed, &error)) {
        vn_logWarning(QStringLiteral("Buchungen nicht aktualisiert: %1").arg(error));
        return MalformedText;
    }
    const QHash<QString, int> heldAt = indexByKey(m_bookings);
    for (const Booking& booking : listed) {
        const auto at = heldAt.constFind(keyOf(booking));
        if (at == heldAt.cend())
            continue;
        Booking& kept = m_bookings[*at];
        // Already used this way: not counted, so a list that brings nothing new leaves the store
        // unmodified.
        if (kept.isAssigned() == booking.isAssigned() && kept.getDatapath() == booking.getDatapath()
            && kept.getField() == booking.getField())
            continue;
        setAssigned(kept, booking.isAssigned());
        kept.setUsage(booking.getDatapath(), booking.getField());
        ++count;
    }
    if (count > 0)
        m_modified = true;
    return Ok;
}

int BookingStore::setVisibleBookingAccountIds(const QString& json, bool add)
{
    BookingAccounts accounts;
    QString error;
    if (!accounts.fromJSON(json, error, QString())) {
        vn_logWarning(QStringLiteral("Kontoauswahl nicht übernommen: %1").arg(error));
        return MalformedText;
    }
    // Built in a copy and compared with the held choice below, so that choosing the same accounts
    // again neither marks the store as modified nor sorts anew.
    BookingAccounts chosen = add ? m_visibleAccounts : BookingAccounts();
    for (const BookingAccount& account : accounts.getAllAccounts(false))
        chosen.appendAccount(account);
    if (!(chosen == m_visibleAccounts)) {
        setVisibleAccounts(chosen);
        m_modified = true;
    }
    return Ok;
}

QList<Booking> BookingStore::getBookings(bool all) const
{
    const QVector<int>& rows = all ? m_newestFirst : m_chosenNewestFirst;
    return bookingsAt(rows, 0, rows.size());
}

QList<Booking> BookingStore::getBookingRange(bool all, int from, int count, int& total) const
{
    const QVector<int>& rows = all ? m_newestFirst : m_chosenNewestFirst;
    // The size of the whole order, set even when the requested slice turns out empty.
    total = rows.size();
    return bookingsAt(rows, from, count);
}

QList<Booking> BookingStore::getBookingsForDialog(const QString& datapath, bool all) const
{
    // Bookings without a use may have an empty path too; an empty argument would match them.
    if (datapath.isEmpty())
        return {};
    // Unlike getBookings(), this walks and sorts at each call, as no order is kept per form. The
    // count passed is just an upper limit that bookingsAt() cuts down.
    return bookingsAt(newestFirst([&](const Booking& booking) {
                          return booking.getDatapath() == datapath && (all || isChosen(booking));
                      }),
                      0, m_bookings.size());
}

bool BookingStore::assignBookings(const QList<Booking>& bookings, const QString& datapath, const QString& field)
{
    if (datapath.isEmpty())
        return false;
    const QHash<QString, int> heldAt = indexByKey(m_bookings);
    bool changed = false;
    for (const Booking& booking : bookings) {
        const auto at = heldAt.constFind(keyOf(booking));
        if (at == heldAt.cend())
            continue;
        Booking& kept = m_bookings[*at];
        if (kept.getInfoBookingType() == kInfoBookingType)
            continue;
        // The same use again changes nothing, not even the category the listed booking names.
        if (kept.isAssigned() && kept.getDatapath() == datapath && kept.getField() == field)
            continue;
        // Neither the dates nor the choice change here, so the orders stay valid and setAssigned()
        // alone keeps the open count right.
        setAssigned(kept, true);
        kept.setUsage(datapath, field);
        // The category it is used with now: a later move takes its amount
        // back with that category's sign.
        if (!booking.getCategory().isEmpty())
            kept.setCategory(booking.getCategory(), booking.getCategoryName());
        changed = true;
    }
    m_modified = m_modified || changed;
    return changed;
}

bool BookingStore::changeUsage(const QList<Booking>& from, const QList<Booking>& to)
{
    const QHash<QString, int> heldAt = indexByKey(m_bookings);
    const QHash<QString, int> fromAt = indexByKey(from);
    bool changed = false;
    for (const Booking& wanted : to) {
        const auto at = heldAt.constFind(keyOf(wanted));
        const auto was = fromAt.constFind(keyOf(wanted));
        // Needs the booking in all three places: the store, `from` and `to`. One missing from
        // `from` has no known earlier use to check against.
        if (at == heldAt.cend() || was == fromAt.cend())
            continue;
        Booking& kept = m_bookings[*at];
        // Guards a later change: if `from` says form A but the booking meanwhile belongs to form
        // B, an undo must not take it away from B.
        if (!sameUsage(kept, from.at(*was))) {
            vn_logWarning(QStringLiteral("Buchung %1 seither anders zugeordnet, bleibt so").arg(wanted.getID()));
            continue;
        }
        if (sameUsage(kept, wanted))
            continue;
        setAssigned(kept, wanted.isAssigned());
        kept.setUsage(wanted.getDatapath(), wanted.getField());
        kept.setCategory(wanted.getCategory(), wanted.getCategoryName());
        changed = true;
    }
    m_modified = m_modified || changed;
    return changed;
}

bool BookingStore::reassignBookingsForDialog(const QString& oldPath, const QString& newPath)
{
    // An empty old path would catch the bookings that have no path, and equal paths would report a
    // change where there is none.
    if (oldPath.isEmpty() || oldPath == newPath)
        return false;
    bool changed = false;
    for (Booking& booking : m_bookings) {
        if (booking.getDatapath() != oldPath)
            continue;
        // The field is kept. Moving to another form also leaves the assigned mark as it is; only
        // an empty new path takes it away, through setAssigned() so that the count follows.
        booking.setUsage(newPath, booking.getField());
        if (newPath.isEmpty())
            setAssigned(booking, false);
        changed = true;
    }
    m_modified = m_modified || changed;
    return changed;
}

qint32 BookingStore::countBookingsForActiveAccounts(const QString& source) const
{
    // value() gives zero counts for a source without chosen bookings and adds no entry for it.
    return m_counts.value(source).chosen;
}

qint32 BookingStore::countUnassignedBookings(const QString& source) const
{
    return m_counts.value(source).unassigned;
}

void BookingStore::restore(QList<Booking> bookings, const BookingAccounts& visibleAccounts)
{
    // A fresh pool, filled from these bookings alone; the other restore() then replaces the
    // store's old pool with it.
    BookingStringPool strings;
    for (Booking& booking : bookings)
        booking.shareStrings(strings);
    restore(std::move(bookings), visibleAccounts, std::move(strings));
}

void BookingStore::restore(QList<Booking> bookings, const BookingAccounts& visibleAccounts, BookingStringPool strings)
{
    m_strings = std::move(strings);
    m_bookings = std::move(bookings);
    // Comes after the bookings are in place, because it ends in renewOrder(), which reads them.
    setVisibleAccounts(visibleAccounts);
    m_modified = false;
}

void BookingStore::clear()
{
    restore({}, BookingAccounts());
}

void BookingStore::shareStrings(QList<Booking>& bookings)
{
    for (Booking& booking : bookings)
        booking.shareStrings(m_strings);
}

bool BookingStore::isChosen(const Booking& booking) const
{
    // A source without chosen accounts has no entry, so with an empty choice no booking counts as
    // chosen.
    const auto accounts = m_chosenKeys.constFind(booking.getSource());
    return accounts != m_chosenKeys.cend() && accounts->contains(booking.getAccountID());
}

void BookingStore::setAssigned(Booking& kept, bool assigned)
{
    // Compares open before and after instead of the mark itself: an information booking is never
    // open, so its mark does not move the count. An open booking of a chosen account that becomes
    // assigned takes the count from 5 to 4.
    const bool wasOpen = isOpen(kept);
    kept.setAssigned(assigned);
    if (isOpen(kept) != wasOpen && isChosen(kept))
        m_counts[kept.getSource()].unassigned += wasOpen ? -1 : 1;
}

void BookingStore::setVisibleAccounts(const BookingAccounts& accounts)
{
    m_visibleAccounts = accounts;
    // The keys are refilled before renewOrder(), which asks isChosen() for them. The modified mark
    // is left to the callers, since restore() comes through here as well.
    m_chosenKeys.clear();
    for (const BookingAccount& account : accounts.getAllAccounts(false))
        m_chosenKeys[account.getSource()].insert(account.getAccountID());
    renewOrder();
}

namespace {

// A held booking's place in the order, newest first: sorting these small
// keys, not copies of the bookings, which took several times as long. A
// null time counts as earlier than midnight.
struct OrderKey
{
    qint64 day;
    int msecs;
    int row;
};

OrderKey orderKeyOf(const Booking& booking, int row)
{
    const QTime& time = booking.getTime();
    return {booking.getDate().toJulianDay(), time.isValid() ? time.msecsSinceStartOfDay() : -1, row};
}

// The rows of the keys, newest first; equal times in held order.
QVector<int> rowsNewestFirst(std::vector<OrderKey>& keys)
{
    const auto newer = [](const OrderKey& a, const OrderKey& b) {
        if (a.day != b.day)
            return a.day > b.day;
        if (a.msecs != b.msecs)
            return a.msecs > b.msecs;
        // The row settles ties, so no two keys are equal and std::sort, which is not stable, still
        // gives held order for equal times.
        return a.row < b.row;
    };
    // A case file holds its bookings newest first (Sks0001_::writeRows).
    if (!std::is_sorted(keys.begin(), keys.end(), newer))
        std::sort(keys.begin(), keys.end(), newer);
    QVector<int> rows;
    rows.reserve(int(keys.size()));
    for (const OrderKey& key : keys)
        rows.append(key.row);
    return rows;
}

} // namespace

QVector<int> BookingStore::newestFirst(const std::function<bool(const Booking&)>& passes) const
{
    std::vector<OrderKey> keys;
    keys.reserve(size_t(m_bookings.size()));
    for (int row = 0; row < m_bookings.size(); ++row) {
        if (passes(m_bookings.at(row)))
            keys.push_back(orderKeyOf(m_bookings.at(row), row));
    }
    return rowsNewestFirst(keys);
}

QList<Booking> BookingStore::bookingsAt(const QVector<int>& rows, int from, int count) const
{
    QList<Booking> bookings;
    // Both limits are cut to the rows there are: of 10 rows, from 8 with count 5 gives two
    // bookings, from 12 gives none, and a negative count gives none.
    from = qBound(0, from, rows.size());
    const int end = from + qBound(0, count, rows.size() - from);
    bookings.reserve(end - from);
    for (int i = from; i < end; ++i)
        bookings.append(m_bookings.at(rows.at(i)));
    return bookings;
}

void BookingStore::renewOrder()
{
    // One pass in held order, as the bookings lie in memory: the choice,
    // the counts and the keys of the order. Runs of bookings share their
    // source's and account's texts (the pool): the choice and the source's
    // counts are looked up where the run changes.
    QVector<bool> chosen(m_bookings.size());
    std::vector<OrderKey> keys;
    keys.reserve(size_t(m_bookings.size()));
    m_counts.clear();
    QString runSource;
    QString runAccount;
    bool runChosen = false;
    Counts* runCounts = nullptr;
    for (int row = 0; row < m_bookings.size(); ++row) {
        const Booking& booking = m_bookings.at(row);
        // The row check matters for the first booking: a null source could count as shared with
        // the still empty runSource, and its choice would never be looked up. Equal texts that are
        // not shared only cost another lookup.
        const bool sameSource = row > 0 && booking.getSource().isSharedWith(runSource);
        if (!sameSource || !booking.getAccountID().isSharedWith(runAccount)) {
            runChosen = isChosen(booking);
            runAccount = booking.getAccountID();
        }
        if (!sameSource) {
            runSource = booking.getSource();
            runCounts = nullptr;
        }
        chosen[row] = runChosen;
        if (runChosen) {
            // Looked up only for chosen bookings, so sources without any get no entry. The pointer
            // is fetched anew after each change of source, so it is not used across an insertion
            // for another source.
            if (!runCounts)
                runCounts = &m_counts[runSource];
            ++runCounts->chosen;
            runCounts->unassigned += isOpen(booking) ? 1 : 0;
        }
        keys.push_back(orderKeyOf(booking, row));
    }
    m_newestFirst = rowsNewestFirst(keys);
    m_chosenNewestFirst.clear();
    // Filtering the sorted rows keeps their order and saves a second sort.
    for (const int row : qAsConst(m_newestFirst)) {
        if (chosen.at(row))
            m_chosenNewestFirst.append(row);
    }
}

} // namespace KVO
