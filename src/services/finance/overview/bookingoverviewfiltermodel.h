#pragma once

#include "services/finance/overview/bookingoverviewarrangement.h"
#include "services/finance/overview/bookingsearchpattern.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QRegExp>
#include <QStringMatcher>
#include <QVector>
#include <memory>

namespace KVO {

class BookingOverviewItem;
class BookingOverviewModel;

// Whether a search expression finds a match in a text, as QRegExp::indexIn
// does, with a plain text search where the expression needs no more.
class SearchMatcher
{
public:
    bool matches(const QRegExp& expression, const QString& text);
    // The same for a node's whole search text (BookingOverviewItem::searchText),
    // without composing it where a plain search can look at its parts.
    bool matches(const QRegExp& expression, const BookingOverviewItem& node);

private:
    void prepare(const QRegExp& expression);

    QString m_pattern;
    QRegExp::PatternSyntax m_syntax = QRegExp::RegExp;
    Qt::CaseSensitivity m_case = Qt::CaseSensitive;
    bool m_plain = false;
    // The plain text holds a character of the parts' separator.
    bool m_separating = false;
    QStringMatcher m_text;
    // The plain text ignoring case, for a node's parts.
    BookingSearchPattern m_parts;
    QRegExp m_expression;
};

// The filter and order of the booking overview over its model: search text
// (the filter expression, wildcard, ignoring case), used or not used
// bookings, one bank account, sort kind and order. Category rows always
// pass and come before the bookings of their parent (first-level categories
// by name). Reads the model's nodes directly: a filter change over 200,000
// rows must not go through QVariant. A change of filter or order is worked
// in slices of a few milliseconds (see BookingOverviewArrangement) while the
// rows shown so far stay; the new rows come in one layout change, then
// filterChanged, filterReseted or sortChanged. A small model is done at once.
class BookingOverviewFilterModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    enum Sort : qint32 {
        SortDate = 0,
        SortPerson = 1,
        SortAmount = 2,
        SortPurpose = 3,
        SortCategory = 4,
    };
    Q_ENUM(Sort)
    enum FilterType : qint32 {
        OnlyUsed = 0,
        OnlyNotUsed = 1,
        AllBookings = 2,
    };
    Q_ENUM(FilterType)

    explicit BookingOverviewFilterModel(BookingOverviewModel* model);
    ~BookingOverviewFilterModel() override;

    void setSourceModel(QAbstractItemModel* model) override;

    // The settings asked for last; the rows shown follow once arranged.
    void setFilterType(int type);
    int filterType() const { return m_wanted.filterType; }
    void setAccountFilter(const QString& accountId);
    QString accountFilter() const { return m_wanted.accountId; }
    Sort sortType() const { return m_wanted.sort; }
    Qt::SortOrder sortOrder() const { return m_wanted.order; }
    QString searchText() const { return m_wanted.text; }
    // Whether a change of filter or order is still being worked.
    bool isArranging() const { return bool(m_arrangement); }
    // How long one slice may work before it yields to the event loop. A
    // budget of 0 makes every slice as small as it can be, whatever the
    // machine's speed, as tests of work in progress need.
    void setSliceBudget(qint64 nanoseconds) { m_sliceBudgetNs = nanoseconds; }

    // The bookings below a proxy row, in reverse row order; for "Für meine
    // Steuer" its direct booking rows only. Never cached.
    virtual QList<QModelIndex> getBookingIndexes(const QModelIndex& index) const;
    // The same bookings in the order the list shows them (the reverse of
    // getBookingIndexes), made in one pass without a reversed copy.
    QVector<QModelIndex> shownBookingIndexes(const QModelIndex& index) const;
    // The number of bookings below a proxy row that pass the filter (the top
    // level counts each booking once). Kept until the rows change.
    int countBookings(const QModelIndex& index) const;
    // Whether the row below a proxy row is a category, without an index.
    bool isCategoryRow(int row, const QModelIndex& parent) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

public slots:
    void updateTextFilter(const QString& text);
    void updateSorting(KVO::BookingOverviewFilterModel::Sort sort, Qt::SortOrder order);

signals:
    void modelChanged();
    void sortChanged();
    void filterChanged();
    void filterReseted();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The tree's layer shows the category rows under the proxy's own indexes.
    friend class BookingOverviewCategoryLayer;

    struct Settings
    {
        QString text;
        QRegExp search;
        int filterType = AllBookings;
        QString accountId;
        Sort sort = SortDate;
        Qt::SortOrder order = Qt::DescendingOrder;
    };
    enum Announcement { AnnounceFilter = 1, AnnounceReset = 2, AnnounceSort = 4 };

    bool accepts(const BookingOverviewItem* node, const Settings& settings) const;
    bool before(const BookingOverviewItem* a, const BookingOverviewItem* b, const Settings& settings) const;
    // Starts working the wanted settings; the first slice runs at once or
    // in the next turn.
    void arrange(bool resort, int announce, bool now = true);
    void continueArranging();
    // Whether every row the settings to let through passes the settings from.
    static bool narrows(const Settings& from, const Settings& to);
    // The model's parents, the root first: its categories, fixed once built.
    void collectParents();
    // A layout change around change(), the persistent indexes carried over.
    void relayout(const std::function<void()>& change);
    QModelIndex proxyIndexOf(const BookingOverviewItem* parent, int sourceRow, int column) const;
    const BookingOverviewItem* parentNodeOf(const QModelIndex& proxyIndex) const;
    int sourceRowOf(const QModelIndex& proxyIndex) const;
    BookingOverviewItem* sourceNode(const QModelIndex& proxyIndex) const;
    void rebuildAll();
    void onRowsInserted(const QModelIndex& sourceParent, int first, int last);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    int countBookings(const QModelIndex& index, const BookingOverviewItem* node) const;
    void appendShownBookings(const QModelIndex& index, QVector<QModelIndex>& shown) const;

    BookingOverviewModel* m_model;
    Settings m_wanted;     // asked for last
    Settings m_applied;    // of the rows shown
    Settings m_arranging;  // of the change in work
    QVector<const BookingOverviewItem*> m_parents;
    // The non-booking children of each parent (all of them categories).
    QHash<const BookingOverviewItem*, QVector<const BookingOverviewItem*>> m_subcategories;
    OrderTree m_orders;
    ShownTree m_shown;
    std::unique_ptr<BookingOverviewArrangement> m_arrangement;
    int m_announce = 0;
    int m_sliceTimer = 0;
    qint64 m_sliceBudgetNs;
    QVector<QMetaObject::Connection> m_sourceConnections;
    mutable QHash<const BookingOverviewItem*, int> m_counts;
    mutable SearchMatcher m_search;
};

} // namespace KVO
