#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingtaxcategory.h"

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

namespace KVO {

class BookingSearchPattern;

// The value record of one row of the booking overview.
class ItemData
{
public:
    enum Type : qint32 {
        RootData = 1,
        CategoryData = 2,
        BookingData = 3,
    };

    ItemData(Type type, const Booking& booking, const BookingTaxCategory& category);
    // A category row: its booking names the category, so that the
    // category-id and category-name roles answer for it too.
    ItemData(Type type, const BookingTaxCategory& category);
    ItemData(const ItemData&) = default;
    ItemData& operator=(const ItemData&) = default;
    ~ItemData();

    Type type = RootData;
    Booking booking;
    BookingTaxCategory category;
    qint32 level = 0;
    qint32 bookingCount = 0;
    bool expanded = false;
};

// A node of the overview's tree: a record, its children (owned) and its
// parent. A booking is listed twice (under its category and under "Für meine
// Steuer"); the two nodes know each other as twins, so that a change of the
// booking reaches both rows.
class BookingOverviewItem
{
public:
    BookingOverviewItem(const ItemData& data, BookingOverviewItem* parent);
    BookingOverviewItem(const BookingOverviewItem&) = delete;
    BookingOverviewItem& operator=(const BookingOverviewItem&) = delete;

    // Takes the child; a booking child counts in bookingCount.
    void appendChild(BookingOverviewItem* child);
    BookingOverviewItem* child(int row) const;
    int childCount() const { return int(m_children.size()); }
    // 0 without parent; -1 when the parent does not hold the node.
    int row() const;
    BookingOverviewItem* parent() const { return m_parent; }

    ItemData& data() { return m_data; }
    const ItemData& data() const { return m_data; }
    bool isBooking() const { return m_data.type == ItemData::BookingData; }
    bool isCategory() const { return m_data.type == ItemData::CategoryData; }

    BookingOverviewItem* twin() const { return m_twin; }
    static void makeTwins(BookingOverviewItem* a, BookingOverviewItem* b);

    // Frees the tree (root included) a slice of at most about 4 ms per turn
    // of the event loop, starting in the next turn: the 200,000 rows of
    // 100,000 bookings took the turn that closed the overview. At once
    // without an event loop, and the rest at the application's end.
    static void deleteInSlices(BookingOverviewItem* root);

    // What a search looks through (see SearchMatcher): the booking's fields,
    // then its parent's category name, each followed by searchSeparator().
    // Composed on each call: kept for 100,000 bookings the texts would take
    // more memory than the bookings.
    QString searchText() const;
    static const QString& searchSeparator();
    // Whether a text without the separator's characters lies within
    // searchText(): it then lies within one of its parts, so the parts are
    // searched, joined only where the text holds what joins them.
    bool searchPartsContain(BookingSearchPattern& text) const;

private:
    friend class SlicedItemDisposal;

    ItemData m_data;
    BookingOverviewItem* m_parent;
    BookingOverviewItem* m_twin = nullptr;
    int m_row = -1;
    std::vector<std::unique_ptr<BookingOverviewItem>> m_children;
};

} // namespace KVO

Q_DECLARE_METATYPE(KVO::ItemData::Type)
