/*
 * Builds the tree of tax categories and bookings behind the booking overview and answers the item
 * model calls on it. Construction creates the root, the row "Für meine Steuer" and the categories;
 * bookings are sorted in by category id at once or arrive later through appendBookings. A booking
 * gets two nodes, linked as twins, so a change of the used mark reaches both rows. After
 * construction m_collecting still knows which row takes the bookings of a category id, and
 * m_bookingIndexes caches the lists of getBookingIndexes until new bookings come in.
 */
#include "services/finance/overview/bookingoverviewmodel.h"

#include "services/finance/overview/bookingoverviewshared.h"

#include "base/log/vnlog.h"

#include <QDateTime>
#include <QHash>
#include <QSize>

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewmodel";

} // namespace

const QString BookingOverviewModel::MyTaxCategoryId = QStringLiteral("799999");

BookingOverviewModel::BookingOverviewModel(const QList<ItemData>& bookingItems,
                                           const QVector<BookingTaxCategory>& categories, QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new BookingOverviewItem(ItemData(ItemData::RootData, Booking(), BookingTaxCategory()), nullptr))
{
    // With either list empty the model keeps its bare root: m_myTax stays null, and a later
    // appendBookings returns at once.
    if (bookingItems.isEmpty() || categories.isEmpty()) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("!p_modeldata.isEmpty() && !p_categorytree.isEmpty() model oder categorytree empty"));
        return;
    }
    buildCategories(categories, bookingItems);
}

BookingOverviewModel::BookingOverviewModel(const QVector<BookingTaxCategory>& categories, QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new BookingOverviewItem(ItemData(ItemData::RootData, Booking(), BookingTaxCategory()), nullptr))
{
    if (categories.isEmpty()) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("!p_modeldata.isEmpty() && !p_categorytree.isEmpty() model oder categorytree empty"));
        return;
    }
    // Set before the build, since addCategory logs an assert for an empty booking list unless
    // bookings are announced to follow.
    m_bookingsFollow = true;
    buildCategories(categories, {});
}

// The groups at the top of the category list get no rows of their own; their subcategories become
// the first level below "Für meine Steuer".
void BookingOverviewModel::buildCategories(const QVector<BookingTaxCategory>& categories,
                                           const QList<ItemData>& bookingItems)
{
    qRegisterMetaType<ItemData::Type>("KVO::ItemData::Type");
    registerBookingMetaTypes();
    const QString myTaxName = QStringLiteral("Für meine Steuer");
    // Id and name go into the Booking part too, because the category roles and the checks for this
    // row read them from there.
    m_myTax = new BookingOverviewItem(
        ItemData(ItemData::CategoryData, Booking(MyTaxCategoryId, myTaxName), BookingTaxCategory(MyTaxCategoryId, myTaxName, 0)),
        m_root);
    m_root->appendChild(m_myTax);

    // Items by category id, in list order: one pass instead of one scan of
    // all bookings per category.
    QHash<QString, QList<int>> itemsByCategory;
    for (int i = 0; i < bookingItems.size(); ++i)
        itemsByCategory[bookingItems.at(i).booking.getCategory()].append(i);

    for (const BookingTaxCategory& group : categories) {
        for (const BookingTaxCategory& category : group.getSubCategories())
            addCategory(bookingItems, itemsByCategory, category, m_myTax, nullptr, m_myTax);
    }
    // The lookup by name serves the build alone; m_collecting stays, as appendBookings needs it.
    m_categoryNodes.clear();
}

// Adds a booking as two linked nodes. No insert signals go out, so this suits the build in the
// constructor; rows for a model in use are added by appendBookings.
void BookingOverviewModel::appendTwins(const ItemData& item, const BookingTaxCategory& category,
                                       BookingOverviewItem* collecting, BookingOverviewItem* allBookings)
{
    auto* underCategory = new BookingOverviewItem(item, collecting);
    // The node under the category carries the category it was booked under, which may lie deeper
    // than the row that collects it.
    underCategory->data().category = category;
    collecting->appendChild(underCategory);
    auto* underAll = new BookingOverviewItem(item, allBookings);
    allBookings->appendChild(underAll);
    BookingOverviewItem::makeTwins(underCategory, underAll);
}

