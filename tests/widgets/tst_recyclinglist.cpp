#include "fenutest.h"

#include "widgets/recycling/recyclinglist.h"
#include "widgets/recycling/recyclinglistadapter.h"
#include "widgets/recycling/recyclingrows.h"

#include <QLabel>
#include <QScrollBar>
#include <QSet>

namespace {
const int rowHeight = 30;

// Rows of 30 pixels with their number as text; some rows are taller.
class NumberAdapter : public KVO::RecyclingListAdapter
{
public:
    explicit NumberAdapter(int count)
        : m_count(count)
    {
    }

    QWidget* getView(int position, QWidget* reusable, QWidget* parent) override
    {
        asked << position;
        if (reusable)
            handedBack << reusable;
        auto* label = qobject_cast<QLabel*>(reusable);
        if (!label) {
            label = new QLabel(parent);
            made << label;
        }
        label->setText(QString::number(position));
        label->resize(label->width(), tall.value(position, rowHeight));
        return label;
    }

    int getCount() override
    {
        ++countCalls;
        return m_count;
    }

    void setCount(int count) { m_count = count; }

    QList<int> asked;
    QList<QWidget*> handedBack;
    QSet<QWidget*> made;
    QHash<int, int> tall;
    int countCalls = 0;

private:
    int m_count;
};

// Records what the list says about its emptiness.
class RecordingList : public KVO::RecyclingList
{
public:
    QList<bool> nullWidgetCalls;

protected:
    void createNullWidget(bool show, QWidget* container) override
    {
        QCOMPARE(container, this->container());
        nullWidgetCalls << show;
    }
};

struct Fixture
{
    // The layout cases make every row in one turn, whatever the machine's speed.
    explicit Fixture(int count, int makingBudget = 60000)
        : adapter(count)
    {
        list.setMakingBudget(makingBudget);
        list.setSpacing(10);
        list.setVerticalMargins(10, 10);
        list.resize(300, 200);
        list.show();
        list.setAdapter(&adapter);
    }

    NumberAdapter adapter;
    RecordingList list;
};

QString rowText(const KVO::RecyclingList& list, int row)
{
    auto* label = qobject_cast<QLabel*>(list.widgetForRow(row));
    return label ? label->text() : QString();
}
} // namespace

// The recycling list: widgets only for the rows on screen, reused while
// scrolling, also over 100,000 rows.
class TestRecyclingList : public QObject
{
    Q_OBJECT

private slots:
    void rowPositions_data();
    void rowPositions();
    void positionsAgreeWithPlainSums();
    void asksOnlyForTheRowsOnScreen();
    void scrollingReusesTheWidgets();
    void tallerRowsPushTheRowsBelow();
    void updatesAndEmptiness();
    void makesNewWidgetsOverTurns();
};

void TestRecyclingList::rowPositions_data()
{
    QTest::addColumn<qint64>("y");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Rows of 30 with spacing 10 and margins 10: row n spans [10 + 40n, 40 + 40n).
    QTest::newRow("the top") << qint64(0) << 200 << 0 << 4;
    QTest::newRow("starting in a gap") << qint64(42) << 50 << 1 << 2;
    QTest::newRow("ending in a gap") << qint64(10) << 35 << 0 << 0;
    QTest::newRow("inside one row") << qint64(55) << 5 << 1 << 1;
    QTest::newRow("the last rows") << qint64(3999900) << 500 << 99997 << 99999;
    QTest::newRow("beyond the end") << qint64(5000000) << 200 << 100000 << 99999;
    QTest::newRow("no height") << qint64(0) << 0 << 0 << -1;
}

void TestRecyclingList::rowPositions()
{
    QFETCH(qint64, y);
    QFETCH(int, height);
    QFETCH(int, first);
    QFETCH(int, last);
    KVO::RecyclingRows rows;
    rows.setSpacing(10);
    rows.setMargins(10, 10);
    rows.reset(100000);
    rows.setHeight(0, rowHeight); // the first measure sets the default
    const KVO::RecyclingRows::Range range = rows.rowsIn(y, height);
    QCOMPARE(range.first, first);
    QCOMPARE(range.last, last);
    QCOMPARE(rows.totalHeight(), qint64(10 + 100000 * 40 - 10 + 10));
}

void TestRecyclingList::positionsAgreeWithPlainSums()
{
    const int count = 997;
    KVO::RecyclingRows rows;
    rows.setSpacing(6);
    rows.setMargins(4, 9);
    rows.reset(count);
    std::vector<int> heights(count, 42);
    rows.setHeight(0, 42);
    quint32 seed = 7;
    for (int change = 0; change < 600; ++change) {
        seed = seed * 1103515245u + 12345u;
        const int row = int(seed % count);
        const int height = int((seed >> 10) % 3) == 0 ? 42 : int(20 + (seed >> 12) % 200);
        rows.setHeight(row, height);
        heights[size_t(row)] = height;
    }
    rows.resize(count - 100); // the rows that remain keep their heights
    heights.resize(count - 100);

    std::vector<qint64> tops;
    qint64 y = 4;
    for (const int height : heights) {
        tops.push_back(y);
        y += height + 6;
    }
    QCOMPARE(rows.totalHeight(), y - 6 + 9);
    for (int row = 0; row < int(heights.size()); ++row)
        QCOMPARE(rows.top(row), tops[size_t(row)]);
    for (qint64 window = 0; window < y; window += 37) {
        int first = -1;
        int last = -1;
        for (int row = 0; row < int(heights.size()); ++row) {
            const bool meets = tops[size_t(row)] < window + 120 && tops[size_t(row)] + heights[size_t(row)] > window;
            if (meets && first < 0)
                first = row;
            if (meets)
                last = row;
        }
        const KVO::RecyclingRows::Range range = rows.rowsIn(window, 120);
        if (first < 0) {
            QVERIFY(range.first > range.last);
            continue;
        }
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
    }
}

