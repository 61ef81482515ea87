/*
 * Checks the booking overview's model, the filter and sort proxy above it, the category layer and
 * the search helpers, comparing what they answer with written-out lists, with a simpler reference
 * or with a second way to the same result. Most tests build a fresh BookingFixture, change its
 * proxy or model and read rows, counts and signals back, so they share no state. A booking with a
 * known category has two rows in the tree, one under its first-level category and one under "Für
 * meine Steuer", and many expected numbers follow from that. Large proxy changes may still be in
 * work when the setter returns; those tests wait on isArranging() before they read the end result.
 */
#include "bookingfixture.h"

#include "fenutest.h"

#include "base/log/vnlog.h"
#include "services/finance/overview/bookingoverviewnavigation.h"
#include "services/finance/overview/bookingsearchpattern.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringMatcher>
#include <QTest>

#include <functional>

using KVO::BookingOverviewFilterModel;
using KVO::BookingOverviewModel;

// QTest runs the private slots as tests. A slot ending in _data is not a test of its own: it fills
// the table from which the slot of the same name fetches one row per run, so column names and
// types must agree between the two. manyBookings stands outside the slots and is therefore never
// run by itself.
class TestBookingOverviewModel : public QObject
{
    Q_OBJECT

    // Every seventh pays "Treffer"; the amounts differ, so the order is known.
    static QList<KVO::Booking> manyBookings(int count)
    {
        QList<KVO::Booking> list;
        // Odd i goes to category A, even i to B. As 7919 and 30000 have no common factor, a count
        // of 30000 gives the amounts 0 to 29999 once each, in mixed order: i = 0, 1, 2, 3, 4 give
        // 0, 7919, 15838, 23757, 1676. The product is an int and stays in range up to an i of
        // about 271000.
        for (int i = 0; i < count; ++i)
            list << BookingFixture::booking("n", i % 2 ? "1010000" : "1020000", i % 2 ? "A" : "B",
                                            QDate(2017, 1, 1).addDays(i % 365), (i * 7919) % count, "P",
                                            i % 7 ? "Miete" : "Treffer");
        return list;
    }

private slots:
    // The testers listen to their model's signals from here on, so each later sort, filter or data
    // change is checked for consistent indexes and announcements, and a breach counts as a failure
    // of this test.
    void modelsPassTheTester()
    {
        BookingFixture f;
        QAbstractItemModelTester modelTester(f.model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(f.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        KVO::BookingOverviewCategoryLayer layer(f.proxy);
        QAbstractItemModelTester layerTester(&layer, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tree's layer holds the proxy's category rows, and nothing else.
        const auto categories = [&] {
            QStringList proxyRows, layerRows;
            // A lambda cannot name itself, so the recursion goes through std::function. Only
            // category rows are noted and entered, each before its children; the two lists are
            // equal only if the ids agree in depth-first order.
            const std::function<void(const QModelIndex&, QStringList&, QAbstractItemModel&)> walk =
                [&](const QModelIndex& parent, QStringList& rows, QAbstractItemModel& model) {
                    for (int row = 0; row < model.rowCount(parent); ++row) {
                        const QModelIndex child = model.index(row, 0, parent);
                        if (child.data(BookingOverviewModel::TypeRole).value<KVO::ItemData::Type>()
                            != KVO::ItemData::CategoryData)
                            continue;
                        rows << child.data(BookingOverviewModel::CategoryIdRole).toString();
                        walk(child, rows, model);
                    }
                };
            walk(QModelIndex(), proxyRows, *f.proxy);
            walk(QModelIndex(), layerRows, layer);
            // Two empty lists would compare equal, so this comes first. A failed check in here
            // leaves the lambda alone; the test function goes on with its next step.
            QVERIFY(!layerRows.isEmpty());
            QCOMPARE(layerRows, proxyRows);
        };
        // Taken before the sort and filter changes, so that the last comparison shows whether the
        // layer carried the persistent index along with its row.
        QPersistentModelIndex kept = layer.index(0, 0);
        f.proxy->updateSorting(BookingOverviewFilterModel::SortAmount, Qt::AscendingOrder);
        categories();
        f.proxy->updateTextFilter(QStringLiteral("gehalt"));
        f.proxy->setFilterType(BookingOverviewFilterModel::OnlyNotUsed);
        // Row 0 under "Für meine Steuer" is category A, row 1 the booking b1. With "gehalt" and
        // "only not used" set, b1 is the one booking still shown (b7 matches too but is already
        // used), so marking it takes the last booking row away while the category rows must stay.
        f.model->setData(f.model->index(1, 0, f.model->index(0, 0)), true, BookingOverviewModel::AssignedRole);
        categories();
        // Only the text is cleared; "only not used" remains in force for this last comparison.
        f.proxy->updateTextFilter(QString());
        categories();
        QCOMPARE(layer.mapToSource(kept), f.proxy->index(0, 0));
    }

    void treeHoldsEveryBookingTwice()
    {
        // Must stand before the fixture, since the warning counted below is logged while the
        // fixture is being built.
        KvoPlatformApi::LogCapture log;
        QList<KVO::Booking> list = BookingFixture::bookings();
        // b5 names a category that the tree does not have. It is logged once and gets no row, so
        // the counts further down stay at the six bookings of the fixture.
        list << BookingFixture::booking("b5", "9999999", "Unbekannt", QDate(2017, 1, 1), 1.0, "X", "y");
        BookingFixture f(list);
        QCOMPARE(log.count(QStringLiteral("Kategorie Unbekannt (id: 9999999) nicht gefunden")), 1);
        // Deeper subcategories get rows of their own under the first-level
        // node, which collects their bookings; the two categories named "B"
        // share one node.
        QCOMPARE(f.model->dumpTree(f.model->root(), 0),
                 QStringLiteral("> Root\n"
                                "--> CategoryEntry: 799999: Für meine Steuer\n"
                                "----> CategoryEntry: 1010000: A\n"
                                "------> Booking: b1: 2.500,00 €: A: 02.05.2017\n"
                                "------> Booking: b7: 2.400,00 €: A: 02.01.2017\n"
                                "------> CategoryEntry: 1010100: A1\n"
                                "------> CategoryEntry: 1010110: A11\n"
                                "------> Booking: b2: -12,50 €: A11: 03.04.2017\n"
                                "----> Booking: b1: 2.500,00 €: A: 02.05.2017\n"
                                "----> Booking: b7: 2.400,00 €: A: 02.01.2017\n"
                                "----> Booking: b2: -12,50 €: A11: 03.04.2017\n"
                                "----> CategoryEntry: 1020000: B\n"
                                "------> Booking: b3: 30,00 €: B: 03.04.2017\n"
                                "------> Booking: b6: 1,00 €: B: 01.02.2017\n"
                                "------> Booking: b4: -99,00 €: B: 01.03.2017\n"
                                "----> Booking: b3: 30,00 €: B: 03.04.2017\n"
                                "----> Booking: b6: 1,00 €: B: 01.02.2017\n"
                                "----> Booking: b4: -99,00 €: B: 01.03.2017\n"
                                "----> CategoryEntry: 2020000: C\n"));
        // The row numbers follow the dump above. Under A they are b1, b7, A1, A11, b2, so A11 is
        // row 3 and b2 row 4.
        const QModelIndex myTax = f.model->index(0, 0);
        const QModelIndex a = f.model->index(0, 0, myTax);
        const QModelIndex a11 = f.model->index(3, 0, a);
        QCOMPARE(a11.data(BookingOverviewModel::LevelRole).toInt(), 3);
        // A11 counts nothing although b2 belongs to it: b2 hangs on the first-level node A, whose
        // count of 3 is b1, b7 and b2. The row still carries the id of its real category, 1010110.
        QCOMPARE(a11.data(BookingOverviewModel::BookingCountRole).toInt(), 0);
        QCOMPARE(a.data(BookingOverviewModel::BookingCountRole).toInt(), 3);
        QCOMPARE(f.model->index(4, 0, a).data(BookingOverviewModel::CategoryIdRole).toString(), QStringLiteral("1010110"));
        // Category rows offer no display text, only a size hint with a fixed height; the width of
        // -1 sets no width.
        QVERIFY(!a.data(Qt::DisplayRole).isValid());
        QCOMPARE(a.data(Qt::SizeHintRole).toSize(), QSize(-1, 30));
        QCOMPARE(f.model->index(4, 0, a).data(BookingOverviewModel::AmountTextRole).toString(), QStringLiteral("-12,50 €"));

        // The bookings of a row, in reverse row order; "Für meine Steuer" its
        // own rows only, each booking once.
        QCOMPARE(BookingFixture::ids(f.model->getBookingIndexes(a)),
                 QStringList({"03.04 Zahnarzt", "02.01 Muster GmbH", "02.05 Muster GmbH"}));
        // Neither count goes down into the categories. Otherwise the second row of each booking
        // would be added and the result would be 12 instead of 6.
        QCOMPARE(f.model->getBookingIndexes(myTax).size(), 6);
        QCOMPARE(f.model->countBookings(myTax), 6);
        QCOMPARE(f.model->countBookings(QModelIndex()), 6);
    }

    // Bookings added in slices hang where the whole list puts them; rows under
    // a category follow the order they came in. The proxy shows them as if
    // arranged at once, whether a slice joins at the end or falls between.
    void slicesGiveTheSameRows_data()
    {
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("in the list's order") << true;
        QTest::newRow("older slice first") << false;
    }

    void slicesGiveTheSameRows()
    {
        QFETCH(bool, newestFirst);
        const QList<KVO::ItemData> items =
            KVO::buildBookingItems(BookingFixture::bookings(), KVO::TaxCategoryIndex(BookingFixture::tree()));
        // With six items the first case sends items 0 and 1, then 2 to 5. The second case sends 2
        // to 5 first and then 0 and 1, so the later slice belongs before rows that are already
        // there.
        const int split = newestFirst ? 2 : items.size() - 2;
        const QList<KVO::ItemData> arrival = newestFirst ? items : items.mid(2) + items.mid(0, 2);
        BookingOverviewModel whole(items, BookingFixture::tree());
        BookingOverviewModel sliced(BookingFixture::tree());
        QAbstractItemModelTester tester(&sliced, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* proxy = new BookingOverviewFilterModel(&sliced);
        // The proxy is attached while the model holds categories only, so both slices reach it as
        // insertions and not as part of a first arrangement.
        proxy->setSourceModel(&sliced);
        QAbstractItemModelTester proxyTester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        sliced.appendBookings(arrival.mid(0, split));
        // Counts asked between slices are kept, and must follow the next one.
        QCOMPARE(proxy->countBookings(QModelIndex()), split);
        sliced.appendBookings(arrival.mid(split));
        // Lists each booking as parent category and person, depth first. With sorted set, the
        // result says only which booking hangs where and leaves the order out.
        const auto rows = [](QAbstractItemModel& model, bool sorted) {
            QStringList result;
            const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                for (int row = 0; row < model.rowCount(parent); ++row) {
                    const QModelIndex child = model.index(row, 0, parent);
                    if (child.data(BookingOverviewModel::TypeRole).value<KVO::ItemData::Type>() == KVO::ItemData::BookingData)
                        result << parent.data(BookingOverviewModel::CategoryNameRole).toString() + QLatin1Char('/')
                                      + child.data(BookingOverviewModel::PersonRole).toString();
                    walk(child);
                }
            };
            walk(QModelIndex());
            if (sorted)
                result.sort();
            return result;
        };
        // The source rows are compared sorted because their order under a category depends on the
        // arrival. The proxies are compared unsorted below, since their order is the very thing to
        // check.
        QCOMPARE(rows(sliced, true), rows(whole, true));
        // This proxy gets the model only after both slices are in, so it arranges the full set in
        // one go and serves as the reference for the one that followed the insertions.
        BookingOverviewFilterModel arrangedAtOnce(nullptr);
        arrangedAtOnce.setSourceModel(&sliced);
        QCOMPARE(rows(*proxy, false), rows(arrangedAtOnce, false));
        QCOMPARE(proxy->countBookings(QModelIndex()), 6);
        // The rows under A depend on the order of arrival, so the fixed row number used next is
        // checked for one case only.
        if (!newestFirst)
            return;
        const QModelIndex underA = sliced.index(3, 0, sliced.index(0, 0, sliced.index(0, 0)));
        QVERIFY(sliced.setData(underA, true, BookingOverviewModel::AssignedRole));
        // The twin is the same booking's other row. Marking the row under A must reach it even
        // though the rows were added slice by slice.
        QVERIFY(sliced.nodeOf(underA)->twin()->data().booking.isAssigned());
    }

    void emptyInputsGiveTheRootAlone_data()
    {
        QTest::addColumn<bool>("withBookings");
        QTest::addColumn<bool>("withCategories");
        QTest::newRow("no bookings") << false << true;
        QTest::newRow("no categories") << true << false;
    }
    void emptyInputsGiveTheRootAlone()
    {
        QFETCH(bool, withBookings);
        QFETCH(bool, withCategories);
        KvoPlatformApi::LogCapture log;
        const QVector<KVO::BookingTaxCategory> tree = withCategories ? BookingFixture::tree() : QVector<KVO::BookingTaxCategory>();
        // The items are built with the full tree even when the model gets none. That way the
        // second case hands over proper bookings and differs from a good model by the missing
        // categories alone.
        const QList<KVO::ItemData> items =
            withBookings ? KVO::buildBookingItems(BookingFixture::bookings(), KVO::TaxCategoryIndex(BookingFixture::tree()))
                         : QList<KVO::ItemData>();
        BookingOverviewModel model(items, tree);
        // Either input being empty is enough: no category row appears even where the categories
        // were given, and the log says so.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(log.contains(QStringLiteral("model oder categorytree empty")));
    }

    void markingUsedChangesBothRows()
    {
        BookingFixture f;
        QSignalSpy booking(f.model.get(), &BookingOverviewModel::dataChangedBooking);
        QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
        // Both indexes lead to b1: it is the first row under A, and under "Für meine Steuer" it is
        // row 1, right behind the category A.
        const QModelIndex underA = f.model->index(0, 0, f.model->index(0, 0, f.model->index(0, 0)));
        const QModelIndex underMyTax = f.model->index(1, 0, f.model->index(0, 0));
        QCOMPARE(underA.data(BookingOverviewModel::PersonRole), underMyTax.data(BookingOverviewModel::PersonRole));

        // Refused calls must leave no trace: a role that cannot be written and an invalid value
        // for a writable one both return false and emit nothing.
        QVERIFY(!f.model->setData(underA, 3, BookingOverviewModel::LevelRole));
        QVERIFY(!f.model->setData(underA, QVariant(), BookingOverviewModel::AssignedRole));
        QCOMPARE(booking.count(), 0);

        QVERIFY(f.model->setData(underA, true, BookingOverviewModel::AssignedRole));
        // The two signals count differently: dataChangedBooking speaks of the booking and comes
        // once, dataChanged speaks of rows and comes once for each of the two.
        QCOMPARE(booking.count(), 1);
        QVERIFY(booking.at(0).at(0).value<KVO::Booking>().isAssigned());
        QCOMPARE(changed.count(), 2);
        QVERIFY(underMyTax.data(BookingOverviewModel::AssignedRole).toBool());

        // The open state belongs to the row alone.
        QVERIFY(f.model->setData(underA, true, BookingOverviewModel::ExpandedRole));
        QVERIFY(underA.data(BookingOverviewModel::ExpandedRole).toBool());
        QVERIFY(!underMyTax.data(BookingOverviewModel::ExpandedRole).toBool());
        // Still 2: storing the open state announces no data change.
        QCOMPARE(changed.count(), 2);
    }

    // Which bookings of "Für meine Steuer" pass, by the proxy's settings.
    void filterRules_data()
    {
        // The filter type is 0 for used bookings, 1 for unused ones and 2 for no restriction; an
        // empty account lets every account pass. The conditions add up, as the last row shows:
        // "zinsen" within account K2 leaves nothing.
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("shown");
        // In the list's order (the proxy's rows), here date ascending.
        const QStringList all{"02.01 Muster GmbH", "01.02 Info", "01.03 Amt", "03.04 Zahnarzt", "03.04 Bank",
                              "02.05 Muster GmbH"};
        QTest::newRow("everything") << "" << 2 << "" << all;
        QTest::newRow("lower case finds capitals mid-line") << "januar" << 2 << "" << QStringList{"02.01 Muster GmbH"};
        QTest::newRow("category name, also the parent's") << "a11" << 2 << "" << QStringList{"03.04 Zahnarzt"};
        QTest::newRow("wildcard") << "geh?lt*jan" << 2 << "" << QStringList{"02.01 Muster GmbH"};
        QTest::newRow("amount text") << "2.400,00" << 2 << "" << QStringList{"02.01 Muster GmbH"};
        QTest::newRow("the parent's name") << "für meine" << 2 << "" << all;
        // The searched text ends with the parent's name behind a ";;;". This pattern starts in the
        // last of the booking's own fields and runs across that separator, so searching the two
        // parts apart without regard to the join would miss it.
        QTest::newRow("from the booking's fields into the parent's name") << "lupe;;;für" << 2 << "" << all;
        QTest::newRow("only used") << "" << 0 << "" << QStringList{"02.01 Muster GmbH"};
        QTest::newRow("only not used leaves out information") << "" << 1 << ""
                                                               << QStringList{"01.03 Amt", "03.04 Zahnarzt", "03.04 Bank",
                                                                              "02.05 Muster GmbH"};
        QTest::newRow("account") << "" << 2 << "K2" << QStringList{"02.01 Muster GmbH"};
        QTest::newRow("search and account") << "zinsen" << 2 << "K2" << QStringList();
    }
    void filterRules()
    {
        QFETCH(QString, search);
        QFETCH(int, filterType);
        QFETCH(QString, account);
        QFETCH(QStringList, shown);
        BookingFixture f;
        // Sorted first, so that the expected lists can be written in one fixed order for each of
        // the filters.
        f.proxy->updateSorting(BookingOverviewFilterModel::SortDate, Qt::AscendingOrder);
        f.proxy->updateTextFilter(search);
        f.proxy->setFilterType(filterType);
        f.proxy->setAccountFilter(account);
        // getBookingIndexes returns the rows from last to first; turning the list round gives the
        // order in which the proxy shows them.
        QList<QModelIndex> listed = f.proxy->getBookingIndexes(f.myTax());
        std::reverse(listed.begin(), listed.end());
        QCOMPARE(BookingFixture::ids(listed), shown);
        QCOMPARE(f.proxy->countBookings(f.myTax()), shown.size());
        QCOMPARE(f.proxy->countBookings(QModelIndex()), shown.size());
        // Categories always pass.
        QVERIFY(f.categoryRow(QStringLiteral("C")).isValid());
    }

    // The quick search finds exactly what the expression finds.
    void searchMatchesAsTheExpression_data()
    {
        QTest::addColumn<QString>("pattern");
        // The trailing star also matches nothing, so "gehalt*" is found wherever "gehalt" stands.
        // The other patterns add wildcards inside, a set, an unclosed bracket, stars alone and a
        // letter beyond ASCII; what counts is agreement with QRegExp, whatever it makes of them.
        for (const char* pattern : {"gehalt*", "GEHALT*", "geh?lt*", "r[ae]chnung*", "4711*", "2.500,00*", "*", "**",
                                    "a*b*", "ß*", "zinsen*rechnung*", "[*", "x?*"})
            QTest::newRow(pattern) << QString::fromUtf8(pattern);
    }
    void searchMatchesAsTheExpression()
    {
        QFETCH(QString, pattern);
        const QStringList texts{"02.05.2017;;;Gehalt MAI;;;2.500,00 €;;;", "Rechnung 4711;;;Zahnarzt;;;",
                                "Zinsen;;;Straße;;;", "", "[x]"};
        const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
        // One matcher serves all the texts, so anything it keeps for the expression has to hold
        // from one text to the next, the empty one included.
        KVO::SearchMatcher matcher;
        for (const QString& text : texts)
            QCOMPARE(matcher.matches(expression, text), expression.indexIn(text, 0) >= 0);
    }

    // A node's search finds what the expression finds in its whole text,
    // though it looks at the booking's part and the parent's name apart.
    void nodeSearchMatchesTheWholeText_data()
    {
        // someFound guards against an empty success: where matcher and expression both find
        // nothing in any row, the comparisons pass without having tested a hit. Many patterns are
        // chosen to cross a join, such as "3456/genod*" from the IBAN into the BIC or "eins zwei*"
        // from one purpose line into the next.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("someFound");
        for (const char* pattern :
             {"zahnarzt*", "a11*", "für meine*", "lupe;;;a*", "lupe;;;für*", ";;;a11;;;*", ";*", "lupe*für*", "2017;;;*",
              "kontolupe;;;f?r*", "b;;;*", "02.05*", "-12,50*", "2.500,00 €*", "12:34*", ":*", "-*", "de12*",
              "3456/genod*", "3456 / genod*", "56 /*", "/*", " *", "eins zwei*", "teil eins*", "eins*", "gehalt mai*"})
            QTest::newRow(pattern) << QString::fromUtf8(pattern) << true;
        QTest::newRow("separators of no text") << QStringLiteral("e;;;;*") << false;
    }
    void nodeSearchMatchesTheWholeText()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, someFound);
        // One booking with every field the search reads.
        KVO::Booking full = BookingFixture::booking("b8", "1010000", "A", QDate(2017, 6, 1), -7.0, "Laden", "Teil eins");
        full.setPurpose({QStringLiteral("Teil eins"), QStringLiteral("zwei")});
        full.setTime(QTime(12, 34, 56));
        full.setIBAN(QStringLiteral("DE12003456"));
        full.setBIC(QStringLiteral("GENODEF1"));
        full.setBookingText(QStringLiteral("Lastschrift"));
        BookingFixture f(BookingFixture::bookings() << full);
        const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
        KVO::SearchMatcher matcher;
        int found = 0;
        // Walks the source tree, so each booking is met under both of its parents. "lupe;;;a*" can
        // hit only below A and "lupe;;;für*" only below "Für meine Steuer", though the booking's
        // own part is the same.
        const std::function<void(const KVO::BookingOverviewItem*)> check = [&](const KVO::BookingOverviewItem* node) {
            for (int row = 0; row < node->childCount(); ++row) {
                const KVO::BookingOverviewItem* child = node->child(row);
                if (!child->isBooking()) {
                    check(child);
                    continue;
                }
                const bool expected = expression.indexIn(child->searchText(), 0) >= 0;
                // The matcher gets the node itself, while the expected answer comes from the
                // joined text of searchText(). Both must agree row by row, for misses as well as
                // hits.
                QCOMPARE(matcher.matches(expression, *child), expected);
                found += expected;
            }
        };
        check(f.model->root());
        QCOMPARE(found > 0, someFound);
    }

    // The folded search finds what QStringMatcher finds ignoring case,
    // where folding is more than ASCII: signs that fold to ASCII letters,
    // letters outside the first plane (a surrogate pair), a lone surrogate.
    void patternFindsAsTheMatcher_data()
    {
        QTest::addColumn<QString>("pattern");
        // Two letters of two QChars each: at(0) and at(1) are the halves of the capital, left(2)
        // is the capital and right(2) the small letter. The pairs must match each other ignoring
        // case; a lone half is only compared with what QStringMatcher does.
        const QString deseret = QString::fromUcs4(U"\U00010400\U00010428");  // capital and small long i
        for (const QString& pattern :
             {QStringLiteral("zahnarzt"), QStringLiteral("ZAHN"), QStringLiteral("weiß"), QStringLiteral("WEISS"),
              QStringLiteral("straße"), QStringLiteral("ÄRZTE"), QStringLiteral("k"), QStringLiteral("s"),
              QStringLiteral("\u212A"), QStringLiteral("\u017F"), QStringLiteral("\u1E9E"), QString(deseret.at(0)),
              deseret.left(2), deseret.right(2), QString(deseret.at(1)), QStringLiteral("a b"), QStringLiteral("tt")})
            QTest::newRow(qPrintable(pattern.toUtf8().toHex())) << pattern;
    }
    void patternFindsAsTheMatcher()
    {
        QFETCH(QString, pattern);
        const QString deseret = QString::fromUcs4(U"\U00010400\U00010428");
        // The texts hold the counterparts of the patterns: the Kelvin sign and the long s for "k"
        // and "s", the capital sharp s, a lone second half after "x" and a lone first half before
        // "k". "ttt" holds "tt" at two overlapping places.
        const QStringList texts{"Zahnarzt Dr. Weiß",       "Ärzte an der Straße",     "\u212Aelvin und \u017Fo",
                                "STRASSE \u1E9E",          deseret + "x",             "x" + deseret.right(1),
                                "a b",                     "",                        "ttt",
                                deseret.left(1) + "k"};
        KVO::BookingSearchPattern search;
        search.setPattern(pattern);
        const QStringMatcher matcher(pattern, Qt::CaseInsensitive);
        for (const QString& text : texts) {
            QCOMPARE(search.foundIn(text), matcher.indexIn(text) >= 0);
            // The shared variant may reuse an answer for the same string data but must agree with
            // the plain search on each text.
            QCOMPARE(search.foundInShared(text), matcher.indexIn(text) >= 0);
        }
    }

    // A shared text's answer is the same data's: a text changed in place
    // (which detaches it) is searched again.
    void sharedAnswersFollowTheText()
    {
        KVO::BookingSearchPattern search;
        search.setPattern(QStringLiteral("arzt"));
        QString payee = QStringLiteral("Zahnarzt");
        // A copy of a QString shares its data, so payee and share are one text until replace()
        // gives payee data of its own. share keeps the old text alive for the comparison at the
        // end.
        const QString share = payee;
        QVERIFY(search.foundInShared(payee));
        QVERIFY(search.foundInShared(share));
        payee.replace(QStringLiteral("arzt"), QStringLiteral("bank"));
        QVERIFY(!search.foundInShared(payee));
        // With a new pattern, answers kept for "arzt" no longer count: payee is now "Zahnbank" and
        // found, share is still "Zahnarzt" and not.
        search.setPattern(QStringLiteral("bank"));
        QVERIFY(search.foundInShared(payee));
        QVERIFY(!search.foundInShared(share));
    }

    // The amount's text written in place is the one the overview shows.
    void amountTextAsShown_data()
    {
        QTest::addColumn<qint64>("cents");
        // The values lie around the places where the form changes: below one euro, at the first
        // thousands separator (-99999 is -999,99 €, 100000 is 1.000,00 €), and at plus and minus
        // the largest qint64, which needs the most room in the buffer.
        for (qint64 cents : {0LL, 5LL, -5LL, 99LL, -100LL, 123456LL, -99999LL, 100000LL, 123456789LL,
                             -100000000000LL, 9223372036854775807LL, -9223372036854775807LL})
            QTest::newRow(qPrintable(QString::number(cents))) << cents;
    }
    void amountTextAsShown()
    {
        QFETCH(qint64, cents);
        const EuroType amount = EuroType::fromCents(cents);
        QChar text[KVO::BookingSearchPattern::kAmountChars];
        // writeAmount returns the number of characters written, and the QString is built from
        // exactly that many; the rest of the array is left uninitialised.
        QCOMPARE(QString(text, KVO::BookingSearchPattern::writeAmount(amount, text)), amount.getText(2, 12));
        // A null amount has no text, so the length is 0.
        QCOMPARE(KVO::BookingSearchPattern::writeAmount(EuroType::null, text), 0);
    }

    void sortRules_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("bookingsOfB");
        // The store's order under B is b3, b6, b4; the list shows the reverse
        // of getBookingIndexes, that is the proxy's row order.
        QTest::newRow("date ascending") << 0 << 0 << QStringList{"01.02 Info", "01.03 Amt", "03.04 Bank"};
        QTest::newRow("date descending") << 0 << 1 << QStringList{"03.04 Bank", "01.03 Amt", "01.02 Info"};
        QTest::newRow("person") << 1 << 0 << QStringList{"01.03 Amt", "03.04 Bank", "01.02 Info"};
        QTest::newRow("amount descending") << 2 << 1 << QStringList{"03.04 Bank", "01.02 Info", "01.03 Amt"};
        QTest::newRow("purpose kind") << 3 << 0 << QStringList{"01.03 Amt", "03.04 Bank", "01.02 Info"};
    }
    void sortRules()
    {
        QFETCH(int, sort);
        QFETCH(int, order);
        QFETCH(QStringList, bookingsOfB);
        BookingFixture f;
        f.proxy->updateSorting(BookingOverviewFilterModel::Sort(sort), Qt::SortOrder(order));
        // B suits this test as its three bookings differ in date, person and amount: 30,00 Bank,
        // 1,00 Info and -99,00 Amt. Descending by amount gives them in just that order.
        QList<QModelIndex> shown = f.proxy->getBookingIndexes(f.categoryRow(QStringLiteral("B")));
        std::reverse(shown.begin(), shown.end());
        QCOMPARE(BookingFixture::ids(shown), bookingsOfB);
        // First-level categories stand in ascending name order whatever the order.
        QStringList names;
        // The rows under "Für meine Steuer" mix categories with bookings, so the bookings are
        // skipped and only the order of the categories is compared.
        for (int row = 0; row < f.proxy->rowCount(f.myTax()); ++row) {
            const QModelIndex child = f.proxy->index(row, 0, f.myTax());
            if (child.data(BookingOverviewModel::TypeRole).value<KVO::ItemData::Type>() == KVO::ItemData::CategoryData)
                names << child.data(BookingOverviewModel::CategoryNameRole).toString();
        }
        QCOMPARE(names, QStringList({"A", "B", "C"}));
    }

