#include "accounts/booking/sks0001.h"

#include "accounts/booking/bookingjsonreader.h"
#include "accounts/booking/bookingjsonwriter.h"
#include "base/log/vnlog.h"
#include "core/case/casefileformat.h"
#include "core/case/casefilepathmoves.h"
#include "core/case/caserecordpieces.h"
#include "core/case/caserecords.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/model/recordclasses.h"
#include "core/text/checkedreader.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Rows of the record belong to the case as a whole.
constexpr int kCaseOwner = 3;

bool isOwnRow(const CaseRecordRow& row)
{
    return row.kind == Sks0001_::BookingRow || row.kind == Sks0001_::AccountChoiceRow;
}

// A booking used by a field an earlier version wrote elsewhere is used by
// the field where the load puts that value, so it leaves that field when it
// moves on.
void moveUsage(KVO::Booking& booking)
{
    if (!booking.isAssigned() || booking.getField().isEmpty())
        return;
    const QString stored = booking.getDatapath() + QLatin1Char('\\') + booking.getField();
    const QString current = CaseFilePathMoves::currentPath(stored);
    if (current == stored)
        return;
    const int cut = current.lastIndexOf(QLatin1Char('\\'));
    booking.setUsage(current.left(cut), current.mid(cut + 1));
}

bool readRow(const CaseRecordRow& row, QList<KVO::Booking>* bookings, KVO::BookingAccounts* choice,
             KVO::BookingStringPool* pool = nullptr)
{
    QString error;
    if (row.kind == Sks0001_::BookingRow) {
        KVO::Booking booking;
        if (KVO::BookingJsonReader::read(row.content, CaseFileFormat::kMaxTextBytes, booking, &error)) {
            moveUsage(booking);
            if (pool)
                booking.shareStrings(*pool);
            bookings->append(booking);
            return true;
        }
    } else {
        QJsonParseError parsed;
        const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(row.content, CaseFileFormat::kMaxTextBytes, &parsed);
        if (document.isArray() && choice->fromJsonArray(document.array(), error, QString()))
            return true;
        if (error.isEmpty())
            error = parsed.errorString();
    }
    vn_logWarning(QStringLiteral("Buchungszeile %1 der Falldatei ist beschädigt: %2").arg(row.id).arg(error));
    return false;
}

// The booking rows in their order; false at a malformed one. Their
// repeated texts share one copy already, each booking's as soon as it is
// read, so that the copies it repeats are freed before the next one is
// made: the pool of all pieces then finds each run of them by its data
// (Pieces::readPiece).
bool readBookingRows(const CaseRecordRows& rows, QList<KVO::Booking>* bookings)
{
    bookings->reserve(rows.size());
    KVO::BookingStringPool pool;
    for (const CaseRecordRow& row : rows) {
        if (row.kind == Sks0001_::BookingRow && !readRow(row, bookings, nullptr, &pool))
            return false;
    }
    return true;
}

bool readChoiceRows(const CaseRecordRows& rows, KVO::BookingAccounts* choice)
{
    return std::all_of(rows.cbegin(), rows.cend(), [choice](const CaseRecordRow& row) {
        return row.kind != Sks0001_::AccountChoiceRow || readRow(row, nullptr, choice);
    });
}

void putBack(CaseRecordTables& tables, const CaseRecordRows& rows)
{
    for (const CaseRecordRow& back : rows)
        tables.append(CaseRecordTables::kBookings, back);
}

Steuer* caseOf(DatenBase* record)
{
    return dynamic_cast<Steuer*>(record->GetRootPtr());
}

} // namespace

// The bookings read piece by piece, several pieces side by side (a case of
// 100,000 bookings takes a second on one core): a load's while the file's
// rows are read, the record made with them once all are read; a record
// made later, from the rows its case's tables hold (takeRows). Every row of
// the table comes here: the ones that are no bookings are kept for the end,
// in order.
class Sks0001_::Pieces : public CaseRecordPieceReader
{
public:
    QString table() const override { return CaseRecordTables::kBookings; }