// Groups the bookings by collecting row, inserts one block of rows per such row and then one block
// below "Für meine Steuer". Bookings whose category id is not in the tree are skipped in both
// places. For bookings of the first-level categories A, B, A the groups are positions 0 and 2 for
// A and 1 for B; if A's row has 4 children, rows 4 to 5 are inserted there, then one row for B,
// then three below "Für meine Steuer".
void BookingOverviewModel::appendBookings(const QList<ItemData>& bookingItems)
{
    if (!m_myTax || bookingItems.isEmpty())
        return;
    // By parent, in list order; "Für meine Steuer" takes them all.
    QHash<BookingOverviewItem*, QList<int>> byParent;
    // A QHash has no fixed order, so the parents are also listed in the order in which they first
    // occur.
    QList<BookingOverviewItem*> parents;
    QList<int> known;
    for (int i = 0; i < bookingItems.size(); ++i) {
        const auto found = m_collecting.constFind(bookingItems.at(i).booking.getCategory());
        if (found == m_collecting.constEnd())
            continue;
        BookingOverviewItem* parent = found.value().first;
        if (!byParent.contains(parent))
            parents.append(parent);
        byParent[parent].append(i);
        known.append(i);
    }
    if (known.isEmpty())
        return;
    // Cached lists would miss the new rows, so they are dropped before the first insert signal
    // lets a view ask again.
    m_bookingIndexes.clear();
    // Leads from a position in bookingItems to the node under its category, so that the second
    // pass can link the twins.
    QHash<int, BookingOverviewItem*> twinOf;
    for (BookingOverviewItem* parent : parents) {
        const QList<int>& rows = byParent.value(parent);
        const int first = parent->childCount();
        beginInsertRows(indexOf(parent), first, first + rows.size() - 1);
        for (int i : rows) {
            const ItemData& item = bookingItems.at(i);
            auto* node = new BookingOverviewItem(item, parent);
            node->data().category = m_collecting.value(item.booking.getCategory()).second;
            parent->appendChild(node);
            twinOf.insert(i, node);
        }
        endInsertRows();
    }
    const int first = m_myTax->childCount();
    beginInsertRows(indexOf(m_myTax), first, first + known.size() - 1);
    // known leaves out the skipped bookings, so the number of nodes added here matches the range
    // announced above.
    for (int i : known) {
        auto* node = new BookingOverviewItem(bookingItems.at(i), m_myTax);
        m_myTax->appendChild(node);
        BookingOverviewItem::makeTwins(twinOf.value(i), node);
    }
    endInsertRows();
}

BookingOverviewModel::~BookingOverviewModel()
{
    BookingOverviewShared& shared = BookingOverviewShared::instance();
    // The shared object may hold another model by now, and that one must stay registered.
    if (shared.model() == this)
        shared.forgetModel();
    BookingOverviewItem::deleteInSlices(m_root);
}

// Adds a category and, by recursion, its subcategories. A first-level call comes with collecting
// null and makes its own row the collecting one; deeper calls pass that row on. A booking of a
// subcategory therefore becomes a child of the first-level row above it.
void BookingOverviewModel::addCategory(const QList<ItemData>& bookingItems,
                                       const QHash<QString, QList<int>>& itemsByCategory,
                                       const BookingTaxCategory& category, BookingOverviewItem* parent,
                                       BookingOverviewItem* collecting, BookingOverviewItem* allBookings)
{
    if (bookingItems.isEmpty() && !m_bookingsFollow)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!p_modeldata.isEmpty() modeldata empty (@m. harvel)"));
    // The key is made of names, not ids, so categories of the same name in different groups share
    // one first-level row.
    const QString key = (parent ? parent->data().booking.getCategoryName() : QString()) + category.getName();

    BookingOverviewItem* node = m_categoryNodes.value(key);
    // A known key adds no row; at the first level the existing row then collects for this
    // category's id as well.
    if (node) {
        if (!collecting)
            collecting = node;
    } else {
        node = new BookingOverviewItem(ItemData(ItemData::CategoryData, category), parent);
        if (collecting) {
            collecting->appendChild(node);
            // The collecting row is stored here instead of the new node, so a repeat of the key
            // leads to the row that holds the bookings.
            m_categoryNodes.insert(key, collecting);
        } else {
            parent->appendChild(node);
            m_categoryNodes.insert(key, node);
            collecting = node;
        }
    }

    m_collecting.insert(category.getId(), qMakePair(collecting, category));
    for (int i : itemsByCategory.value(category.getId()))
        appendTwins(bookingItems.at(i), category, collecting, allBookings);
    for (const BookingTaxCategory& sub : category.getSubCategories())
        addCategory(bookingItems, itemsByCategory, sub, node, collecting, allBookings);
}

