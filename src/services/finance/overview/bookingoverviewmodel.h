#pragma once

#include "services/finance/overview/bookingoverviewitem.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QVector>

namespace KVO {

// The bookings of the case by tax category: an invisible root, the row "Für
// meine Steuer" ("799999") and the categories below it. Every booking is
// listed twice: under its first-level category (bookings of deeper
// subcategories are collected there) and directly under "Für meine Steuer".
// The tree is fixed once built; only the used mark (role 270) and the open
// state of a booking's accordion (role 276) change.
class BookingOverviewModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole + 1,  // 257
        CategoryIdRole,
        CategoryNameRole,
        BookingTextRole,
        AmountTextRole,
        DateTextRole,
        PersonRole,
        IbanBicRole,
        IbanRole,
        BicRole,
        PurposeRole,
        LevelRole,
        BookingCountRole,
        AssignedRole,  // 270
        DocumentsRole,
        DatapathRole,
        AmountRole,
        DateTimeRole,  // 274
        InfoBookingTypeRole,
        ExpandedRole,  // 276
        AccountIdRole,
    };

    // The id of "Für meine Steuer".
    static const QString MyTaxCategoryId;

    BookingOverviewModel(const QList<ItemData>& bookingItems, const QVector<BookingTaxCategory>& categories,
                         QObject* parent = nullptr);
    // The categories alone; the bookings follow with appendBookings.
    BookingOverviewModel(const QVector<BookingTaxCategory>& categories, QObject* parent = nullptr);

    // Adds booking rows at the end of their rows' parents, one inserted
    // range per parent.
    void appendBookings(const QList<ItemData>& bookingItems);
    ~BookingOverviewModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The bookings below a row, cached; in reverse row order; for "Für
    // meine Steuer" its direct booking rows only.
    virtual QList<QModelIndex> getBookingIndexes(const QModelIndex& index);
    int countBookings(const QModelIndex& index) const;
    QString dumpTree(const BookingOverviewItem* node, int depth) const;

    // The node of an index; the root for an invalid one.
    BookingOverviewItem* nodeOf(const QModelIndex& index) const;
    BookingOverviewItem* root() const { return m_root; }
    QModelIndex indexOf(const BookingOverviewItem* node) const;

    static QVariant roleValue(const ItemData& data, int role);

signals:
    void dataChangedBooking(const KVO::Booking& booking);

private:
    void addCategory(const QList<ItemData>& bookingItems, const QHash<QString, QList<int>>& itemsByCategory,
                     const BookingTaxCategory& category, BookingOverviewItem* parent, BookingOverviewItem* collecting,
                     BookingOverviewItem* allBookings);

    void buildCategories(const QVector<BookingTaxCategory>& categories, const QList<ItemData>& bookingItems);
    void appendTwins(const ItemData& item, const BookingTaxCategory& category, BookingOverviewItem* collecting,
                     BookingOverviewItem* allBookings);

    BookingOverviewItem* m_root;
    BookingOverviewItem* m_myTax = nullptr;
    bool m_bookingsFollow = false;
    QMap<QString, BookingOverviewItem*> m_categoryNodes;
    // Where the bookings of a category id are collected, and that category.
    QHash<QString, QPair<BookingOverviewItem*, BookingTaxCategory>> m_collecting;
    QMap<QModelIndex, QList<QModelIndex>> m_bookingIndexes;
};

} // namespace KVO
