#include "services/finance/overview/bookingoverviewfiltermodel.h"

#include "services/finance/overview/bookingoverviewmodel.h"

#include "accounts/booking/bookingstore.h"
#include "base/log/vnlog.h"
#include "core/params/testmode.h"

namespace KVO {

namespace {

constexpr quint32 kDebugSearchFlag = 0x4;

} // namespace

BookingOverviewFilterModel::BookingOverviewFilterModel(BookingOverviewModel* model)
    : QSortFilterProxyModel(model), m_model(model)
{
    qRegisterMetaType<Sort>("BookingOverviewFilterModel::Sort");
    qRegisterMetaType<Sort>("KVO::BookingOverviewFilterModel::Sort");
    connect(this, &QAbstractItemModel::layoutChanged, this, &BookingOverviewFilterModel::modelChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &BookingOverviewFilterModel::modelChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &BookingOverviewFilterModel::modelChanged);
    connect(this, &QAbstractItemModel::rowsMoved, this, &BookingOverviewFilterModel::modelChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &BookingOverviewFilterModel::modelChanged);
    // Counts hold until the rows change; a reset or a new filter or order
    // (which re-sorts and re-filters) changes them.
    const auto forget = [this] { m_counts.clear(); };
    connect(this, &BookingOverviewFilterModel::modelChanged, this, forget);
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
}

BookingOverviewItem* BookingOverviewFilterModel::sourceNode(const QModelIndex& proxyIndex) const
{
    return m_model->nodeOf(mapToSource(proxyIndex));
}

bool BookingOverviewFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const BookingOverviewItem* node = m_model->nodeOf(sourceParent)->child(sourceRow);
    if (!node)
        return false;
    if (node->isCategory())
        return true;
    const Booking& booking = node->data().booking;
    if (!m_accountId.isEmpty() && m_accountId != booking.getAccountID())
        return false;
    switch (m_filterType) {
    case AllBookings: break;
    case OnlyUsed:
        if (!booking.isAssigned())
            return false;
        break;
    case OnlyNotUsed:
        if (booking.isAssigned() || booking.getInfoBookingType() == BookingStore::kInfoBookingType)
            return false;
        break;
    default: return false;
    }
    const QRegExp& expression = m_pendingExpression ? *m_pendingExpression : filterRegExp();
    if (expression.pattern().isEmpty())
        return true;
    const QString& text = node->searchText();
    if (!m_search.matches(expression, text))
        return false;
    if (vn_getTestFlags() & kDebugSearchFlag)
        qDebug().noquote() << QStringLiteral("TRUE text: ") + text + QStringLiteral(" FILTER: ") + expression.pattern();
    return true;
}

bool SearchMatcher::matches(const QRegExp& expression, const QString& text)
{
    if (expression.pattern() != m_pattern || expression.patternSyntax() != m_syntax
        || expression.caseSensitivity() != m_case) {
        m_pattern = expression.pattern();
        m_syntax = expression.patternSyntax();
        m_case = expression.caseSensitivity();
        // A match may start anywhere, so trailing asterisks change nothing;
        // without further wildcards a plain text search finds the same.
        QString core = m_pattern;
        const bool wildcard = m_syntax == QRegExp::Wildcard;
        while (wildcard && core.endsWith(QLatin1Char('*')))
            core.chop(1);
        m_plain = wildcard && !core.contains(QLatin1Char('*')) && !core.contains(QLatin1Char('?'))
                  && !core.contains(QLatin1Char('['));
        m_text.setPattern(core);
        m_text.setCaseSensitivity(m_case);
        m_expression = QRegExp(core, m_case, m_syntax);
    }
    if (m_plain)
        return m_text.indexIn(text) >= 0;
    return m_expression.indexIn(text, 0) >= 0;
}

bool BookingOverviewFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const BookingOverviewItem* l = m_model->nodeOf(left);
    const BookingOverviewItem* r = m_model->nodeOf(right);
    bool less = left.row() < right.row();
    if (l->isCategory() && r->isCategory()) {
        if (l->data().level != 1)
            return less;
        const QString& leftName = l->data().booking.getCategoryName();
        const QString& rightName = r->data().booking.getCategoryName();
        if (leftName != rightName)
            less = leftName < rightName;
        // The proxy inverts descending sorts: first-level categories stay in
        // ascending name order either way.
        return m_sortOrder == Qt::DescendingOrder ? !less : less;
    }
    const Booking& a = l->data().booking;
    const Booking& b = r->data().booking;
    switch (m_sortType) {
    case SortDate:
        if (a.getDate() != b.getDate())
            less = a.getDate() < b.getDate();
        break;
    case SortPerson:
        if (a.getPerson() != b.getPerson())
            less = a.getPerson() < b.getPerson();
        break;
    case SortAmount: {
        // A null amount counts as 0.00, as EuroType compares cents.
        if (a.getAmount().cents() != b.getAmount().cents())
            less = a.getAmount() < b.getAmount();
        break;
    }
    case SortPurpose: {
        const QString pa = a.getPurpose().join(QString());
        const QString pb = b.getPurpose().join(QString());
        if (pa != pb)
            less = pa < pb;
        break;
    }
    case SortCategory:
        if (a.getCategoryName() != b.getCategoryName())
            less = a.getCategoryName() < b.getCategoryName();
        break;
    }
    return less;
}

