#include "services/finance/overview/bookingoverviewitem.h"

#include "services/finance/overview/bookingsearchpattern.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace KVO {

namespace {

const QString kSeparator = QStringLiteral(";;;");

// What one slice of a disposal may take.
constexpr qint64 kDisposalSliceNs = 4 * 1000 * 1000;

} // namespace

// Holds the items left to free; an item's children are taken off before it
// is freed, so no delete recurses and a slice can stop after any item.
class SlicedItemDisposal : public QObject
{
public:
    explicit SlicedItemDisposal(BookingOverviewItem* root) : QObject(QCoreApplication::instance())
    {
        m_left.emplace_back(root);
        QTimer::singleShot(0, this, [this] { slice(); });
    }
    ~SlicedItemDisposal() override
    {
        while (!m_left.empty())
            freeOne();
    }

private:
    void slice()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_left.empty() && clock.nsecsElapsed() < kDisposalSliceNs) {
            for (int i = 0; i < 256 && !m_left.empty(); ++i)
                freeOne();
        }
        if (m_left.empty())
            deleteLater();
        else
            QTimer::singleShot(0, this, [this] { slice(); });
    }
    void freeOne()
    {
        const std::unique_ptr<BookingOverviewItem> item = std::move(m_left.back());
        m_left.pop_back();
        for (std::unique_ptr<BookingOverviewItem>& child : item->m_children)
            m_left.push_back(std::move(child));
    }

    std::vector<std::unique_ptr<BookingOverviewItem>> m_left;
};

void BookingOverviewItem::deleteInSlices(BookingOverviewItem* root)
{
    if (!root)
        return;
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        new SlicedItemDisposal(root);
    else
        delete root;
}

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

QString BookingOverviewItem::searchText() const
{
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
    if (m_parent)
        text += m_parent->m_data.category.getName() + kSeparator;
    return text;
}

bool BookingOverviewItem::searchPartsContain(BookingSearchPattern& pattern) const
{
    if (pattern.isEmpty())
        return true;
    const Booking& b = m_data.booking;
    // The texts bookings share (one copy from the store's pool) first.
    if (pattern.foundInShared(b.getBookingText()) || pattern.foundInShared(b.getBIC())
        || pattern.foundInShared(b.getPerson()) || pattern.foundInShared(b.getCategoryName())
        || pattern.foundInShared(b.getSource())
        || (m_parent && pattern.foundInShared(m_parent->m_data.category.getName())))
        return true;
    if (pattern.foundIn(b.getIBAN()))
        return true;
    // A match across the purpose's lines holds the space that joins them.
    const QStringList& purpose = b.getPurpose();
    const bool space = pattern.contains(QLatin1Char(' '));
    if (space && purpose.size() > 1) {
        if (pattern.foundInLines(purpose))
            return true;
    } else if (std::any_of(purpose.cbegin(), purpose.cend(),
                           [&pattern](const QString& line) { return pattern.foundIn(line); })) {
        return true;
    }
    // Across IBAN and BIC: the slash, or the spaces around it.
    if ((space || pattern.contains(QLatin1Char('/')))
        && (pattern.foundInJoined({b.getIBAN(), u"/", b.getBIC()})
            || pattern.foundInJoined({b.getIBAN(), u" / ", b.getBIC()})))
        return true;
    return pattern.foundInAmount(b.getAmount()) || pattern.foundInDate(b.getDate())
           || pattern.foundInTime(b.getTime());
}

} // namespace KVO
