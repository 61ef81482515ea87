/*
 * Shows the booking tree filtered and sorted without copying it: for each parent node m_orders
 * holds the child rows in order and m_shown the accepted ones with the way back. A setter changes
 * m_wanted and calls arrange, which prepares a BookingOverviewArrangement; continueArranging works
 * it in slices over a timer and swaps the result in under a layout change, making its settings
 * m_applied. Until then the rows on show, and rows the source adds or changes meanwhile, follow
 * m_applied. Text searches go through SearchMatcher, and booking counts are cached until the rows
 * change.
 */
#include "services/finance/overview/bookingoverviewfiltermodel.h"

#include "services/finance/overview/bookingoverviewmodel.h"

#include "accounts/booking/bookingstore.h"
#include "base/log/vnlog.h"
#include "core/params/testmode.h"

#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <numeric>

namespace KVO {

namespace {

constexpr quint32 kDebugSearchFlag = 0x4;
// The time a change of filter or order may take of one turn of the event loop.
constexpr qint64 kSliceNs = 8000000;

} // namespace

// Connects nothing to the model yet: m_shown is empty, so no rows appear until setSourceModel has
// run.
BookingOverviewFilterModel::BookingOverviewFilterModel(BookingOverviewModel* model)
    : QAbstractProxyModel(model), m_model(model), m_sliceBudgetNs(kSliceNs)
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
    // Connected in the constructor, so the cache is cleared before listeners that connect later
    // ask for counts: Qt calls slots in the order of connection. Clearing at the about-to signals
    // as well keeps counts from before a change out of it.
    connect(this, &BookingOverviewFilterModel::modelChanged, this, forget);
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
}

BookingOverviewFilterModel::~BookingOverviewFilterModel() = default;

// A model of another type leaves m_model null and the proxy empty. The work in progress and both
// row tables point to nodes of the old model, so they go within the reset.
void BookingOverviewFilterModel::setSourceModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    beginResetModel();
    QAbstractProxyModel::setSourceModel(model);
    m_model = qobject_cast<BookingOverviewModel*>(model);
    m_arrangement.reset();
    m_shown.clear();
    m_orders.clear();
    endResetModel();
    if (!m_model)
        return;
    // The model only appends rows and changes marks; anything else is taken anew.
    m_sourceConnections << connect(m_model, &QAbstractItemModel::rowsInserted, this,
                                   &BookingOverviewFilterModel::onRowsInserted)
                        << connect(m_model, &QAbstractItemModel::dataChanged, this,
                                   &BookingOverviewFilterModel::onDataChanged)
                        << connect(m_model, &QAbstractItemModel::modelReset, this, &BookingOverviewFilterModel::rebuildAll)
                        << connect(m_model, &QAbstractItemModel::layoutChanged, this,
                                   &BookingOverviewFilterModel::rebuildAll)
                        << connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                                   &BookingOverviewFilterModel::rebuildAll);
    rebuildAll();
}

// Unlike arrange, does the whole work in this call, as the rows must be complete when the reset
// ends. It takes m_wanted, so a change still in work is included, and its pending announcement is
// dropped.
void BookingOverviewFilterModel::rebuildAll()
{
    beginResetModel();
    m_arrangement.reset();
    m_announce = 0;
    collectParents();
    BookingOverviewArrangement whole(
        m_parents, [this](const BookingOverviewItem* a, const BookingOverviewItem* b) { return before(a, b, m_wanted); },
        [this](const BookingOverviewItem* node) { return accepts(node, m_wanted); }, OrderTree());
    whole.work(std::numeric_limits<qint64>::max());
    m_orders = whole.takeOrders();
    m_shown = whole.takeShown();
    m_applied = m_wanted;
    endResetModel();
}

