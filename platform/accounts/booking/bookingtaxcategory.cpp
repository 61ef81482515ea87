/*
 * Holds tax categories as implicitly shared tree nodes and builds such trees from flat category
 * lists. buildTree() links copies of the nodes through their parent ids; builtInTree() feeds it
 * the built-in list, while pathFragments() looks a single category up in that list without
 * building a tree.
 */
#include "accounts/booking/bookingtaxcategory.h"

#include "banking/bankingcategories.h"

#include <QHash>
#include <QSharedData>

namespace KVO {

// The shared part of a category. The children are categories themselves, so copying a node shares
// its subtree.
class BookingTaxCategoryData : public QSharedData
{
public:
    QString id;
    QString name;
    int number = 0;
    QVector<BookingTaxCategory> children;
};

BookingTaxCategory::BookingTaxCategory() : d(new BookingTaxCategoryData) {}

BookingTaxCategory::BookingTaxCategory(const QString& id, const QString& name, int number)
    : d(new BookingTaxCategoryData)
{
    d->id = id;
    d->name = name;
    d->number = number;
}

// Defined here and not in the header, where BookingTaxCategoryData is incomplete and the shared
// pointer could not copy or delete it.
BookingTaxCategory::BookingTaxCategory(const BookingTaxCategory& other) = default;
BookingTaxCategory& BookingTaxCategory::operator=(const BookingTaxCategory& other) = default;
BookingTaxCategory::~BookingTaxCategory() = default;

const QString& BookingTaxCategory::getId() const { return d->id; }
const QString& BookingTaxCategory::getName() const { return d->name; }
int BookingTaxCategory::getNumber() const { return d->number; }
const QVector<BookingTaxCategory>& BookingTaxCategory::getSubCategories() const { return d->children; }
// Writing through d detaches first, so other copies of this category keep their old children.
void BookingTaxCategory::appendSubCategory(const BookingTaxCategory& category) { d->children.append(category); }
bool BookingTaxCategory::isEmpty() const { return d->id.isEmpty(); }
bool BookingTaxCategory::operator==(const BookingTaxCategory& other) const { return d->id == other.d->id; }

QVector<BookingTaxCategory> BookingTaxCategory::buildTree(const QVector<BankingCategory>& categories)
{
    // Children are made first (the list runs parents before children), so
    // each node is complete when its parent takes it.
    QHash<QString, BookingTaxCategory> nodes;
    for (const BankingCategory& category : categories)
        nodes.insert(category.id, BookingTaxCategory(category.id, category.name, category.number));
    // Backwards, with prepend, so siblings keep the list's order. For A, A1, A2, A1x with A1x
    // below A1: A1x goes into A1, A2 into A, then A1 with its child in front of A2. The parent
    // takes a copy, so a child completed later would be missing there.
    for (int i = categories.size() - 1; i >= 0; --i) {
        const BankingCategory& category = categories.at(i);
        // An entry naming a parent that is not in the list is attached nowhere, and the loop below
        // takes only entries without a parent id, so it does not appear in the tree.
        if (category.parentId.isEmpty() || !nodes.contains(category.parentId))
            continue;
        BookingTaxCategory& parent = nodes[category.parentId];
        parent.d->children.prepend(nodes.value(category.id));
    }
    QVector<BookingTaxCategory> tree;
    for (const BankingCategory& category : categories) {
        if (category.parentId.isEmpty())
            tree.append(nodes.value(category.id));
    }
    return tree;
}

QVector<BookingTaxCategory> BookingTaxCategory::builtInTree()
{
    // Builds the tree anew at each call.
    return buildTree(BankingCategories::builtIn());
}

QVector<BookingPathFragments> BookingTaxCategory::pathFragments(const QString& categoryId)
{
    QVector<BookingPathFragments> fragments;
    // An id the built-in list does not know gives an empty list.
    if (const BankingCategory* category = BankingCategories::find(categoryId)) {
        for (const QString& fragment : category->fragments)
            fragments.append(BookingPathFragments(fragment));
    }
    return fragments;
}

} // namespace KVO
