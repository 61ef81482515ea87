#pragma once

#include <QSharedDataPointer>
#include <QString>
#include <QVector>

struct BankingCategory;

namespace KVO {

class BookingPathFragments;
class BookingTaxCategoryData;

// A tax category of bank bookings with its subtree. Implicitly shared, so a
// tree is copied cheaply. Two categories are equal when their ids are.
class BookingTaxCategory
{
public:
    BookingTaxCategory();
    BookingTaxCategory(const QString& id, const QString& name, int number);
    BookingTaxCategory(const BookingTaxCategory& other);
    BookingTaxCategory& operator=(const BookingTaxCategory& other);
    ~BookingTaxCategory();

    const QString& getId() const;
    const QString& getName() const;
    int getNumber() const;
    const QVector<BookingTaxCategory>& getSubCategories() const;
    void appendSubCategory(const BookingTaxCategory& category);
    // No id.
    bool isEmpty() const;

    bool operator==(const BookingTaxCategory& other) const;
    bool operator!=(const BookingTaxCategory& other) const { return !(*this == other); }

    // The top entries of a flat list (parents before children) with their subtrees.
    static QVector<BookingTaxCategory> buildTree(const QVector<BankingCategory>& categories);
    // The built-in category tree (banking/bankingcategories.h).
    static QVector<BookingTaxCategory> builtInTree();
    // The data-path fragments the built-in tree gives the category.
    static QVector<BookingPathFragments> pathFragments(const QString& categoryId);

private:
    QSharedDataPointer<BookingTaxCategoryData> d;
};

// A piece of a data path that names the input forms fitting a category.
class BookingPathFragments
{
public:
    BookingPathFragments() = default;
    explicit BookingPathFragments(const QString& fragment) : m_fragment(fragment) {}
    const QString& getPathFragment() const { return m_fragment; }

private:
    QString m_fragment;
};

} // namespace KVO
