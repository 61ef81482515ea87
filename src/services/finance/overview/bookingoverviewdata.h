#pragma once

#include "services/finance/overview/bookingoverviewitem.h"

#include <QHash>
#include <QList>
#include <QVector>

namespace KVO {

// Finds tax categories by id as the overview's search over the tree does
// (the first equal one of the list, else the last match in the subtrees in
// order), from an index built once instead of a walk per booking.
class TaxCategoryIndex
{
public:
    explicit TaxCategoryIndex(const QVector<BookingTaxCategory>& categories);
    // An empty category when the id is not in the tree.
    BookingTaxCategory find(const QString& id) const;

private:
    void addSubtrees(const QVector<BookingTaxCategory>& categories);

    QHash<QString, BookingTaxCategory> m_top;
    QHash<QString, BookingTaxCategory> m_deeper;
};

// The rows of the overview's bookings: one booking record per booking whose
// category the tree knows; the others are logged and left out.
QList<ItemData> buildBookingItems(const QList<Booking>& bookings, const TaxCategoryIndex& categories);

// The category tree of the overview: empty without the banking plug-in.
QVector<BookingTaxCategory> overviewCategoryTree();

} // namespace KVO