// The pointer in the index is taken for a node without a check, so an index of a proxy has to be
// mapped to this model first.
BookingOverviewItem* BookingOverviewModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<BookingOverviewItem*>(index.internalPointer()) : m_root;
}

QModelIndex BookingOverviewModel::indexOf(const BookingOverviewItem* node) const
{
    if (!node || node == m_root)
        return QModelIndex();
    return createIndex(node->row(), 0, const_cast<BookingOverviewItem*>(node));
}

QModelIndex BookingOverviewModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    BookingOverviewItem* child = nodeOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex BookingOverviewModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    BookingOverviewItem* up = nodeOf(index)->parent();
    // The root is invisible: views know it as the invalid index, so top-level rows report that as
    // their parent.
    if (!up || up == m_root)
        return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int BookingOverviewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return nodeOf(parent)->childCount();
}

int BookingOverviewModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant BookingOverviewModel::roleValue(const ItemData& data, int role)
{
    const Booking& b = data.booking;
    switch (role) {
    case TypeRole: return QVariant::fromValue(data.type);
    case CategoryIdRole: return b.getCategory();
    case CategoryNameRole: return b.getCategoryName();
    case BookingTextRole: return b.getBookingText();
    case AmountTextRole: return b.getAmount().getText(2, 12);
    case DateTextRole: return b.getDate().toString(QStringLiteral("dd.MM.yyyy"));
    case PersonRole: return b.getPerson();
    case IbanBicRole: return QStringLiteral("%1 / %2").arg(b.getIBAN(), b.getBIC());
    case IbanRole: return b.getIBAN();
    case BicRole: return b.getBIC();
    case PurposeRole: return b.getPurpose().join(QString());
    case LevelRole: return data.level;
    case BookingCountRole: return data.bookingCount;
    case AssignedRole: return b.isAssigned();
    case DocumentsRole: return QVariant::fromValue(b.getDocuments());
    case DatapathRole: return b.getDatapath();
    case AmountRole: return QVariant::fromValue(b.getAmount());
    case DateTimeRole: return QDateTime(b.getDate(), b.getTime());
    case InfoBookingTypeRole: return b.getInfoBookingType();
    case ExpandedRole: return data.expanded;
    case AccountIdRole: return b.getAccountID();
    default: return QVariant();
    }
}

QVariant BookingOverviewModel::data(const QModelIndex& index, int role) const
{
    // Answered ahead of the next check, which turns away roles below Qt::UserRole, and the size
    // hint is one of them.
    if (role == Qt::SizeHintRole)
        return QSize(-1, 30);
    if (!index.isValid() || role < Qt::UserRole)
        return QVariant();
    return roleValue(nodeOf(index)->data(), role);
}

