/*
 * Builds a small, fixed world for tests of the booking overview: a category tree, six bookings,
 * the overview model made from both, and the filter proxy on top. A test constructs the fixture,
 * with the standard bookings or a list of its own, and then reads rows through the proxy, so what
 * it sees has passed the filter. The static builders hold no state and can be used without a
 * fixture.
 */
#pragma once

#include "services/finance/overview/bookingoverviewdata.h"
#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewmodel.h"

#include <QDate>
#include <memory>

// A small category tree and bookings that show the overview's rules:
//   Einnahmen: A (1010000) > A1 (1010100) > A11 (1010110); B (1020000)
//   Ausgaben:  B (2010000, the same name as the income B); C (2020000, no bookings)
struct BookingFixture
{
    static KVO::BookingTaxCategory category(const char* id, const char* name)
    {
        // The texts are read as Latin-1, so category names given here must stay ASCII; an umlaut
        // from this UTF-8 source would come out as two characters.
        return KVO::BookingTaxCategory(QLatin1String(id), QLatin1String(name), 0);
    }

    static QVector<KVO::BookingTaxCategory> tree()
    {
        // Filled from the leaf upwards: A11 goes into a1 before a1 goes into a, so the result does
        // not depend on whether appendSubCategory copies its argument.
        KVO::BookingTaxCategory income = category("1000000", "Einnahmen");
        KVO::BookingTaxCategory a = category("1010000", "A");
        KVO::BookingTaxCategory a1 = category("1010100", "A1");
        a1.appendSubCategory(category("1010110", "A11"));
        a.appendSubCategory(a1);
        income.appendSubCategory(a);
        income.appendSubCategory(category("1020000", "B"));
        KVO::BookingTaxCategory spending = category("2000000", "Ausgaben");
        spending.appendSubCategory(category("2010000", "B"));
        spending.appendSubCategory(category("2020000", "C"));
        return {income, spending};
    }

    static KVO::Booking booking(const char* id, const char* categoryId, const char* categoryName, const QDate& date,
                                double amount, const char* person, const char* purpose)
    {
        KVO::Booking b;
        b.setID(QLatin1String(id));
        b.setSource(QStringLiteral("KONTOLUPE"));
        b.setAccountID(QStringLiteral("K1"));
        b.setCategory(QLatin1String(categoryId), QLatin1String(categoryName));
        b.setDate(date);
        b.setAmount(EuroType(amount));
        // Payee and purpose are read as UTF-8, unlike the other texts, because they may hold
        // umlauts, as in "Gebühr".
        b.setPerson(QString::fromUtf8(person));
        b.setPurpose({QString::fromUtf8(purpose)});
        return b;
    }

    // Newest first, as the store gives them.
    static QList<KVO::Booking> bookings()
    {
        QList<KVO::Booking> list{
            booking("b1", "1010000", "A", QDate(2017, 5, 2), 2500.0, "Muster GmbH", "Gehalt MAI"),
            booking("b2", "1010110", "A11", QDate(2017, 4, 3), -12.5, "Zahnarzt", "Rechnung 4711"),
            booking("b3", "1020000", "B", QDate(2017, 4, 3), 30.0, "Bank", "Zinsen"),
            booking("b4", "2010000", "B", QDate(2017, 3, 1), -99.0, "Amt", "Gebühr"),
            booking("b6", "1020000", "B", QDate(2017, 2, 1), 1.0, "Info", "nur zur Information"),
            booking("b7", "1010000", "A", QDate(2017, 1, 2), 2400.0, "Muster GmbH", "Gehalt JANUAR"),
        };
        // These positions follow the list above: 4 is b6, 5 is b7. A booking inserted before them
        // shifts the special cases to other entries.
        list[4].setInfoBookingType(2);
        list[5].setAssigned(true);
        list[5].setAccountID(QStringLiteral("K2"));
        return list;
    }

    BookingFixture() : BookingFixture(bookings()) {}
    explicit BookingFixture(const QList<KVO::Booking>& list)
    {
        // The index and the model each get a tree of their own from tree(), equal in content.
        model = std::make_unique<KVO::BookingOverviewModel>(
            KVO::buildBookingItems(list, KVO::TaxCategoryIndex(tree())), tree());
        proxy = new KVO::BookingOverviewFilterModel(model.get());
        proxy->setSourceModel(model.get());
    }

    QModelIndex myTax() const { return proxy->index(0, 0); }
    // The proxy row of the first-level category of that name under "Für meine Steuer".
    QModelIndex categoryRow(const QString& name) const
    {
        // The type is checked before the name, so a row of another kind directly under the node is
        // passed over. Without a match the index is invalid.
        for (int row = 0; row < proxy->rowCount(myTax()); ++row) {
            const QModelIndex child = proxy->index(row, 0, myTax());
            if (child.data(KVO::BookingOverviewModel::TypeRole).value<KVO::ItemData::Type>() == KVO::ItemData::CategoryData
                && child.data(KVO::BookingOverviewModel::CategoryNameRole).toString() == name)
                return child;
        }
        return QModelIndex();
    }
    // Despite the name, an entry is the first five characters of the date text, a space and the
    // payee, not the booking's id.
    static QStringList ids(const QList<QModelIndex>& indexes)
    {
        QStringList result;
        for (const QModelIndex& index : indexes)
            result << index.data(KVO::BookingOverviewModel::DateTextRole).toString().left(5)
                          + QLatin1Char(' ') + index.data(KVO::BookingOverviewModel::PersonRole).toString();
        return result;
    }

    std::unique_ptr<KVO::BookingOverviewModel> model;
    KVO::BookingOverviewFilterModel* proxy;  // owned by the model
};
