/*
 * Shows the tax categories as a tree with picture, name and booking count.
 * BookingOverviewCategoryLayer sits on the filter model and lets the category rows through, the
 * delegate paints them, and the tree reports a chosen row as an index of the filter model. Counts
 * are read while painting, so changes in the model are answered with a repaint, which a timer
 * bundles while bookings arrive. The filter model has to be registered in BookingOverviewShared
 * before the pane is built; otherwise the tree gets no model and the pane's methods return early.
 */
#include "services/finance/overview/bookingoverviewnavigation.h"

#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewmodel.h"
#include "services/finance/overview/bookingoverviewshared.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "widgets/label/kvolabel.h"
#include "widgets/style/font.h"
#include "core/text/stringhelper.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewnavigation";

constexpr int kNameFontType = 11;
// How often the counts repaint while bookings come in.
constexpr int kAddedRepaintMs = 100;

// canConvert comes first because value() on a variant of another type returns a default value that
// could pass for a real type. An invalid index gives an invalid variant and so false.
bool isCategory(const QModelIndex& index)
{
    const QVariant type = index.data(BookingOverviewModel::TypeRole);
    return type.canConvert<ItemData::Type>() && type.value<ItemData::Type>() == ItemData::CategoryData;
}

} // namespace

// --- category layer

BookingOverviewCategoryLayer::BookingOverviewCategoryLayer(BookingOverviewFilterModel* proxy, QObject* parent)
    : QAbstractProxyModel(parent), m_proxy(proxy)
{
    // Resets, layout changes and data changes of the filter model are handed on; row inserts and
    // removals are not. The layer stays in step as long as those concern booking rows, which it
    // does not show.
    setSourceModel(proxy);
    connect(proxy, &QAbstractItemModel::modelAboutToBeReset, this, &BookingOverviewCategoryLayer::beginResetModel);
    connect(proxy, &QAbstractItemModel::modelReset, this, &BookingOverviewCategoryLayer::endResetModel);
    connect(proxy, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &BookingOverviewCategoryLayer::onLayoutAboutToBeChanged);
    connect(proxy, &QAbstractItemModel::layoutChanged, this, &BookingOverviewCategoryLayer::onLayoutChanged);
    connect(proxy, &QAbstractItemModel::dataChanged, this, &BookingOverviewCategoryLayer::onDataChanged);
}

// The layer shows the first rows of a parent without gaps, so row numbers and internal pointers
// are those of the filter model and no mapping table is needed. A row behind the categories gives
// an invalid index.
QModelIndex BookingOverviewCategoryLayer::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= rowCount(parent))
        return QModelIndex();
    const QModelIndex below = m_proxy->index(row, column, mapToSource(parent));
    return below.isValid() ? createIndex(row, column, below.internalPointer()) : QModelIndex();
}

QModelIndex BookingOverviewCategoryLayer::parent(const QModelIndex& child) const
{
    return mapFromSource(mapToSource(child).parent());
}

// Counts the category rows at the start of a parent and stops at the first other row: category,
// category, booking, booking gives 2. This needs the filter model to keep categories in front of
// bookings, and isCategoryRow to answer false behind the last row, or the loop would not end.
int BookingOverviewCategoryLayer::rowCount(const QModelIndex& parent) const
{
    if (!m_proxy || parent.column() > 0)
        return 0;
    const QModelIndex below = mapToSource(parent);
    // Without this check a valid parent that maps to nothing would be taken for the root and get
    // the count of the top-level rows.
    if (parent.isValid() && !below.isValid())
        return 0;
    int rows = 0;
    while (m_proxy->isCategoryRow(rows, below))
        ++rows;
    return rows;
}

int BookingOverviewCategoryLayer::columnCount(const QModelIndex& parent) const
{
    return m_proxy ? m_proxy->columnCount(mapToSource(parent)) : 0;
}

// The inherited version asks the source model and would report children for a category that holds
// nothing but bookings.
bool BookingOverviewCategoryLayer::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex BookingOverviewCategoryLayer::mapToSource(const QModelIndex& layerIndex) const
{
    if (!m_proxy || !layerIndex.isValid())
        return QModelIndex();
    // The index is made by the filter model, so that it belongs to that model and can be passed to
    // its methods.
    return m_proxy->createIndex(layerIndex.row(), layerIndex.column(), layerIndex.internalPointer());
}