// Walks breadth first: the vector grows while it is read, so each category found is visited later
// in the same loop. m_subcategories is filled alongside for countBookings.
void BookingOverviewFilterModel::collectParents()
{
    m_parents.clear();
    m_subcategories.clear();
    if (!m_model)
        return;
    m_parents.append(m_model->root());
    for (int next = 0; next < m_parents.size(); ++next) {
        const BookingOverviewItem* node = m_parents.at(next);
        for (int row = 0; row < node->childCount(); ++row) {
            const BookingOverviewItem* child = node->child(row);
            if (!child->isBooking()) {
                m_parents.append(child);
                m_subcategories[node].append(child);
            }
        }
    }
}

// Categories pass whatever the settings, so one without matching bookings stays in the tree. The
// text is tested last, so it is searched only in rows that account and filter type let through.
bool BookingOverviewFilterModel::accepts(const BookingOverviewItem* node, const Settings& settings) const
{
    if (node->isCategory())
        return true;
    if (!node->isBooking())
        return false;
    const Booking& booking = node->data().booking;
    if (!settings.accountId.isEmpty() && settings.accountId != booking.getAccountID())
        return false;
    switch (settings.filterType) {
    case AllBookings: break;
    case OnlyUsed:
        if (!booking.isAssigned())
            return false;
        break;
    case OnlyNotUsed:
        // An info booking is left out here even when it is not assigned.
        if (booking.isAssigned() || booking.getInfoBookingType() == BookingStore::kInfoBookingType)
            return false;
        break;
    default: return false;
    }
    if (settings.search.pattern().isEmpty())
        return true;
    if (!m_search.matches(settings.search, *node))
        return false;
    if (vn_getTestFlags() & kDebugSearchFlag)
        qDebug().noquote() << QStringLiteral("TRUE text: ") + node->searchText() + QStringLiteral(" FILTER: ")
                                  + settings.search.pattern();
    return true;
}

// Where two rows have equal keys their source row decides, so two different siblings never compare
// equal and each has exactly one place; lower_bound in onDataChanged finds that place.
bool BookingOverviewFilterModel::before(const BookingOverviewItem* a, const BookingOverviewItem* b,
                                        const Settings& settings) const
{
    // Categories go first: the tree shows only them, the list only the
    // bookings, so neither sees the two mixed.
    if (a->isCategory() != b->isCategory())
        return a->isCategory();
    const bool descending = settings.order == Qt::DescendingOrder;
    if (a->isCategory()) {
        // First-level categories by name in either order, deeper ones as they came.
        if (a->data().level == 1 && b->data().level == 1) {
            const QString& left = a->data().booking.getCategoryName();
            const QString& right = b->data().booking.getCategoryName();
            if (left != right)
                return left < right;
            return a->row() < b->row();
        }
        // Descending also turns the deeper categories round: source rows 0, 1, 2 show as 2, 1, 0.
        return descending ? b->row() < a->row() : a->row() < b->row();
    }
    const Booking& x = a->data().booking;
    const Booking& y = b->data().booking;
    const auto compare = [](const auto& l, const auto& r) { return l < r ? -1 : r < l ? 1 : 0; };
    int order = 0;
    switch (settings.sort) {
    case SortDate: order = compare(x.getDate(), y.getDate()); break;
    case SortPerson: order = compare(x.getPerson(), y.getPerson()); break;
    // A null amount counts as 0.00, as EuroType compares cents.
    case SortAmount: order = compare(x.getAmount().cents(), y.getAmount().cents()); break;
    case SortPurpose: order = compare(x.getPurpose().join(QString()), y.getPurpose().join(QString())); break;
    case SortCategory: order = compare(x.getCategoryName(), y.getCategoryName()); break;
    }
    // Equal rows keep the order they came in, either way: the loader's
    // slices, newest first, then join at the end of the rows sorted by date
    // descending.
    if (order == 0)
        return a->row() < b->row();
    // Descending by cents, 500 against 300 gives order 1, so the larger amount goes first.
    return descending ? order > 0 : order < 0;
}

