/*
 * Turns bookings into the overview's rows by looking up each one's tax category in two hashes, one
 * for the list's own categories and one for all levels beneath them. The index is filled in its
 * constructor and only read afterwards, so one index can serve a whole batch of bookings.
 */
#include "services/finance/overview/bookingoverviewdata.h"

#include "accounts/booking/bookingfactory.h"
#include "base/log/vnlog.h"

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewdata";

} // namespace

TaxCategoryIndex::TaxCategoryIndex(const QVector<BookingTaxCategory>& categories)
{
    for (const BookingTaxCategory& category : categories) {
        // Of equal ids the first stays here, while m_deeper keeps the last.
        if (!m_top.contains(category.getId()))
            m_top.insert(category.getId(), category);
    }
    addSubtrees(categories);
}

void TaxCategoryIndex::addSubtrees(const QVector<BookingTaxCategory>& categories)
{
    // In search order: a later match replaces an earlier one.
    for (const BookingTaxCategory& category : categories) {
        for (const BookingTaxCategory& sub : category.getSubCategories())
            m_deeper.insert(sub.getId(), sub);
        addSubtrees(category.getSubCategories());
    }
}

// The top level wins even when the id also occurs deeper. An unknown id gives a default-built
// category, which buildBookingItems tests with isEmpty.
BookingTaxCategory TaxCategoryIndex::find(const QString& id) const
{
    const auto top = m_top.constFind(id);
    if (top != m_top.constEnd())
        return top.value();
    return m_deeper.value(id);
}

QList<ItemData> buildBookingItems(const QList<Booking>& bookings, const TaxCategoryIndex& categories)
{
    QList<ItemData> items;
    items.reserve(bookings.size());
    for (const Booking& booking : bookings) {
        const BookingTaxCategory category = categories.find(booking.getCategory());
        if (category.isEmpty()) {
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("!taxcategory.isEmpty() Kategorie ") + booking.getCategoryName()
                              + QStringLiteral(" (id: ") + booking.getCategory()
                              + QStringLiteral(") nicht gefunden (@m. harvel)"));
            // The result can therefore be shorter than bookings, and its positions need not match
            // theirs.
            continue;
        }
        items.append(ItemData(ItemData::BookingData, booking, category));
    }
    return items;
}

QVector<BookingTaxCategory> overviewCategoryTree()
{
    BookingPlugin* plugin = BookingFactory::instance()->getPlugin(0);
    return plugin ? plugin->getCategories() : QVector<BookingTaxCategory>();
}

} // namespace KVO
