#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QAbstractProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

namespace KVO {

class BookingOverviewFilterModel;

// The category rows of the overview's proxy, for the tree. Hiding 100,000
// booking rows one by one in the view would keep a persistent index per
// row that every re-filter updates; this layer leaves them out instead.
// The proxy puts each parent's categories before its bookings and lets them
// all through, so they are its first rows: the layer shows those rows under
// the same numbers, with no mapping per row to build anew on each change of
// the proxy's layout (200,000 rows after a search is cleared). Rows the
// proxy inserts or removes are bookings and do not concern it. Sorting goes
// to the proxy, which orders the rows.
class BookingOverviewCategoryLayer : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit BookingOverviewCategoryLayer(BookingOverviewFilterModel* proxy, QObject* parent = nullptr);
    BookingOverviewFilterModel* proxy() const { return m_proxy; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& layerIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& proxyIndex) const override;

private:
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);

    QPointer<BookingOverviewFilterModel> m_proxy;
    // The layer's persistent indexes across a layout change, as proxy indexes.
    QModelIndexList m_layoutFrom;
    QList<QPersistentModelIndex> m_layoutTo;
};

// Paints a category row: background, picture, name and the count badge.
// Its colours and fonts are looked up once and again only when the fonts or
// the colour scheme change; a picture not drawn yet is left out until the
// tree has drawn it.
class BookingOverviewTreeViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BookingOverviewTreeViewDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setMargins(const QMargins& margins) { m_margins = margins; }
    void setLevelIndent(int indent) { m_levelIndent = indent; }
    void setHovered(bool hovered) { m_hovered = hovered; }
    bool isHovered() const { return m_hovered; }
    void refreshLook();

private:
    QColor m_selectedBackground;
    QColor m_hoverBackground;
    QColor m_countBackground;
    QColor m_selectedCountBackground;
    QFont m_nameFont;
    // The count's fonts, from the view's font at the first paint: plain and
    // for a selected or hovered row.
    mutable QFont m_countFonts[2];
    mutable bool m_countFontsMade = false;
    int m_badgeGap = 5;
    QMargins m_margins{10, 0, 10, 0};
    int m_levelIndent = 30;
    bool m_hovered = false;
};

class BookingOverviewTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit BookingOverviewTreeView(QWidget* parent = nullptr);

    void setDelegateMargins(const QMargins& margins);
    void setLevelIndent(int indent);
    BookingOverviewTreeViewDelegate* delegate() const { return m_delegate; }
    // The proxy index of a row of the tree.
    QModelIndex toProxy(const QModelIndex& index) const;

    // The row selected last, for the next opening in this run (-1: none yet).
    static int& lastSelectedRow();

signals:
    void newSelection(const QModelIndex& proxyIndex);

public slots:
    void onModelChanged();
    // Bookings added (a load's slices): the counts repaint a few times a
    // second, not after every slice.
    void onBookingsAdded();

protected:
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // After its first paint the tree draws the category pictures, one a turn
    // of the event loop, and then repaints with them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawNextPicture();

    BookingOverviewTreeViewDelegate* m_delegate;
    QTimer* m_addedRepaint;
    QTimer* m_pictures;
};

// The left pane: "Meine Buchungen" over the category tree.
class BookingOverviewNavigation : public QWidget
{
    Q_OBJECT

public:
    explicit BookingOverviewNavigation(QWidget* parent = nullptr);

    void selectDefaultCategory();
    BookingOverviewTreeView* treeView() const { return m_tree; }

signals:
    void newSelection(const QModelIndex& proxyIndex);

public slots:
    // Once, when all bookings are in: hides the categories without any.
    void hideZeroBookingsCategory();
    void hideMyTaxBookings();

private:
    BookingOverviewTreeView* m_tree;
    BookingOverviewCategoryLayer* m_layer = nullptr;
};

} // namespace KVO