// Starts, restarts or narrows the work for m_wanted. With now the first slice runs at once, so a
// small list is done before the call returns; otherwise the work waits for a timer event, and
// several calls in one turn lead to one run.
void BookingOverviewFilterModel::arrange(bool resort, int announce, bool now)
{
    // Filter and reset replace each other, since only the latest holds, while a pending sort
    // announcement stays.
    if (announce & (AnnounceFilter | AnnounceReset))
        m_announce &= ~(AnnounceFilter | AnnounceReset);
    m_announce |= announce;
    // Work that was sorting must sort again: its order was never taken into m_orders, which still
    // holds the old one.
    const bool sorting = resort || (m_arrangement && m_arrangement->sorts());
    const Settings settings = m_wanted;
    const auto accepting = [this, settings](const BookingOverviewItem* node) { return accepts(node, settings); };
    // A search that grows while the shorter one is worked narrows that work
    // instead of starting anew over all rows, as a user types.
    if (!sorting && m_arrangement && settings.text != m_arranging.text && narrows(m_arranging, settings)) {
        // Reached only with a changed text. With the same text the call comes from changed rows or
        // marks, and narrowing would miss rows appended since or rejected before their mark
        // changed.
        m_arrangement->narrow(accepting);
        m_arranging = settings;
        if (now)
            continueArranging();
        return;
    }
    BookingOverviewArrangement::Before ordered;
    if (sorting)
        ordered = [this, settings](const BookingOverviewItem* a, const BookingOverviewItem* b) {
            return before(a, b, settings);
        };
    // A search that only grows narrows the rows shown, as a user types.
    OrderTree walk;
    if (!sorting && narrows(m_applied, settings)) {
        // The order under the shorter text is still right, so its rows only need testing again.
        for (auto shown = m_shown.cbegin(); shown != m_shown.cend(); ++shown)
            walk.insert(shown.key(), shown->sourceRows);
    } else if (!sorting) {
        walk = m_orders;
    }
    m_arrangement = std::make_unique<BookingOverviewArrangement>(m_parents, ordered, accepting, walk);
    m_arranging = settings;
    if (now)
        continueArranging();
    else if (!m_sliceTimer)
        m_sliceTimer = startTimer(0);
}

// True when every row that passes to also passes from. From "mei" to "meier" holds, the other way
// round does not, and "m?i" never does, as with wildcards containment of the texts proves nothing.
// An empty from gives false, since the full walk is needed then anyway.
bool BookingOverviewFilterModel::narrows(const Settings& from, const Settings& to)
{
    const auto plain = [](const QString& text) {
        return !text.contains(QLatin1Char('*')) && !text.contains(QLatin1Char('?')) && !text.contains(QLatin1Char('['));
    };
    return !from.text.isEmpty() && to.filterType == from.filterType && to.accountId == from.accountId
           && plain(from.text) && plain(to.text) && to.text.contains(from.text, Qt::CaseInsensitive);
}

void BookingOverviewFilterModel::continueArranging()
{
    if (!m_arrangement)
        return;
    if (!m_arrangement->work(m_sliceBudgetNs)) {
        if (!m_sliceTimer)
            m_sliceTimer = startTimer(0);
        return;
    }
    // The timer, m_arrangement and m_announce are all put back before the closing signals go out,
    // so that a listener calling a setter starts new work of its own.
    if (m_sliceTimer) {
        killTimer(m_sliceTimer);
        m_sliceTimer = 0;
    }
    const std::unique_ptr<BookingOverviewArrangement> done = std::move(m_arrangement);
    relayout([&] {
        // Without sorting, the walk may have held only the shown rows; taking it as m_orders would
        // lose the others for a later, wider filter.
        if (done->sorts())
            m_orders = done->takeOrders();
        m_shown = done->takeShown();
        m_applied = m_arranging;
    });
    const int announce = m_announce;
    m_announce = 0;
    if (announce & AnnounceSort)
        emit sortChanged();
    if (announce & AnnounceReset)
        emit filterReseted();
    if (announce & AnnounceFilter)
        emit filterChanged();
}

void BookingOverviewFilterModel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sliceTimer)
        continueArranging();
    else
        QAbstractProxyModel::timerEvent(event);
}