    // The list's order, made in one pass, is the reverse of getBookingIndexes:
    // the proxy's row order (A holds the bookings of its subcategories too).
    void shownOrderIsTheProxyRowOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("bookingsOfA");
        QTest::newRow("ascending") << 0 << QStringList{"02.01 Muster GmbH", "03.04 Zahnarzt", "02.05 Muster GmbH"};
        QTest::newRow("descending") << 1 << QStringList{"02.05 Muster GmbH", "03.04 Zahnarzt", "02.01 Muster GmbH"};
    }
    void shownOrderIsTheProxyRowOrder()
    {
        QFETCH(int, order);
        QFETCH(QStringList, bookingsOfA);
        BookingFixture f;
        f.proxy->updateSorting(BookingOverviewFilterModel::SortDate, Qt::SortOrder(order));
        for (const QModelIndex& category : {f.categoryRow(QStringLiteral("A")), f.myTax()}) {
            // Compares indexes, not texts, so both ways must name the same proxy rows. The fixed
            // list further down then rules out that both are wrong in the same manner.
            const QList<QModelIndex> shown = f.proxy->shownBookingIndexes(category).toList();
            QList<QModelIndex> reversed = f.proxy->getBookingIndexes(category);
            std::reverse(reversed.begin(), reversed.end());
            QCOMPARE(shown, reversed);
            QCOMPARE(shown.size(), f.proxy->countBookings(category));
        }
        QCOMPARE(BookingFixture::ids(f.proxy->shownBookingIndexes(f.categoryRow(QStringLiteral("A"))).toList()),
                 bookingsOfA);
        // The invalid index has no bookings of its own to list, although countBookings answers the
        // total for it.
        QVERIFY(f.proxy->shownBookingIndexes(QModelIndex()).isEmpty());
    }

    void sameDayKeepsSourceOrderWhateverTheTime()
    {
        QList<KVO::Booking> list{BookingFixture::booking("x", "1020000", "B", QDate(2017, 4, 3), 1.0, "Late", "p"),
                                 BookingFixture::booking("y", "1020000", "B", QDate(2017, 4, 3), 1.0, "Early", "p")};
        // The later time comes first in the list. Ascending, a comparison by time would put
        // "Early" in front; descending, a plain reversal of the ascending order would do so.
        // "Late" has to lead both times, so equal dates keep the source order in either direction.
        list[0].setTime(QTime(23, 0));
        list[1].setTime(QTime(1, 0));
        BookingFixture f(list);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            f.proxy->updateSorting(BookingOverviewFilterModel::SortDate, order);
            QCOMPARE(f.proxy->shownBookingIndexes(f.categoryRow(QStringLiteral("B"))).first().data(BookingOverviewModel::PersonRole).toString(),
                     QStringLiteral("Late"));
        }
    }

    void settingTheSameFilterTwiceEmitsNothing()
    {
        BookingFixture f;
        QSignalSpy changed(f.proxy, &BookingOverviewFilterModel::filterChanged);
        QSignalSpy reset(f.proxy, &BookingOverviewFilterModel::filterReseted);
        f.proxy->setAccountFilter(QStringLiteral("K1"));
        f.proxy->setFilterType(0);
        // The two counts are added because the test fixes only how often a change is announced,
        // not which of the two signals does it: two changes, two signals.
        QCOMPARE(changed.count() + reset.count(), 2);
        f.proxy->setAccountFilter(QStringLiteral("K1"));
        f.proxy->setFilterType(0);
        QCOMPARE(changed.count() + reset.count(), 2);
    }

    // The kept counts equal a fresh walk over the proxy's rows after every change.
    void keptCountsFollowEveryChange()
    {
        BookingFixture f;
        // Counts the direct booking rows only, as countBookings does; the rows inside the
        // categories are not entered.
        const auto walk = [&](const QModelIndex& index) {
            int count = 0;
            for (int row = 0; row < f.proxy->rowCount(index); ++row) {
                const QModelIndex child = f.proxy->index(row, 0, index);
                if (child.data(BookingOverviewModel::TypeRole).value<KVO::ItemData::Type>() == KVO::ItemData::BookingData)
                    ++count;
            }
            return count;
        };
        const auto check = [&] {
            QCOMPARE(f.proxy->countBookings(f.myTax()), walk(f.myTax()));
            for (const char* name : {"A", "B", "C"})
                QCOMPARE(f.proxy->countBookings(f.categoryRow(QLatin1String(name))), walk(f.categoryRow(QLatin1String(name))));
        };
        // Asking before the first change matters: it fills the kept counts, which could then go
        // stale in the steps that follow.
        check();
        f.proxy->updateTextFilter(QStringLiteral("gehalt"));
        check();
        f.proxy->setFilterType(BookingOverviewFilterModel::OnlyNotUsed);
        check();
        // Marking a booking used under "only not used" takes it out at once.
        const QModelIndex first = f.proxy->getBookingIndexes(f.categoryRow(QStringLiteral("A"))).first();
        QVERIFY(f.proxy->setData(first, true, BookingOverviewModel::AssignedRole));
        check();
        QCOMPARE(f.proxy->countBookings(f.myTax()), 0);
        // "Only not used" is still set here, so the account filter works together with it.
        f.proxy->updateTextFilter(QString());
        f.proxy->setAccountFilter(QStringLiteral("K1"));
        check();
        f.proxy->updateSorting(BookingOverviewFilterModel::SortPerson, Qt::AscendingOrder);
        check();
    }

    // A search that grows while the shorter one is still worked narrows that
    // work, and ends with what the longer one finds over all rows.
    void searchGrowingWhileWorkedNarrowsTheWork()
    {
        constexpr int count = 30000;
        BookingFixture f(manyBookings(count));
        const QModelIndex myTax = f.myTax();
        QSignalSpy filtered(f.proxy, &BookingOverviewFilterModel::filterChanged);
        // A budget of 0 keeps each slice of work as small as it gets, so the search is certain to
        // be still in work when the next one comes.
        f.proxy->setSliceBudget(0);
        // "e" is in every row's parent, "Für meine Steuer".
        f.proxy->updateTextFilter(QStringLiteral("e"));
        QVERIFY(f.proxy->isArranging());
        // Lets part of the work run, so that "tre" meets rows already examined and rows still
        // open. Each text contains the one before, hence a row that failed "e" cannot pass "tre"
        // or "treffer".
        QCoreApplication::processEvents();
        f.proxy->updateTextFilter(QStringLiteral("tre"));
        QCoreApplication::processEvents();
        f.proxy->updateTextFilter(QStringLiteral("treffer"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.proxy->isArranging(), 120000);
        // The shorter searches were overtaken before they ended, so the three calls lead to a
        // single announcement.
        QCOMPARE(filtered.count(), 1);
        // Rows 0, 7, 14 and so on match, which is count / 7 rounded up: 30006 / 7 gives 4286.
        QCOMPARE(f.proxy->countBookings(myTax), (count + 6) / 7);
        for (const QModelIndex& index : f.proxy->shownBookingIndexes(myTax))
            QCOMPARE(index.data(BookingOverviewModel::PurposeRole).toString(), QStringLiteral("Treffer"));
        // Under its own category a row is found by its own fields alone.
        QCOMPARE(f.proxy->countBookings(f.categoryRow(QStringLiteral("A"))) + f.proxy->countBookings(f.categoryRow(QStringLiteral("B"))),
                 (count + 6) / 7);
    }

    // A search that grows narrows the rows shown; one that shrinks, or takes
    // a wildcard, looks through all bookings again.
    void typedSearchNarrowsAndWidens()
    {
        BookingFixture f;
        // The order of the steps is the test. "g" to "gehalt m" grows and may narrow; "gehalt" is
        // shorter again and must bring back the second salary booking; "rechnung" shares nothing
        // with the step before; the empty text must restore all six.
        const QVector<QPair<QString, int>> steps{{"g", 4}, {"ge", 3}, {"geh", 2}, {"gehalt m", 1},
                                                 {"gehalt", 2}, {"ge?alt", 2}, {"rechnung", 1}, {"", 6}};
        for (const auto& step : steps) {
            f.proxy->updateTextFilter(step.first);
            QCOMPARE(f.proxy->countBookings(f.myTax()), step.second);
        }
    }

    // A change over many rows is worked over turns of the event loop while
    // the rows shown so far stay; a change in between (another search, rows
    // added, a booking marked) ends as if each had been done at once, with
    // one announcement of each kind.
    void largeChangesAreWorkedInSlices()
    {
        constexpr int count = 30000;
        BookingFixture f(manyBookings(count));
        const QModelIndex myTax = f.myTax();
        QCOMPARE(f.proxy->countBookings(myTax), count);
        QSignalSpy sorted(f.proxy, &BookingOverviewFilterModel::sortChanged);
        QSignalSpy filtered(f.proxy, &BookingOverviewFilterModel::filterChanged);
        f.proxy->setSliceBudget(0);
        f.proxy->updateSorting(BookingOverviewFilterModel::SortAmount, Qt::AscendingOrder);
        QVERIFY(f.proxy->isArranging());
        // The sort is still in work, yet the count has to answer from the rows shown so far.
        QCOMPARE(f.proxy->countBookings(myTax), count);
        f.proxy->updateTextFilter(QStringLiteral("treff"));
        f.proxy->updateTextFilter(QStringLiteral("treffer"));
        // Added while both the sort and the search are pending. 0.5 lies between the whole amounts
        // 0 and 1, so this row's place in the final order is known: directly behind the booking of
        // amount 0.
        f.model->appendBookings(KVO::buildBookingItems(
            {BookingFixture::booking("late", "1020000", "B", QDate(2017, 12, 31), 0.5, "Q", "Treffer spät")},
            KVO::TaxCategoryIndex(BookingFixture::tree())));
        // Persistent and taken in the middle of the work, since the rows are rearranged before it
        // is compared.
        const QPersistentModelIndex categoryA = f.categoryRow(QStringLiteral("A"));
        // New rows go to the end, so the last source row under "Für meine Steuer" is the booking
        // just added.
        const QModelIndex used = f.model->index(f.model->rowCount(f.model->index(0, 0)) - 1, 0, f.model->index(0, 0));
        QVERIFY(f.model->setData(used, true, BookingOverviewModel::AssignedRole));
        QTRY_VERIFY_WITH_TIMEOUT(!f.proxy->isArranging(), 120000);
        QCOMPARE(sorted.count(), 1);
        QCOMPARE(filtered.count(), 1);

        QVector<double> expected;
        for (int i = 0; i < count; i += 7)
            expected << double((i * 7919) % count);
        expected << 0.5;
        // The matching bookings have distinct whole amounts and 0.5 comes on top, 4287 values in
        // all. These are exact as double, also after cents() / 100.0, so the lists can be compared
        // directly.
        std::sort(expected.begin(), expected.end());
        const QVector<QModelIndex> shown = f.proxy->shownBookingIndexes(myTax);
        QVector<double> amounts;
        for (const QModelIndex& index : shown)
            amounts << index.data(BookingOverviewModel::AmountRole).value<EuroType>().cents() / 100.0;
        QCOMPARE(amounts, expected);
        QCOMPARE(f.proxy->countBookings(myTax), expected.size());
        // Position 1 holds the amount 0.5, the booking added and marked during the work, so both
        // changes have survived it.
        QVERIFY(shown.at(1).data(BookingOverviewModel::AssignedRole).toBool());
        // An index kept across the change follows its row.
        QCOMPARE(QModelIndex(categoryA), f.categoryRow(QStringLiteral("A")));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included below,
// after the class it refers to; without it the meta-object would be missing at link time.
FENU_TEST_MAIN(TestBookingOverviewModel)
#include "tst_bookingoverviewmodel.moc"
