#include "services/finance/overview/bookingoverviewitem.h"

namespace KVO {

namespace {

const QString kSeparator = QStringLiteral(";;;");

} // namespace

ItemData::ItemData(Type type, const Booking& booking, const BookingTaxCategory& category)
    : type(type), booking(booking), category(category)
{
}

ItemData::ItemData(Type type, const BookingTaxCategory& category)
    : type(type), booking(category.getId(), category.getName()), category(category)
{
}

ItemData::~ItemData()
{
    type = Type(0);
}

BookingOverviewItem::BookingOverviewItem(const ItemData& data, BookingOverviewItem* parent)
    : m_data(data), m_parent(parent)
{
    m_data.level = 0;
    for (const BookingOverviewItem* up = parent; up; up = up->m_parent) {
        if (up->m_data.type != ItemData::RootData)
            ++m_data.level;
    }
}

void BookingOverviewItem::appendChild(BookingOverviewItem* child)
{
    if (child->isBooking())
        ++m_data.bookingCount;
    child->m_row = childCount();
    // A deeper subcategory is made below its own parent (for its level) but
    // held by the first-level node: the holder is its parent in the model.
    child->m_parent = this;
    m_children.emplace_back(child);
}

BookingOverviewItem* BookingOverviewItem::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return m_children[std::size_t(row)].get();
}

int BookingOverviewItem::row() const
{
    if (!m_parent)
        return 0;
    // Kept by appendChild: a linear search per row would make the model
    // quadratic over 100,000 bookings.
    return m_parent->child(m_row) == this ? m_row : -1;
}

void BookingOverviewItem::makeTwins(BookingOverviewItem* a, BookingOverviewItem* b)
{
    a->m_twin = b;
    b->m_twin = a;
}

const QString& BookingOverviewItem::searchSeparator()
{
    return kSeparator;
}

const QString& BookingOverviewItem::bookingSearchText() const
{
    if (!m_searchText.isEmpty())
        return m_searchText;
    if (m_twin && !m_twin->m_searchText.isEmpty()) {
        m_searchText = m_twin->m_searchText;
        return m_searchText;
    }
    const Booking& b = m_data.booking;
    const QStringList parts{
        b.getDate().toString(QStringLiteral("dd.MM.yyyy")),
        b.getTime().toString(QStringLiteral("hh:mm:ss")),
        b.getAmount().getText(2, 12),
        b.getPurpose().join(QLatin1Char(' ')),
        b.getBookingText(),
        b.getIBAN(),
        b.getBIC(),
        QStringLiteral("%1/%2").arg(b.getIBAN(), b.getBIC()),
        QStringLiteral("%1 / %2").arg(b.getIBAN(), b.getBIC()),
        b.getPerson(),
        b.getCategoryName(),
        b.getSource(),
    };
    QString text;
    for (const QString& part : parts)
        text += part + kSeparator;
    text.squeeze();
    m_searchText = text;
    return m_searchText;
}

QString BookingOverviewItem::searchText() const
{
    if (!m_parent)
        return bookingSearchText();
    return bookingSearchText() + m_parent->m_data.category.getName() + kSeparator;
}

} // namespace KVO