// Keeps selections and other persistent indexes on their bookings: each is noted as parent node
// and source row, which stay the same, and looked up again after the change. With rows {4, 2, 7}
// an index on proxy row 1 means source row 2; after {2, 7} it moves to row 0, and it turns invalid
// if 2 is filtered out.
void BookingOverviewFilterModel::relayout(const std::function<void()>& change)
{
    emit layoutAboutToBeChanged();
    // Read after the signal, as listeners may create persistent indexes in answer to it.
    const QModelIndexList from = persistentIndexList();
    struct Place
    {
        const BookingOverviewItem* parent;
        int sourceRow;
        int column;
    };
    QVector<Place> places;
    places.reserve(from.size());
    for (const QModelIndex& index : from) {
        places.append({parentNodeOf(index), sourceRowOf(index), index.column()});
    }
    change();
    QModelIndexList to;
    to.reserve(places.size());
    for (const Place& place : qAsConst(places))
        to.append(proxyIndexOf(place.parent, place.sourceRow, place.column));
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// Puts appended rows in place under m_applied, the settings on show, first in m_orders, then, if
// accepted, in m_shown. Rejected rows must enter m_orders too, or the next filter would never see
// them.
void BookingOverviewFilterModel::onRowsInserted(const QModelIndex& sourceParent, int first, int last)
{
    const BookingOverviewItem* parent = m_model->nodeOf(sourceParent);
    const auto ordered = [&](int a, int b) { return before(parent->child(a), parent->child(b), m_applied); };
    QVector<int> fresh(last - first + 1);
    std::iota(fresh.begin(), fresh.end(), first);
    std::stable_sort(fresh.begin(), fresh.end(), ordered);
    // The loader's slices come in the list's order, so they usually join at
    // the end: a merge over all rows per slice would make a load quadratic.
    QVector<int>& order = m_orders[parent];
    // The fresh rows are sorted already, so comparing their first with the last one known is
    // enough to append them.
    if (order.isEmpty() || !ordered(fresh.first(), order.last())) {
        order += fresh;
    } else {
        QVector<int> merged;
        merged.reserve(order.size() + fresh.size());
        std::merge(order.cbegin(), order.cend(), fresh.cbegin(), fresh.cend(), std::back_inserter(merged), ordered);
        order = merged;
    }

    ShownRows& shown = m_shown[parent];
    QVector<int> accepted;
    for (int row : qAsConst(fresh)) {
        if (accepts(parent->child(row), m_applied))
            accepted.append(row);
    }
    const int count = shown.sourceRows.size();
    if (accepted.isEmpty()) {
        // Even with nothing to show, proxyRows must grow so that the new rows read as filtered
        // out.
        shown.appendSources({}, parent->childCount());
    } else if (shown.sourceRows.isEmpty() || ordered(shown.sourceRows.last(), accepted.first())) {
        // The usual case while loading: the newest first, sorted by date descending.
        const QModelIndex proxyParent =
            parent == m_model->root() ? QModelIndex() : proxyIndexOf(parent->parent(), parent->row(), 0);
        beginInsertRows(proxyParent, count, count + accepted.size() - 1);
        shown.appendSources(accepted, parent->childCount());
        endInsertRows();
    } else {
        // Rows that fall between shown ones need not be one block, so they are merged under a
        // layout change; later proxy rows shift, hence the full new index.
        relayout([&] {
            QVector<int> rows;
            rows.reserve(count + accepted.size());
            std::merge(shown.sourceRows.cbegin(), shown.sourceRows.cend(), accepted.cbegin(), accepted.cend(),
                       std::back_inserter(rows), ordered);
            shown.sourceRows = rows;
            shown.indexSources(parent->childCount());
        });
    }
    // A change in work counts the rows it has seen: it starts anew, in a
    // later turn (the loader adds rows to several parents in one).
    if (m_arrangement)
        arrange(m_arrangement->sorts(), 0, false);
}

// Compares, for each changed row, whether it was shown with whether it passes now: shown and
// passing is a data change, only shown a removal, only passing an insertion, and neither needs no
// signal. A row that stays is not moved, as no sort key depends on the used mark.
void BookingOverviewFilterModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                               const QVector<int>& roles)
{
    const BookingOverviewItem* parent = m_model->nodeOf(topLeft.parent());
    const QModelIndex proxyParent =
        parent == m_model->root() ? QModelIndex() : proxyIndexOf(parent->parent(), parent->row(), 0);
    const auto ordered = [&](int a, int b) { return before(parent->child(a), parent->child(b), m_applied); };
    ShownRows& shown = m_shown[parent];
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int proxyRow = shown.proxyRows.value(row, -1);
        const bool passes = accepts(parent->child(row), m_applied);
        if (proxyRow >= 0 && passes) {
            emit dataChanged(index(proxyRow, topLeft.column(), proxyParent),
                             index(proxyRow, bottomRight.column(), proxyParent), roles);
        } else if (proxyRow >= 0) {
            beginRemoveRows(proxyParent, proxyRow, proxyRow);
            shown.sourceRows.remove(proxyRow);
            shown.indexSources(parent->childCount());
            endRemoveRows();
        } else if (passes) {
            // The place is found by order, not by row number: with {5, 2, 8} shown and 3 sorting
            // between 2 and 8, at is 2.
            const int at = int(std::lower_bound(shown.sourceRows.cbegin(), shown.sourceRows.cend(), row, ordered)
                               - shown.sourceRows.cbegin());
            beginInsertRows(proxyParent, at, at);
            shown.sourceRows.insert(at, row);
            shown.indexSources(parent->childCount());
            endInsertRows();
        }
    }
    // Empty roles mean that anything may have changed. Rows already tested by the work in progress
    // may now pass or fail, so it starts anew.
    if (m_arrangement && (roles.isEmpty() || roles.contains(BookingOverviewModel::AssignedRole)))
        arrange(m_arrangement->sorts(), 0, false);
}