    bool readPiece(int piece, const CaseRecordRows& rows) override
    {
        QList<KVO::Booking> bookings;
        if (!readBookingRows(rows, &bookings))
            return false;
        CaseRecordRows others;
        for (const CaseRecordRow& row : rows) {
            if (row.kind != BookingRow)
                others.append(row);
        }
        // Into the pool of all pieces, while the rows of the next are read:
        // the store takes the bookings with it (BookingStore::restore).
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (KVO::Booking& booking : bookings)
            booking.shareStrings(m_strings);
        if (m_bookings.size() <= size_t(piece)) {
            m_bookings.resize(size_t(piece) + 1);
            m_others.resize(size_t(piece) + 1);
            m_read.resize(size_t(piece) + 1);
        }
        m_bookings[size_t(piece)] = std::move(bookings);
        m_others[size_t(piece)] = std::move(others);
        m_read[size_t(piece)] = true;
        joinReadPieces();
        return true;
    }

    // The rows of others go back into the tables. The record is made only
    // when the file holds some of its rows; it finds none left to read.
    bool take(Steuer& steuer) override
    {
        CaseRecordRows choiceRows;
        for (const CaseRecordRows& rows : m_others) {
            for (const CaseRecordRow& row : rows) {
                if (isOwnRow(row))
                    choiceRows.append(row);
                else
                    steuer.recordTables().append(CaseRecordTables::kBookings, row);
            }
        }
        joinReadPieces();
        if (m_joined.isEmpty() && choiceRows.isEmpty())
            return true;
        KVO::BookingAccounts choice;
        auto* record = readChoiceRows(choiceRows, &choice) ? dynamic_cast<Sks0001_*>(steuer.GetDB(path(), true)) : nullptr;
        if (!record)
            return false;
        QList<KVO::Booking> bookings;
        KVO::BookingStringPool strings;
        takeBookings(&bookings, &strings);
        record->m_store.restore(std::move(bookings), choice, std::move(strings));
        return true;
    }

    // The pieces' bookings one after the other, once every piece was read,
    // and the pool their texts share.
    void takeBookings(QList<KVO::Booking>* bookings, KVO::BookingStringPool* strings)
    {
        joinReadPieces();
        *bookings = std::move(m_joined);
        *strings = std::move(m_strings);
    }

private:
    // Joins the pieces read in a row from the first one not joined yet,
    // each freed as it is joined: most of them while the rows of later ones
    // are still read. Lock held, or every piece read.
    void joinReadPieces()
    {
        for (; m_joinedPieces < m_read.size() && m_read[m_joinedPieces]; ++m_joinedPieces) {
            m_joined.append(m_bookings[m_joinedPieces]);
            m_bookings[m_joinedPieces].clear();
        }
    }

    std::mutex m_mutex;
    KVO::BookingStringPool m_strings;
    std::vector<QList<KVO::Booking>> m_bookings;
    std::vector<CaseRecordRows> m_others;
    std::vector<bool> m_read;
    QList<KVO::Booking> m_joined;
    size_t m_joinedPieces = 0;
};

void Sks0001_::registerRecordClass()
{
    static const bool registered = [] {
        RecordClasses::add(path(), [](const DatenPathSegment& segment, DatenBase* parent) {
            return std::unique_ptr<DatenBase>(new Sks0001_(segment, parent));
        });
        CaseStore::RecordHook hook;
        // A malformed row makes the file damaged. Each row is read once,
        // while the file's rows are read: a large case's bookings are read
        // while the window is made, and the case comes with all of them or
        // none.
        hook.pieces = [] { return std::unique_ptr<CaseRecordPieceReader>(new Pieces); };
        hook.write = [](const Steuer& steuer, CaseStore::AddRows* rows) {
            if (const auto* record = dynamic_cast<const Sks0001_*>(const_cast<Steuer&>(steuer).GetDB(path())))
                *rows = record->rowsToWrite();
            return true;
        };
        CaseStore::addRecordHook(hook);
        return true;
    }();
    Q_UNUSED(registered)
}

Sks0001_::Sks0001_(const DatenPathSegment& segment, DatenBase* parent) : DatenBase(segment, parent)
{
    // Made on first use after a load (or in a copy of a case): the rows the
    // tables hold; malformed ones stay there (a load read them already).
    if (Steuer* steuer = caseOf(parent)) {
        QList<KVO::Booking> bookings;
        KVO::BookingStringPool strings;
        KVO::BookingAccounts choice;
        if (takeRows(steuer->recordTables(), &bookings, &strings, &choice))
            m_store.restore(std::move(bookings), choice, std::move(strings));
    }
}