// Booking rows and indexes of other models have no counterpart in the layer and give an invalid
// index.
QModelIndex BookingOverviewCategoryLayer::mapFromSource(const QModelIndex& proxyIndex) const
{
    if (!m_proxy || !proxyIndex.isValid() || proxyIndex.model() != m_proxy
        || !m_proxy->isCategoryRow(proxyIndex.row(), proxyIndex.parent()))
        return QModelIndex();
    return createIndex(proxyIndex.row(), proxyIndex.column(), proxyIndex.internalPointer());
}

// Keeps the layer's persistent indexes together with persistent counterparts in the filter model,
// which that model updates itself while it changes its layout.
void BookingOverviewCategoryLayer::onLayoutAboutToBeChanged()
{
    // Emitted before the list is read, because views may create persistent indexes in answer to it
    // and these have to be moved too.
    emit layoutAboutToBeChanged();
    m_layoutFrom = persistentIndexList();
    m_layoutTo.clear();
    for (const QModelIndex& index : qAsConst(m_layoutFrom))
        m_layoutTo.append(QPersistentModelIndex(mapToSource(index)));
}

// Maps the updated counterparts back. Both lists have the same length and order, so entries at the
// same position belong together; a row that is gone from the filter model becomes an invalid
// index, which also drops a selection or open state tied to it.
void BookingOverviewCategoryLayer::onLayoutChanged()
{
    QModelIndexList to;
    to.reserve(m_layoutTo.size());
    for (const QPersistentModelIndex& index : qAsConst(m_layoutTo))
        to.append(mapFromSource(index));
    changePersistentIndexList(m_layoutFrom, to);
    m_layoutFrom.clear();
    m_layoutTo.clear();
    emit layoutChanged();
}

// Cuts a change down to the category rows. With 5 categories under the parent, a change of rows 3
// to 9 is passed on as 3 to 4, and a change of row 7 is dropped because the last shown row is 4.
void BookingOverviewCategoryLayer::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                                 const QVector<int>& roles)
{
    const QModelIndex parent = mapFromSource(topLeft.parent());
    // An invalid parent is fine if the change is at the top level; here the changed rows lie below
    // a row the layer does not show.
    if (topLeft.parent().isValid() && !parent.isValid())
        return;
    const int last = std::min(bottomRight.row(), rowCount(parent) - 1);
    if (topLeft.row() <= last)
        emit dataChanged(index(topLeft.row(), topLeft.column(), parent), index(last, bottomRight.column(), parent),
                         roles);
}

// --- delegate

BookingOverviewTreeViewDelegate::BookingOverviewTreeViewDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    refreshLook();
}

// Reads colours and fonts in advance so that painting a row needs no lookup. It has to run again
// after a change of style or font, as the tree view does.
void BookingOverviewTreeViewDelegate::refreshLook()
{
    m_selectedBackground = vn_getColor(QStringLiteral("COLOR_BOOKINGS_TREEVIEW_NODE_BACKGROUND_SELECTED"));
    m_hoverBackground = vn_getColor(QStringLiteral("COLOR_BOOKINGS_TREEVIEW_NODE_BACKGROUND_HOVER"));
    m_countBackground = vn_getColor(QStringLiteral("COLOR_BOOKINGS_COUNT_BACKGROUND"));
    m_selectedCountBackground = vn_getColor(QStringLiteral("COLOR_BOOKINGS_COUNT_BACKGROUND_SELECTED"));
    m_nameFont = vn_getFont(kNameFontType);
    // The count fonts also depend on the view's font, which is known in paint, so they are made
    // again there.
    m_countFontsMade = false;
}

QSize BookingOverviewTreeViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(100, 30);
}