void TestRecyclingList::asksOnlyForTheRowsOnScreen()
{
    Fixture f(100000);
    // 200 pixels show rows 0 to 4 (row 4 starts at 170).
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1, 2, 3, 4}));
    QVERIFY2(*std::max_element(f.adapter.asked.cbegin(), f.adapter.asked.cend()) <= 4,
             "a row off screen was asked for");
    QVERIFY(f.adapter.made.size() <= 5);
    QVERIFY(f.adapter.countCalls <= 2);
    QCOMPARE(rowText(f.list, 3), QStringLiteral("3"));
    QCOMPARE(f.list.widgetForRow(3)->geometry(), QRect(0, 130, f.list.container()->width(), rowHeight));
    QCOMPARE(f.list.verticalScrollBar()->maximum(), 10 + 100000 * 40 - 10 + 10 - 200);
    QCOMPARE(f.list.nullWidgetCalls, QList<bool>{false});
}

void TestRecyclingList::scrollingReusesTheWidgets()
{
    Fixture f(100000);
    const QSet<QWidget*> firstScreen = f.adapter.made;
    f.adapter.asked.clear();

    f.list.scrollToRow(50000);
    QCOMPARE(f.list.shownRows(), (QList<int>{50000, 50001, 50002, 50003, 50004}));
    QCOMPARE(f.adapter.asked.size(), 5);
    QCOMPARE(f.adapter.made, firstScreen); // no new widget: all came back for reuse
    QCOMPARE(f.adapter.handedBack.size(), 5);
    for (QWidget* widget : qAsConst(f.adapter.handedBack))
        QVERIFY(firstScreen.contains(widget));
    QCOMPARE(rowText(f.list, 50002), QStringLiteral("50002"));

    // Scrolling by a little asks only for the row that comes into view.
    f.adapter.asked.clear();
    f.list.verticalScrollBar()->setValue(f.list.verticalScrollBar()->value() + 40);
    QCOMPARE(f.adapter.asked, QList<int>{50005});
    QCOMPARE(f.list.widgetForRow(50000), nullptr);
}

void TestRecyclingList::tallerRowsPushTheRowsBelow()
{
    Fixture f(1000);
    f.adapter.tall.insert(1, 100);
    emit f.adapter.signalUpdateRecyclingListOne(1);
    // Row 1 is now 100 high: row 2 starts 70 pixels lower, rows 3 and 4 leave the screen.
    QCOMPARE(f.list.widgetForRow(1)->height(), 100);
    QCOMPARE(f.list.widgetForRow(2)->y(), 160);
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1, 2}));

    // The height stays with the row when it scrolls away and back.
    f.list.scrollToRow(500);
    f.list.verticalScrollBar()->setValue(0);
    QCOMPARE(f.list.widgetForRow(2)->y(), 160);
}

void TestRecyclingList::updatesAndEmptiness()
{
    Fixture f(3);
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1, 2}));
    f.adapter.setCount(0);
    emit f.adapter.signalUpdateRecyclingListAll();
    QVERIFY(f.list.shownRows().isEmpty());
    f.adapter.setCount(2);
    f.list.slotResetAll();
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1}));
    QCOMPARE(f.list.nullWidgetCalls, (QList<bool>{false, true, false}));

    // slotUpdateAll asks again for the rows on screen and keeps the place.
    Fixture big(1000);
    big.list.scrollToRow(100);
    const int place = big.list.verticalScrollBar()->value();
    big.adapter.asked.clear();
    big.list.slotUpdateAll();
    QCOMPARE(big.adapter.asked, (QList<int>{100, 101, 102, 103, 104}));
    QCOMPARE(big.list.verticalScrollBar()->value(), place);
    big.list.slotResetAll();
    QCOMPARE(big.list.verticalScrollBar()->value(), 0);
}

void TestRecyclingList::makesNewWidgetsOverTurns()
{
    // No time to spare: one new widget a turn, the rest in the turns after.
    Fixture f(1000, 0);
    QCOMPARE(f.list.shownRows(), QList<int>{0});
    for (int turn = 0; turn < 10 && f.list.shownRows().size() < 5; ++turn)
        QCoreApplication::sendPostedEvents(&f.list, QEvent::MetaCall);
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(f.adapter.made.size(), 5);
    QCOMPARE(f.list.widgetForRow(4)->geometry(), QRect(0, 170, f.list.container()->width(), rowHeight));
    QVERIFY(f.list.widgetForRow(4)->isVisible());

    // Free widgets are filled at once: a reset shows its whole screen in one turn.
    f.list.scrollToRow(500);
    f.list.slotResetAll();
    QCOMPARE(f.list.shownRows(), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(f.adapter.made.size(), 5);
    QCOMPARE(rowText(f.list, 4), QStringLiteral("4"));
}

FENU_TEST_MAIN(TestRecyclingList)
#include "tst_recyclinglist.moc"