// An index carries its parent node, not its own, so the own node is found only through the row and
// m_shown. The index must be valid.
const BookingOverviewItem* BookingOverviewFilterModel::parentNodeOf(const QModelIndex& proxyIndex) const
{
    return static_cast<const BookingOverviewItem*>(proxyIndex.internalPointer());
}

bool BookingOverviewFilterModel::isCategoryRow(int row, const QModelIndex& parent) const
{
    const BookingOverviewItem* node = sourceNode(parent);
    const auto shown = node ? m_shown.constFind(node) : m_shown.constEnd();
    if (shown == m_shown.constEnd())
        return false;
    const BookingOverviewItem* child = node->child(shown->sourceRows.value(row, -1));
    return child && child->isCategory();
}

int BookingOverviewFilterModel::sourceRowOf(const QModelIndex& proxyIndex) const
{
    const auto shown = m_shown.constFind(parentNodeOf(proxyIndex));
    return shown == m_shown.constEnd() ? -1 : shown->sourceRows.value(proxyIndex.row(), -1);
}

BookingOverviewItem* BookingOverviewFilterModel::sourceNode(const QModelIndex& proxyIndex) const
{
    if (!m_model)
        return nullptr;
    if (!proxyIndex.isValid())
        return m_model->root();
    return parentNodeOf(proxyIndex)->child(sourceRowOf(proxyIndex));
}

// The way back from a source row; a filtered or unknown row gives the invalid index.
QModelIndex BookingOverviewFilterModel::proxyIndexOf(const BookingOverviewItem* parent, int sourceRow, int column) const
{
    const auto shown = m_shown.constFind(parent);
    if (shown == m_shown.constEnd())
        return QModelIndex();
    const int row = shown->proxyRows.value(sourceRow, -1);
    return row < 0 ? QModelIndex() : createIndex(row, column, const_cast<BookingOverviewItem*>(parent));
}

QModelIndex BookingOverviewFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    const BookingOverviewItem* node = sourceNode(parent);
    const auto shown = m_shown.constFind(node);
    if (!node || shown == m_shown.constEnd() || row >= shown->sourceRows.size())
        return QModelIndex();
    return createIndex(row, column, const_cast<BookingOverviewItem*>(node));
}

