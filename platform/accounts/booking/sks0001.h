#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"
#include "accounts/booking/bookingstore.h"
#include "accounts/booking/bookingtaxcategory.h"
#include "core/case/casestore.h"
#include "core/model/datenbase.h"

#include <QList>
#include <QString>
#include <QVector>

class CaseRecordTables;
class Steuer;

// The case's bank bookings and account choice: the record "Ad_[M]\Sks0001_"
// of the case's data tree, which DatenBase::GetDB makes as an object of
// this class (RecordClasses). It holds no values; what it keeps goes into
// the case file's "bookings" table (rows in core/case/casefileformat.h),
// read and written by the case store inside every load and save.
//
// Operations that take JSON (banking/bookingjson.h) answer a
// BookingStore::Result code, 0 = stored. Every change marks the case as
// changed. The merge of delivered bookings: BookingStore::setBookings.
class Sks0001_ : public DatenBase
{
public:
    static QString path() { return QStringLiteral("Ad_[M]\\Sks0001_"); }

    // Row kinds of the "bookings" table.
    enum RowKind { BookingRow = 1, AccountChoiceRow = 2 };

    // Makes the record class and the case store's read and write of its
    // rows known. Idempotent; the booking factory calls it when it is made.
    static void registerRecordClass();

    Sks0001_(const DatenPathSegment& segment, DatenBase* parent);

    // Merges the bookings of the JSON list (source: the one of bookings
    // without their own). added: new ones; addedOrChanged: new and changed
    // ones (non-zero when the held bookings changed); unchanged: delivered
    // again as held.
    int setBookings(const QString& json, const QString& source, qint32& added, qint32& addedOrChanged, qint32& unchanged);
    // The same for bookings the program made (BookingStore::addBookings).
    KVO::BookingMergeCounts addBookings(const QList<KVO::Booking>& bookings, const QString& source);
    // Takes the case's usage (assigned, data path, field) of the listed held
    // bookings; count: how many changed.
    int updateBookings(const QString& json, qint32& count);
    // The account choice as a JSON account list; add joins it to the held one.
    int setVisibleBookingAccountIds(const QString& json, bool add);
    QString getVisibleBookingAccountIds() const { return m_store.getVisibleBookingAccountIds(); }

    // all: every booking; otherwise those of the chosen accounts. Newest first.
    QList<KVO::Booking> getBookings(bool all) const { return m_store.getBookings(all); }
    // A slice of getBookings(all): BookingStore::getBookingRange.
    QList<KVO::Booking> getBookingRange(bool all, int from, int count, int& total) const
    {
        return m_store.getBookingRange(all, from, count, total);
    }
    QList<KVO::Booking> getBookingsForDialog(const QString& datapath, bool all) const
    {
        return m_store.getBookingsForDialog(datapath, all);
    }
    // Marks the held ones among the bookings as used by the form (datapath)
    // and its field, with the given one's category; true when one changed.
    bool assignBookings(const QList<KVO::Booking>& bookings, const QString& datapath, const QString& field);
    // BookingStore::changeUsage.
    bool changeUsage(const QList<KVO::Booking>& from, const QList<KVO::Booking>& to);
    // Moves the bookings used by oldPath to newPath; an empty newPath makes
    // them unused. True when one changed.
    bool reassignBookingsForDialog(const QString& oldPath, const QString& newPath);

    qint32 countBookings() const { return m_store.countBookings(); }
    qint32 countBookingsForActiveAccounts(const QString& source) const { return m_store.countBookingsForActiveAccounts(source); }
    // Chosen accounts' bookings not used in the case and not for information only.
    qint32 countUnassignedBookings(const QString& source) const { return m_store.countUnassignedBookings(source); }

    // The tax categories (the built-in tree).
    QVector<KVO::BookingTaxCategory> getCategories() const;
    // The data-path fragments of the input forms that fit the category.
    static QVector<KVO::BookingPathFragments> getDatapathFragmentListForTaxCategory(const QString& categoryId);

    // Bookings or a choice are content, so an otherwise empty record stays.
    bool isAllEmpty() const override;

    // The record's rows: reads (and takes) them out of the tables, with the
    // pool the bookings' texts share; false, with the rows left where they
    // are, when one is malformed.
    static bool takeRows(CaseRecordTables& tables, QList<KVO::Booking>* bookings, KVO::BookingStringPool* strings,
                         KVO::BookingAccounts* choice);
    // What a save adds of the record to the tables (ids after the table's
    // highest): made from a copy of the bookings as they are now, which
    // shares their data, so that the rows can be made behind the window.
    CaseStore::AddRows rowsToWrite() const;

private:
    class Pieces;

    // Turns a change of the store into the case's changed mark.
    void noteChange();

    KVO::BookingStore m_store;
};