// Lays out a row from both sides: the count badge takes its width at the right, picture and name
// share the rest, and a name that is too long is cut with dots. Rows that are not categories stay
// unpainted.
void BookingOverviewTreeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    if (!index.isValid() || !isCategory(index))
        return;
    bool ok = false;
    int level = index.data(BookingOverviewModel::LevelRole).toInt(&ok);
    if (!ok) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("toInt failed (@m. harvel)"));
        level = 0;
    }
    const QString name = index.data(BookingOverviewModel::CategoryNameRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    const bool mouseOver = option.state & QStyle::State_MouseOver;
    // The mouse-over state counts as hovering for colours and name only while the tree has
    // reported the pointer inside.
    const bool hover = mouseOver && m_hovered;
    QRect r = option.rect;

    painter->save();
    const QColor background = selected ? m_selectedBackground : hover ? m_hoverBackground : option.palette.window().color();
    painter->fillRect(r, background);

    r = r.marginsRemoved(QMargins(m_margins.left(), 0, m_margins.right(), 0));
    const auto* layer = qobject_cast<const BookingOverviewCategoryLayer*>(index.model());
    const BookingOverviewFilterModel* proxy = layer ? layer->proxy() : nullptr;
    // Asked anew at each paint, so a repaint is enough to show new counts.
    const QString count = StringHelper::getNumWithFlags(proxy ? proxy->countBookings(layer->mapToSource(index)) : 0, StringHelper::GermanForm);
    QRect badge = r;
    badge.setLeft(r.right() - option.fontMetrics.horizontalAdvance(count) - m_badgeGap);
    badge.adjust(0, 1, 0, -1);

    // The view itself indents nothing, so the level is turned into pixels here: with the tree's
    // indent of 31, level 2 starts 62 pixels further right, while the background still fills the
    // whole row.
    r.setLeft(r.left() + m_levelIndent * level);
    r.setRight(r.right() - badge.width() - m_badgeGap);
    QRect icon = r;
    icon.setWidth(16);
    // A row 30 high leaves 16 for the picture, which matches its width.
    icon.adjust(0, 7, 0, -7);
    const QPixmap picture =
        BookingOverviewShared::instance().drawnCategoryPixmap(index.data(BookingOverviewModel::CategoryIdRole).toString());
    // A picture that is not there yet leaves its space empty; the name starts at the same place
    // either way, so nothing jumps when it appears.
    if (!picture.isNull())
        painter->drawPixmap(icon.topLeft() + QPoint(0, (icon.height() - 16) / 2), picture);

    // The same font is used for drawing and for measuring the cut text, otherwise the name could
    // run into the badge.
    const QFont& nameFont = selected || hover ? m_nameFont : option.font;
    painter->setFont(nameFont);
    r.setLeft(r.left() + m_badgeGap + 16);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, r.width()));

    const QRect pill = badge.adjusted(0, 5, 0, -5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(selected || hover ? m_selectedCountBackground : m_countBackground);
    painter->drawRoundedRect(pill, 5, 5);
    // Made at the first paint after refreshLook and then shared by the rows, so building fonts
    // does not slow down each row.
    if (!m_countFontsMade) {
        m_countFontsMade = true;
        m_countFonts[0] = m_nameFont;
        m_countFonts[1] = option.font;
        m_countFonts[1].setBold(true);
        for (QFont& font : m_countFonts) {
            // A font sized in points reports a pixel size of -1, so the reduction has to follow
            // the unit in which the font was set.
            if (font.pixelSize() > 0)
                font.setPixelSize(font.pixelSize() - 2);
            else
                font.setPointSizeF(font.pointSizeF() - 1.5);
        }
    }
    painter->setFont(m_countFonts[selected || mouseOver ? 1 : 0]);
    painter->setPen(option.palette.text().color());
    painter->drawText(badge, Qt::AlignCenter, count);
    painter->restore();
}

// --- tree view

BookingOverviewTreeView::BookingOverviewTreeView(QWidget* parent)
    : QTreeView(parent),
      m_delegate(new BookingOverviewTreeViewDelegate(this)),
      m_addedRepaint(new QTimer(this)),
      m_pictures(new QTimer(this))
{
    // Single shot, so one repaint follows a burst of inserted bookings and the timer then rests
    // until the next one.
    m_addedRepaint->setSingleShot(true);
    m_addedRepaint->setInterval(kAddedRepaintMs);
    connect(m_addedRepaint, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    // An interval of 0 fires whenever the event loop has handled its waiting events, so the
    // pictures are drawn between user input and painting.
    m_pictures->setInterval(0);
    connect(m_pictures, &QTimer::timeout, this, &BookingOverviewTreeView::drawNextPicture);
    connect(vnStyleNotifier::instance(), &vnStyleNotifier::styleChanged, this, [this] {
        m_delegate->refreshLook();
        viewport()->update();
    });
    // Waits for the first paint, which starts the drawing of the pictures.
    viewport()->installEventFilter(this);
    setItemDelegate(m_delegate);
    setFrameStyle(QFrame::NoFrame);
    header()->hide();
    setDelegateMargins(QMargins(10, 0, 10, 0));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setLevelIndent(31);
    // Indentation is left to the delegate, and items cannot be folded by the user; the pane opens
    // the top rows itself.
    setIndentation(0);
    setItemsExpandable(false);
    setMouseTracking(true);
    // Qt style sheets write the :: of a namespace as --, hence the spelling of the class name.
    setStyleSheet(vn_replaceMacroText(
        QStringLiteral("KVO--BookingOverviewTreeView::branch { border-image: url(none.png); } "
                       "KVO--BookingOverviewTreeView { background-color: $COLOR(COLOR_BOOKINGS_TREEVIEW_BACKGROUND); }")));
}

// Shared by the trees of the run, so a newly built pane can return to the last row. It is -1 until
// a row is selected, which gives no valid index in selectDefaultCategory.
int& BookingOverviewTreeView::lastSelectedRow()
{
    static int row = -1;
    return row;
}

void BookingOverviewTreeView::setDelegateMargins(const QMargins& margins)
{
    m_delegate->setMargins(margins);
}

void BookingOverviewTreeView::setLevelIndent(int indent)
{
    m_delegate->setLevelIndent(indent);
}

// Receivers of newSelection work with the filter model, so the index leaves the layer here. Under
// another model it is passed on unchanged.
QModelIndex BookingOverviewTreeView::toProxy(const QModelIndex& index) const
{
    const auto* layer = qobject_cast<const BookingOverviewCategoryLayer*>(model());
    return layer ? layer->mapToSource(index) : index;
}

// Acts on the first paint of the viewport alone: the filter removes itself and then starts the
// picture timer, so the tree appears before the pictures are drawn.
bool BookingOverviewTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Paint) {
        viewport()->removeEventFilter(this);
        m_pictures->start();
    }
    return QTreeView::eventFilter(watched, event);
}