bool Sks0001_::takeRows(CaseRecordTables& tables, QList<KVO::Booking>* bookings, KVO::BookingStringPool* strings,
                        KVO::BookingAccounts* choice)
{
    const CaseRecordRows own = tables.take(CaseRecordTables::kBookings, isOwnRow);
    auto reader = std::make_unique<Pieces>();
    Pieces& pieces = *reader;
    CaseRecordPieces read(std::move(reader), [] { return true; });
    CaseRecordRows piece;
    for (const CaseRecordRow& row : own) {
        piece.append(row);
        read.rowsRead(&piece);
    }
    read.tableRead(&piece);
    if (read.readAll() && readChoiceRows(own, choice)) {
        pieces.takeBookings(bookings, strings);
        return true;
    }
    putBack(tables, own);
    bookings->clear();
    choice->clear();
    return false;
}

CaseStore::AddRows Sks0001_::rowsToWrite() const
{
    const QString created = QDateTime::currentDateTime().toString(Qt::ISODate);
    const QByteArray choice
        = m_store.visibleAccounts().isEmpty() ? QByteArray() : m_store.getVisibleBookingAccountIds().toUtf8();
    // Newest first, the order the store shows them in: a load then finds
    // them in order and need not sort them.
    const QList<KVO::Booking> bookings = m_store.getBookings(true);
    return [created, choice, bookings](CaseRecordTables& tables) {
        qint64 id = tables.maxId(CaseRecordTables::kBookings);
        if (!choice.isEmpty())
            tables.append(CaseRecordTables::kBookings, {++id, kCaseOwner, AccountChoiceRow, created, choice});
        KVO::BookingJsonWriter writer;
        for (const KVO::Booking& booking : bookings)
            tables.append(CaseRecordTables::kBookings, {++id, kCaseOwner, BookingRow, created, writer.object(booking)});
    };
}

int Sks0001_::setBookings(const QString& json, const QString& source, qint32& added, qint32& addedOrChanged,
                          qint32& unchanged)
{
    const int result = m_store.setBookings(json, source, added, addedOrChanged, unchanged);
    noteChange();
    return result;
}

KVO::BookingMergeCounts Sks0001_::addBookings(const QList<KVO::Booking>& bookings, const QString& source)
{
    const KVO::BookingMergeCounts counts = m_store.addBookings(bookings, source);
    noteChange();
    return counts;
}

int Sks0001_::updateBookings(const QString& json, qint32& count)
{
    const int result = m_store.updateBookings(json, count);
    noteChange();
    return result;
}

int Sks0001_::setVisibleBookingAccountIds(const QString& json, bool add)
{
    const int result = m_store.setVisibleBookingAccountIds(json, add);
    noteChange();
    return result;
}

bool Sks0001_::assignBookings(const QList<KVO::Booking>& bookings, const QString& datapath, const QString& field)
{
    const bool changed = m_store.assignBookings(bookings, datapath, field);
    noteChange();
    return changed;
}

bool Sks0001_::changeUsage(const QList<KVO::Booking>& from, const QList<KVO::Booking>& to)
{
    const bool changed = m_store.changeUsage(from, to);
    noteChange();
    return changed;
}

bool Sks0001_::reassignBookingsForDialog(const QString& oldPath, const QString& newPath)
{
    const bool changed = m_store.reassignBookingsForDialog(oldPath, newPath);
    noteChange();
    return changed;
}

QVector<KVO::BookingTaxCategory> Sks0001_::getCategories() const
{
    return KVO::BookingTaxCategory::builtInTree();
}

QVector<KVO::BookingPathFragments> Sks0001_::getDatapathFragmentListForTaxCategory(const QString& categoryId)
{
    return KVO::BookingTaxCategory::pathFragments(categoryId);
}

bool Sks0001_::isAllEmpty() const
{
    return m_store.bookings().isEmpty() && m_store.visibleAccounts().isEmpty() && DatenBase::isAllEmpty();
}

void Sks0001_::noteChange()
{
    if (!m_store.isModified())
        return;
    m_store.clearModified();
    SetSichernNoetig();
}