void BookingOverviewFilterModel::refilter(const QRegExp& expression)
{
    // QSortFilterProxyModel takes the rows that leave or join a filter one
    // range at a time, and a scattered change of 100,000 rows costs seconds.
    // Mapped anew with the new filter instead, the proxy's own filter change
    // afterwards finds nothing left to move. Views keep their places: the
    // layout change carries their persistent indexes over.
    m_pendingExpression = &expression;
    invalidate();
    setFilterRegExp(expression);
    m_pendingExpression = nullptr;
}

void BookingOverviewFilterModel::updateTextFilter(const QString& text)
{
    const QString pattern = text.isEmpty() ? QString() : text + QLatin1Char('*');
    refilter(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    if (text.isEmpty())
        emit filterReseted();
    else
        emit filterChanged();
}

void BookingOverviewFilterModel::updateSorting(Sort sort, Qt::SortOrder order)
{
    m_sortType = sort;
    m_sortOrder = order;
    this->sort(0, order);
    setDynamicSortFilter(true);
    emit sortChanged();
}

void BookingOverviewFilterModel::setFilterType(int type)
{
    if (type == m_filterType)
        return;
    m_filterType = type;
    updateTextFilter(filterRegExp().pattern());
}

void BookingOverviewFilterModel::setAccountFilter(const QString& accountId)
{
    if (accountId == m_accountId)
        return;
    m_accountId = accountId;
    sort(0, m_sortOrder);
    setDynamicSortFilter(true);
    invalidate();
    emit filterChanged();
}

QList<QModelIndex> BookingOverviewFilterModel::getBookingIndexes(const QModelIndex& index) const
{
    const QVector<QModelIndex> shown = shownBookingIndexes(index);
    QList<QModelIndex> result;
    result.reserve(shown.size());
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        result.append(*it);
    return result;
}

QVector<QModelIndex> BookingOverviewFilterModel::shownBookingIndexes(const QModelIndex& index) const
{
    QVector<QModelIndex> shown;
    if (!index.isValid())
        return shown;
    shown.reserve(countBookings(index));
    appendShownBookings(index, shown);
    return shown;
}

void BookingOverviewFilterModel::appendShownBookings(const QModelIndex& index, QVector<QModelIndex>& shown) const
{
    // Subcategories come first, the last row's first, then the category's
    // own bookings in row order.
    const BookingOverviewItem* node = sourceNode(index);
    const bool myTax = node->data().booking.getCategory() == BookingOverviewModel::MyTaxCategoryId;
    const int rows = rowCount(index);
    const int firstOwn = shown.size();
    QVector<QModelIndex> subcategories;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = this->index(row, 0, index);
        const BookingOverviewItem* childNode = sourceNode(child);
        if (childNode->isBooking())
            shown.append(child);
        else if (childNode->isCategory() && !myTax)
            subcategories.append(child);
    }
    if (subcategories.isEmpty())
        return;
    // The own bookings move behind the subcategories' bookings.
    const QVector<QModelIndex> own = shown.mid(firstOwn);
    shown.resize(firstOwn);
    for (auto it = subcategories.crbegin(); it != subcategories.crend(); ++it)
        appendShownBookings(*it, shown);
    shown += own;
}

int BookingOverviewFilterModel::countBookings(const QModelIndex& index) const
{
    return countBookings(index, sourceNode(index));
}

int BookingOverviewFilterModel::countBookings(const QModelIndex& index, const BookingOverviewItem* node) const
{
    const auto cached = m_counts.constFind(node);
    if (cached != m_counts.constEnd())
        return cached.value();
    // Categories always pass the filter, so the bookings that pass are the
    // proxy's rows less the category children: no walk over the bookings.
    const bool myTax = node->data().booking.getCategory() == BookingOverviewModel::MyTaxCategoryId;
    int count = rowCount(index);
    for (int row = 0; row < node->childCount(); ++row) {
        const BookingOverviewItem* child = node->child(row);
        if (child->isBooking())
            continue;
        --count;
        if (child->isCategory() && !myTax) {
            const QModelIndex proxyChild = mapFromSource(m_model->indexOf(child));
            count += countBookings(proxyChild, child);
        }
    }
    m_counts.insert(node, count);
    return count;
}

} // namespace KVO