// Handles one picture per timer tick. As long as the shared object reports true the timer goes on;
// after that it stops, and a single repaint shows the pictures.
void BookingOverviewTreeView::drawNextPicture()
{
    if (BookingOverviewShared::instance().drawNextCategoryPixmap())
        return;
    m_pictures->stop();
    viewport()->update();
}

void BookingOverviewTreeView::onModelChanged()
{
    viewport()->update();
}

// A running timer is not started again. With inserts at 0, 40 and 90 ms one repaint comes at about
// 100 ms; restarting would put it off for as long as bookings keep coming.
void BookingOverviewTreeView::onBookingsAdded()
{
    if (!m_addedRepaint->isActive())
        m_addedRepaint->start();
}

bool BookingOverviewTreeView::event(QEvent* event)
{
    // The delegate cannot see the pointer leave the view, so it is told here, and the repaint
    // removes a hover colour left behind.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_delegate->setHovered(event->type() == QEvent::Enter);
        viewport()->update();
    } else if (event->type() == QEvent::FontChange) {
        m_delegate->refreshLook();
    }
    return QTreeView::event(event);
}

void BookingOverviewTreeView::leaveEvent(QEvent* event)
{
    QTreeView::leaveEvent(event);
}

void BookingOverviewTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // With whole rows selected and one column, one index means one row. Clearing the selection
    // sends no signal, so the receiver keeps its category.
    if (!selected.isEmpty() && selected.indexes().size() == 1) {
        const QModelIndex index = selected.indexes().first();
        emit newSelection(toProxy(index));
        // The number counts within the row's parent; selectDefaultCategory looks it up below the
        // first top-level row.
        lastSelectedRow() = index.row();
    }
    QTreeView::selectionChanged(selected, deselected);
}

// --- pane

BookingOverviewNavigation::BookingOverviewNavigation(QWidget* parent)
    : QWidget(parent), m_tree(new BookingOverviewTreeView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(this);
    header->setFixedHeight(40);
    header->setMinimumWidth(10);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, vn_getColor(QStringLiteral("COLOR_BOOKINGS_TREEVIEW_HEADER_BACKGROUND")));
    header->setPalette(palette);
    header->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(header);
    auto* picture = new QLabel(header);
    picture->setPixmap(kvo_getPixmap(QStringLiteral("ICON_TOLM_BANKING_HELL"), 24, 0));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* title = new Label(header);
    title->setObjectName(QStringLiteral("navi-header-title"));
    title->setText(vn_replaceMacroText(QStringLiteral(
        "<span style=\"color:$COLOR(COLOR_BOOKINGS_TREEVIEW_HEADER_FONTCOLOR);\">Meine Buchungen</span>")));
    title->setStyleSheet(Font::instance().semibold());
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(picture);
    row->addWidget(title);
    row->addStretch();

    m_tree->setObjectName(QStringLiteral("navi-tree"));
    BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
    if (proxy) {
        m_layer = new BookingOverviewCategoryLayer(proxy, this);
        m_tree->setModel(m_layer);
        // Sorting passes through the layer to the filter model. The layer is already connected
        // then and follows the layout change.
        m_tree->setSortingEnabled(true);
        m_tree->sortByColumn(0, Qt::DescendingOrder);
        for (int r = 0; r < m_layer->rowCount(); ++r)
            m_tree->expand(m_layer->index(r, 0));
        // Only a category chosen here is news to the list: it holds its
        // category as a persistent index and follows a new filter or order
        // on its own (selecting again would fill its rows once more).
        connect(m_tree, &BookingOverviewTreeView::newSelection, this, &BookingOverviewNavigation::newSelection);
        connect(proxy, &QAbstractItemModel::layoutChanged, m_tree, &BookingOverviewTreeView::onModelChanged);
        connect(proxy, &QAbstractItemModel::dataChanged, m_tree, &BookingOverviewTreeView::onModelChanged);
        connect(proxy, &QAbstractItemModel::rowsRemoved, m_tree, &BookingOverviewTreeView::onModelChanged);
        connect(proxy, &QAbstractItemModel::rowsMoved, m_tree, &BookingOverviewTreeView::onModelChanged);
        // Inserts come in large numbers while bookings load, so they take the way over the timer;
        // the other changes repaint directly.
        connect(proxy, &QAbstractItemModel::rowsInserted, m_tree, &BookingOverviewTreeView::onBookingsAdded);
        connect(proxy, &BookingOverviewFilterModel::filterChanged, this, &BookingOverviewNavigation::hideMyTaxBookings);
        connect(proxy, &BookingOverviewFilterModel::filterReseted, this, &BookingOverviewNavigation::hideMyTaxBookings);
    }
    layout->addWidget(header);
    layout->addWidget(m_tree);
}

