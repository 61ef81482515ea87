#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <array>

namespace KVO {

// A document the banking service keeps for a booking (a receipt, an invoice).
class BookingDocument
{
public:
    BookingDocument() = default;
    BookingDocument(const QString& documentId, const QString& fileTitle)
        : m_documentId(documentId), m_fileTitle(fileTitle) {}

    const QString& getDocumentId() const { return m_documentId; }
    // The file name the document was stored under; outside text, never a path.
    const QString& getFileTitle() const { return m_fileTitle; }

    bool operator==(const BookingDocument& other) const
    {
        return m_documentId == other.m_documentId && m_fileTitle == other.m_fileTitle;
    }
    bool operator!=(const BookingDocument& other) const { return !(*this == other); }

private:
    QString m_documentId;
    QString m_fileTitle;
};

class BookingData;
class BookingStringPool;

// One bank booking: what the banking service delivered and how the case uses
// it. Implicitly shared: copies are cheap and share their data until one of
// them changes. JSON layout: banking/bookingjson.h.
class Booking
{
public:
    Booking();
    // A booking that only names a category (the category rows of the overview).
    Booking(const QString& categoryId, const QString& categoryName);
    Booking(const Booking& other);
    Booking& operator=(const Booking& other);
    ~Booking();

    const QString& getID() const;
    const QString& getAccountID() const;
    const QString& getSource() const;
    const QDate& getDate() const;
    const QTime& getTime() const;
    const EuroType& getAmount() const;
    const QStringList& getPurpose() const;
    const QString& getBookingText() const;
    const QString& getIBAN() const;
    const QString& getBIC() const;
    const QString& getPerson() const;
    const QString& getCategory() const;
    const QString& getCategoryName() const;
    const QString& getDatapath() const;
    const QString& getField() const;
    bool isAssigned() const;
    int getInfoBookingType() const;
    const QVector<BookingDocument>& getDocuments() const;

    void setID(const QString& id);
    void setAccountID(const QString& accountId);
    void setSource(const QString& source);
    void setDate(const QDate& date);
    void setTime(const QTime& time);
    void setAmount(const EuroType& amount);
    void setPurpose(const QStringList& lines);
    void setBookingText(const QString& text);
    void setIBAN(const QString& iban);
    void setBIC(const QString& bic);
    void setPerson(const QString& person);
    void setCategory(const QString& categoryId, const QString& categoryName);
    void setInfoBookingType(int type);
    void setDocuments(const QVector<BookingDocument>& documents);
    void setAssigned(bool assigned);
    // Where the case uses the booking; an empty path also clears the field.
    void setUsage(const QString& datapath, const QString& field);

    // Lets the texts that repeat across bookings (source, account, payee,
    // bank, category, booking text, usage) share one copy from the pool.
    void shareStrings(BookingStringPool& pool);

    // Same source and id: the same booking, whatever else differs.
    bool isSameBooking(const Booking& other) const;
    // Equal in everything the banking service delivers (not the case's usage).
    bool hasSameServiceData(const Booking& other) const;
    bool operator==(const Booking& other) const;
    bool operator!=(const Booking& other) const { return !(*this == other); }

    // Its compact text is what BookingJsonWriter writes without it: a key
    // added here is added there.
    QJsonObject toJsonObject() const;
    // False (booking unchanged) when a required key is missing or a value
    // does not fit: a date that is no date, an amount that is no amount.
    static bool fromJsonObject(const QJsonObject& object, Booking& booking, QString* error = nullptr);

    // A JSON array of booking objects.
    static QString toJSON(const QList<Booking>& bookings);
    // All or nothing: false with the reason when the text or one booking is malformed.
    static bool fromJSON(const QString& text, QList<Booking>& bookings, QString* error = nullptr);

private:
    QSharedDataPointer<BookingData> d;
};

} // namespace KVO

// One pointer: a list of bookings holds them in place, not each in an
// allocation of its own.
Q_DECLARE_TYPEINFO(KVO::Booking, Q_MOVABLE_TYPE);

namespace KVO {

// One copy of each text that many bookings repeat: 100,000 bookings of a few
// hundred payees hold a few hundred payee texts, not 100,000.
class BookingStringPool
{
public:
    // The pool's copy of text (shares its data), text itself when new.
    QString shared(const QString& text);
    // The same for the text of one member of a booking (slot: which one,
    // below kSlots). Consecutive bookings mostly repeat a member's text,
    // often as the same data already: the slot's last text is looked at
    // before the pool.
    QString shared(const QString& text, int slot);

    static constexpr int kSlots = 10;

private:
    struct Last
    {
        QString given;
        QString shared;
    };
    QSet<QString> m_strings;
    std::array<Last, kSlots> m_last;
};

// Makes the booking types known to queued signals and QVariant by name
// ("KVO::Booking", "QVector<KVO::BookingDocument>", "EuroType"). Idempotent.
void registerBookingMetaTypes();

} // namespace KVO

Q_DECLARE_METATYPE(KVO::BookingDocument)
Q_DECLARE_METATYPE(KVO::Booking)
