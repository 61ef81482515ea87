#pragma once

#include <QHash>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStringMatcher>
#include <QVector>

namespace KVO {

class BookingOverviewItem;
class BookingOverviewModel;

// Whether a search expression finds a match in a text, as QRegExp::indexIn
// does, with a plain text search where the expression needs no more.
class SearchMatcher
{
public:
    bool matches(const QRegExp& expression, const QString& text);

private:
    QString m_pattern;
    QRegExp::PatternSyntax m_syntax = QRegExp::RegExp;
    Qt::CaseSensitivity m_case = Qt::CaseSensitive;
    bool m_plain = false;
    QStringMatcher m_text;
    QRegExp m_expression;
};

// The filter and order of the booking overview over its model: search text
// (the filter expression, wildcard, ignoring case), used or not used
// bookings, one bank account, sort kind and order. Category rows always
// pass. Reads the model's nodes directly: a filter change over 200,000 rows
// must not go through QVariant.
class BookingOverviewFilterModel : public QSortFilterProxyModel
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

    void setFilterType(int type);
    int filterType() const { return m_filterType; }
    void setAccountFilter(const QString& accountId);
    QString accountFilter() const { return m_accountId; }
    Sort sortType() const { return m_sortType; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The bookings below a proxy row, in reverse row order; for "Für meine
    // Steuer" its direct booking rows only. Never cached.
    virtual QList<QModelIndex> getBookingIndexes(const QModelIndex& index) const;
    // The same bookings in the order the list shows them (the reverse of
    // getBookingIndexes), made in one pass without a reversed copy.
    QVector<QModelIndex> shownBookingIndexes(const QModelIndex& index) const;
    // The number of bookings below a proxy row that pass the filter (the top
    // level counts each booking once). Kept until the rows change.
    int countBookings(const QModelIndex& index) const;

public slots:
    void updateTextFilter(const QString& text);
    void updateSorting(KVO::BookingOverviewFilterModel::Sort sort, Qt::SortOrder order);

signals:
    void modelChanged();
    void sortChanged();
    void filterChanged();
    void filterReseted();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    BookingOverviewItem* sourceNode(const QModelIndex& proxyIndex) const;
    void refilter(const QRegExp& expression);
    int countBookings(const QModelIndex& index, const BookingOverviewItem* node) const;
    void appendShownBookings(const QModelIndex& index, QVector<QModelIndex>& shown) const;

    BookingOverviewModel* m_model;
    Sort m_sortType = SortDate;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_filterType = AllBookings;
    QString m_accountId;
    mutable QHash<const BookingOverviewItem*, int> m_counts;
    mutable SearchMatcher m_search;
    // The expression a re-filter maps with before the proxy holds it.
    const QRegExp* m_pendingExpression = nullptr;
};

} // namespace KVO
