/*
 * Checks that a scope object turns a widget's repainting off and on again, and that it undoes just
 * the block it set itself. The widget's updatesEnabled() shows the effect, and blockedWidget()
 * tells whether the object holds a widget at all. The cases cover leaving a scope in three ways,
 * nesting, a widget blocked beforehand or deleted early, and the main widget as the default.
 */
#include "fenutest.h"

#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/update/scopedupdateblocker.h"

#include <QWidget>

#include <stdexcept>

namespace {
enum class Way { End, EarlyReturn, Exception };

// Runs a scope that blocks the widget and leaves it the given way, noting
// whether the widget was blocked inside.
void leaveScope(QWidget* widget, Way way, bool& blockedInside)
{
    // The object needs a name: an unnamed temporary would be destroyed at the semicolon and the
    // rest of the scope would run unblocked.
    const KvoServices::ScopedUpdateBlocker blocker(true, true, widget);
    // Written through the reference before any exit, so the caller gets the result even when the
    // exception leaves the function.
    blockedInside = !widget->updatesEnabled();
    if (way == Way::EarlyReturn)
        return;
    if (way == Way::Exception)
        throw std::runtime_error("Abbruch");
    widget->setWindowTitle(QStringLiteral("fertig"));
}
} // namespace

// The update blocker: the widget repaints again on every way out.
class TestScopedUpdateBlocker : public QObject
{
    Q_OBJECT

private slots:
    void restoresOnEveryWayOut_data();
    void restoresOnEveryWayOut();
    void nestedBlockersRestoreOnce();
    void leavesAloneWhatItDidNotBlock();
    void defaultBlocksTheMainWidget();
};

void TestScopedUpdateBlocker::restoresOnEveryWayOut_data()
{
    // The enum travels as int, because a column of type Way would need its own metatype
    // declaration.
    QTest::addColumn<int>("way");
    QTest::newRow("end of scope") << int(Way::End);
    QTest::newRow("early return") << int(Way::EarlyReturn);
    QTest::newRow("exception") << int(Way::Exception);
}

void TestScopedUpdateBlocker::restoresOnEveryWayOut()
{
    QFETCH(int, way);
    QWidget widget;
    bool blockedInside = false;
    try {
        leaveScope(&widget, Way(way), blockedInside);
    } catch (const std::runtime_error&) {
        QCOMPARE(way, int(Way::Exception));
    }
    QVERIFY(blockedInside);
    QVERIFY(widget.updatesEnabled());
}

void TestScopedUpdateBlocker::nestedBlockersRestoreOnce()
{
    QWidget widget;
    {
        const KvoServices::ScopedUpdateBlocker outer(true, true, &widget);
        {
            const KvoServices::ScopedUpdateBlocker inner(true, false, &widget);
            // The widget is already blocked, so the inner object takes hold of nothing and its end
            // must not switch repainting back on.
            QCOMPARE(inner.blockedWidget(), nullptr);
        }
        QVERIFY(!widget.updatesEnabled()); // the outer scope still builds
    }
    QVERIFY(widget.updatesEnabled());
}

void TestScopedUpdateBlocker::leavesAloneWhatItDidNotBlock()
{
    QWidget widget;
    {
        // With false as the first argument the object does nothing, even though a widget is given.
        const KvoServices::ScopedUpdateBlocker off(false, true, &widget);
        QVERIFY(widget.updatesEnabled());
    }
    widget.setUpdatesEnabled(false); // blocked by someone else
    { const KvoServices::ScopedUpdateBlocker blocker(true, true, &widget); }
    QVERIFY(!widget.updatesEnabled());

    auto* doomed = new QWidget;
    KvoServices::ScopedUpdateBlocker blocker(true, true, doomed);
    // The blocker outlives its widget here and is destroyed when the function returns. It must
    // have let go of the pointer by then, or its destructor would touch freed memory.
    delete doomed;
    QCOMPARE(blocker.blockedWidget(), nullptr);
}

void TestScopedUpdateBlocker::defaultBlocksTheMainWidget()
{
    { const KvoServices::ScopedUpdateBlocker nothing; } // no main widget: nothing happens
    QWidget main;
    KvoServices::DialogHelper::setMainWidget(&main);
    {
        const KvoServices::ScopedUpdateBlocker blocker;
        QVERIFY(!main.updatesEnabled());
        const KvoServices::ScopedUpdateBlocker asMainWindowVisible(false, true, nullptr);
        QCOMPARE(asMainWindowVisible.blockedWidget(), nullptr);
    }
    QVERIFY(main.updatesEnabled());
    // The main widget is global state, and the local widget dies at the end of this function, so
    // the pointer is taken back first.
    KvoServices::DialogHelper::setMainWidget(nullptr);
}

FENU_TEST_MAIN(TestScopedUpdateBlocker)
#include "tst_scopedupdateblocker.moc"