// The parent's row on show depends on its own siblings, so it is looked up under the grandparent.
// The root has no index.
QModelIndex BookingOverviewFilterModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || !m_model)
        return QModelIndex();
    const BookingOverviewItem* parent = parentNodeOf(child);
    if (parent == m_model->root())
        return QModelIndex();
    return proxyIndexOf(parent->parent(), parent->row(), 0);
}

int BookingOverviewFilterModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const auto shown = m_shown.constFind(sourceNode(parent));
    return shown == m_shown.constEnd() ? 0 : shown->sourceRows.size();
}

int BookingOverviewFilterModel::columnCount(const QModelIndex& parent) const
{
    return m_model ? m_model->columnCount(mapToSource(parent)) : 0;
}

bool BookingOverviewFilterModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex BookingOverviewFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !m_model)
        return QModelIndex();
    const BookingOverviewItem* parent = parentNodeOf(proxyIndex);
    const int row = sourceRowOf(proxyIndex);
    if (row < 0)
        return QModelIndex();
    if (proxyIndex.column() == 0)
        return m_model->indexOf(parent->child(row));
    return m_model->index(row, proxyIndex.column(), m_model->indexOf(parent));
}

// Indexes of another model give the invalid index, as do rows the filter hides.
QModelIndex BookingOverviewFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || !m_model || sourceIndex.model() != m_model)
        return QModelIndex();
    return proxyIndexOf(m_model->nodeOf(sourceIndex)->parent(), sourceIndex.row(), sourceIndex.column());
}

QModelIndex BookingOverviewFilterModel::sibling(int row, int column, const QModelIndex& index) const
{
    return index.isValid() ? this->index(row, column, parent(index)) : QModelIndex();
}

// The column is ignored: the sort key stays the one in m_wanted and only the direction changes.
void BookingOverviewFilterModel::sort(int, Qt::SortOrder order)
{
    updateSorting(m_wanted.sort, order);
}

// "mei" becomes the pattern "mei*". An empty text keeps an empty pattern, which accepts takes as
// no search, and announces a reset. The raw text is kept too, as narrows compares it without the
// added asterisk.
void BookingOverviewFilterModel::updateTextFilter(const QString& text)
{
    const QString pattern = text.isEmpty() ? QString() : text + QLatin1Char('*');
    m_wanted.text = text;
    m_wanted.search = QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
    arrange(false, text.isEmpty() ? AnnounceReset : AnnounceFilter);
}

// Unlike setFilterType and setAccountFilter, does not compare with the old values: each call sorts
// again.
void BookingOverviewFilterModel::updateSorting(Sort sort, Qt::SortOrder order)
{
    m_wanted.sort = sort;
    m_wanted.order = order;
    arrange(true, AnnounceSort);
}

void BookingOverviewFilterModel::setFilterType(int type)
{
    if (type == m_wanted.filterType)
        return;
    m_wanted.filterType = type;
    arrange(false, m_wanted.text.isEmpty() ? AnnounceReset : AnnounceFilter);
}

void BookingOverviewFilterModel::setAccountFilter(const QString& accountId)
{
    if (accountId == m_wanted.accountId)
        return;
    m_wanted.accountId = accountId;
    arrange(false, AnnounceFilter);
}

// Runs for each row tested, so an unchanged expression returns at once. Otherwise "mei*" is cut to
// "mei" and searched as plain text, while "m?ier*" is cut to "m?ier" and stays a wildcard
// expression.
void SearchMatcher::prepare(const QRegExp& expression)
{
    if (expression.pattern() == m_pattern && expression.patternSyntax() == m_syntax
        && expression.caseSensitivity() == m_case)
        return;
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
    // A text holding a separator could match across two parts of a node, which a search part by
    // part would miss; matches then uses the whole text.
    m_separating = std::any_of(BookingOverviewItem::searchSeparator().cbegin(),
                               BookingOverviewItem::searchSeparator().cend(),
                               [&core](QChar c) { return core.contains(c); });
    m_text.setPattern(core);
    m_text.setCaseSensitivity(m_case);
    m_parts.setPattern(m_plain && m_case == Qt::CaseInsensitive ? core : QString());
    m_expression = QRegExp(core, m_case, m_syntax);
}