// Hides categories without a booking. Rows are hidden here and not shown again, so the bookings
// have to be in the model before the call; earlier, categories would count 0 and vanish.
void BookingOverviewNavigation::hideZeroBookingsCategory()
{
    if (!m_layer || m_layer->rowCount() == 0)
        return;
    const QModelIndex myTax = m_layer->index(0, 0);
    BookingOverviewFilterModel* proxy = m_layer->proxy();
    const auto* model = qobject_cast<const BookingOverviewModel*>(proxy->sourceModel());
    if (!model)
        return;
    // Against all bookings, not those a search or filter lets through now:
    // a category the filter empties comes back with the filter's end.
    for (int row = 0; row < m_layer->rowCount(myTax); ++row) {
        // Two steps lead to the model: from the layer to the filter model and from there to its
        // source, whose indexes countBookings expects.
        const QModelIndex category = proxy->mapToSource(m_layer->mapToSource(m_layer->index(row, 0, myTax)));
        if (model->countBookings(category) < 1)
            m_tree->setRowHidden(row, myTax, true);
    }
}

void BookingOverviewNavigation::hideMyTaxBookings()
{
    // The layer shows category rows only, so the booking rows of "Für meine
    // Steuer" never reach the tree; what is left is the check of the rows.
    if (!m_layer || m_layer->rowCount() == 0)
        return;
    // If the first row is not "Für meine Steuer", its first child is taken instead; without a
    // child, top is invalid and the loop does not run.
    QModelIndex top = m_layer->index(0, 0);
    if (top.data(BookingOverviewModel::CategoryIdRole).toString() != BookingOverviewModel::MyTaxCategoryId)
        top = m_layer->index(0, 0, top);
    for (int row = 0; top.isValid() && row < m_layer->rowCount(top); ++row) {
        const QVariant type = m_layer->index(row, 0, top).data(BookingOverviewModel::TypeRole);
        if (!type.isValid() || !type.canConvert<ItemData::Type>())
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("val.isValid() && val.canConvert<KVO::ItemData::Type>() error converting (@m. harvel)"));
        else if (type.value<ItemData::Type>() == ItemData::BookingData)
            m_tree->setRowHidden(row, top, true);
    }
}

// Returns to the row chosen last in this run, or takes the first top-level category if that row is
// missing. Setting the current index selects the row and so sends newSelection, which means
// receivers have to be connected before the call.
void BookingOverviewNavigation::selectDefaultCategory()
{
    if (!m_layer || m_layer->rowCount() == 0)
        return;
    const QModelIndex top = m_layer->index(0, 0);
    // A remembered row of -1, or one beyond the categories now shown, gives an invalid index and
    // leads to the fallback below.
    const QModelIndex last = m_layer->index(BookingOverviewTreeView::lastSelectedRow(), 0, top);
    if (last.isValid() && isCategory(last)) {
        m_tree->setCurrentIndex(last);
        return;
    }
    for (int row = 0; row < m_layer->rowCount(); ++row) {
        const QModelIndex candidate = m_layer->index(row, 0);
        if (isCategory(candidate)) {
            m_tree->setCurrentIndex(candidate);
            return;
        }
    }
}

} // namespace KVO