// Accepts the open state and the used mark and refuses other roles. An accepted call sends
// dataChangedBooking once, even if the value was the same before.
bool BookingOverviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role <= Qt::UserRole || !value.isValid())
        return false;
    BookingOverviewItem* node = nodeOf(index);
    ItemData& record = node->data();
    // The open state belongs to this one row; the twin keeps its own.
    if (role == ExpandedRole) {
        record.expanded = value.toBool();
    } else if (role == AssignedRole) {
        // Both rows of the booking change, and views learn of it, so that a
        // filter on the used mark and the counts follow at once.
        record.booking.setAssigned(value.toBool());
        if (BookingOverviewItem* twin = node->twin()) {
            twin->data().booking.setAssigned(value.toBool());
            const QModelIndex twinIndex = indexOf(twin);
            emit dataChanged(twinIndex, twinIndex, {AssignedRole});
        }
        emit dataChanged(index, index, {AssignedRole});
    } else {
        return false;
    }
    emit dataChangedBooking(record.booking);
    return true;
}

// Puts the row's own bookings in front and appends those of subcategories. With bookings at rows 0
// and 2 and a category at row 1 that holds a and b, the list grows from [0] to [0, b, a] and ends
// as [2, 0, b, a]. The cache may use indexes as keys because new rows go to the end of their
// parent; appendBookings empties it.
QList<QModelIndex> BookingOverviewModel::getBookingIndexes(const QModelIndex& index)
{
    if (!index.isValid())
        return {};
    const auto cached = m_bookingIndexes.constFind(index);
    if (cached != m_bookingIndexes.constEnd())
        return cached.value();
    const BookingOverviewItem* node = nodeOf(index);
    // The categories below "Für meine Steuer" hold the same bookings again, so going down into
    // them would list the bookings twice.
    const bool myTax = node->data().booking.getCategory() == MyTaxCategoryId;
    QList<QModelIndex> result;
    for (int row = 0; row < node->childCount(); ++row) {
        const BookingOverviewItem* child = node->child(row);
        if (child->isBooking())
            result.prepend(createIndex(row, 0, const_cast<BookingOverviewItem*>(child)));
        else if (child->isCategory() && !myTax)
            result += getBookingIndexes(createIndex(row, 0, const_cast<BookingOverviewItem*>(child)));
    }
    m_bookingIndexes.insert(index, result);
    return result;
}

// Follows the same rules as getBookingIndexes and uses its cached list if there is one, but as a
// const method does not fill the cache. An invalid index counts from the root here, whereas
// getBookingIndexes returns an empty list for it.
int BookingOverviewModel::countBookings(const QModelIndex& index) const
{
    const auto cached = m_bookingIndexes.constFind(index);
    if (cached != m_bookingIndexes.constEnd())
        return cached.value().size();
    const BookingOverviewItem* node = nodeOf(index);
    const bool myTax = node->data().booking.getCategory() == MyTaxCategoryId;
    int count = 0;
    for (int row = 0; row < node->childCount(); ++row) {
        const BookingOverviewItem* child = node->child(row);
        if (child->isBooking())
            ++count;
        else if (child->isCategory() && !myTax)
            count += countBookings(createIndex(row, 0, const_cast<BookingOverviewItem*>(child)));
    }
    return count;
}

// Writes one line per node, with children after their parent and two dashes per level: depth 0
// starts with "> ", depth 2 with "----> ".
QString BookingOverviewModel::dumpTree(const BookingOverviewItem* node, int depth) const
{
    if (!node)
        return QString();
    const ItemData& d = node->data();
    QString text = QStringLiteral("--").repeated(depth) + QStringLiteral("> ");
    switch (d.type) {
    case ItemData::RootData: text += QStringLiteral("Root"); break;
    case ItemData::CategoryData:
        text += QStringLiteral("CategoryEntry: ") + d.category.getId() + QStringLiteral(": ") + d.category.getName();
        break;
    case ItemData::BookingData:
        text += QStringLiteral("Booking: ") + d.booking.getID() + QStringLiteral(": ")
                + d.booking.getAmount().getText(2, 12) + QStringLiteral(": ") + d.booking.getCategoryName()
                + QStringLiteral(": ") + d.booking.getDate().toString(QStringLiteral("dd.MM.yyyy"));
        break;
    }
    text += QLatin1Char('\n');
    for (int row = 0; row < node->childCount(); ++row)
        text += dumpTree(node->child(row), depth + 1);
    return text;
}

} // namespace KVO