bool SearchMatcher::matches(const QRegExp& expression, const QString& text)
{
    prepare(expression);
    if (m_plain)
        return m_text.indexIn(text) >= 0;
    return m_expression.indexIn(text, 0) >= 0;
}

// Tests the node's parts where that gives the same answer, which spares the call of searchText for
// each row.
bool SearchMatcher::matches(const QRegExp& expression, const BookingOverviewItem& node)
{
    prepare(expression);
    if (m_plain && !m_separating && m_case == Qt::CaseInsensitive)
        return node.searchPartsContain(m_parts);
    const QString text = node.searchText();
    return m_plain ? m_text.indexIn(text) >= 0 : m_expression.indexIn(text, 0) >= 0;
}

// The reverse of shownBookingIndexes: the category's own bookings first, last row first, then
// those of the subcategories.
QList<QModelIndex> BookingOverviewFilterModel::getBookingIndexes(const QModelIndex& index) const
{
    const QVector<QModelIndex> shown = shownBookingIndexes(index);
    QList<QModelIndex> result;
    result.reserve(shown.size());
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        result.append(*it);
    return result;
}

// The invalid index gives an empty list, not the bookings under the root.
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
    // One look-up of the parent's rows, not one per row: the end of a load
    // lists 100,000 bookings in one turn.
    const BookingOverviewItem* node = sourceNode(index);
    const auto rows = m_shown.constFind(node);
    if (rows == m_shown.constEnd())
        return;
    const bool myTax = node->data().booking.getCategory() == BookingOverviewModel::MyTaxCategoryId;
    // shown is shared by the whole recursion; only the entries from here on belong to this
    // category.
    const int firstOwn = shown.size();
    QVector<QModelIndex> subcategories;
    auto* parent = const_cast<BookingOverviewItem*>(node);
    for (int row = 0; row < rows->sourceRows.size(); ++row) {
        const BookingOverviewItem* childNode = node->child(rows->sourceRows.at(row));
        if (childNode->isBooking())
            shown.append(createIndex(row, 0, parent));
        else if (childNode->isCategory() && !myTax)
            subcategories.append(createIndex(row, 0, parent));
    }
    if (subcategories.isEmpty())
        return;
    // The own bookings move behind the subcategories' bookings.
    const QVector<QModelIndex> own = shown.mid(firstOwn);
    // With subcategories A and B above bookings 1 and 2, the result is B's bookings, A's, then 1
    // and 2.
    shown.resize(firstOwn);
    for (auto it = subcategories.crbegin(); it != subcategories.crend(); ++it)
        appendShownBookings(*it, shown);
    shown += own;
}

int BookingOverviewFilterModel::countBookings(const QModelIndex& index) const
{
    return countBookings(index, sourceNode(index));
}

// A category showing 12 rows, 2 of them subcategories with 5 and 3 bookings, counts 10 + 5 + 3 =
// 18. The category with MyTaxCategoryId would count 10, as appendShownBookings does not descend
// there either.
int BookingOverviewFilterModel::countBookings(const QModelIndex& index, const BookingOverviewItem* node) const
{
    const auto cached = m_counts.constFind(node);
    if (cached != m_counts.constEnd())
        return cached.value();
    // Categories always pass the filter, so the bookings that pass are the
    // proxy's rows less the category children: no walk over the bookings.
    // The subcategories are looked up, not found among 100,000 booking rows:
    // the counts are asked again after each slice of a load.
    const bool myTax = node->data().booking.getCategory() == BookingOverviewModel::MyTaxCategoryId;
    const QVector<const BookingOverviewItem*> subcategories = m_subcategories.value(node);
    int count = rowCount(index) - subcategories.size();
    if (!myTax) {
        for (const BookingOverviewItem* child : subcategories)
            count += countBookings(mapFromSource(m_model->indexOf(child)), child);
    }
    m_counts.insert(node, count);
    return count;
}

} // namespace KVO
