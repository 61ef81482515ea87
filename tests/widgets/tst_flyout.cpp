#include "fenutest.h"

#include "widgets/flyout/flyout.h"
#include "widgets/flyout/flyoutplacement.h"
#include "widgets/flyout/tooltip.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>

Q_DECLARE_METATYPE(std::optional<QPoint>)

// Where fly-outs go relative to their anchor, and the fly-out widget.
class TestFlyout : public QObject
{
    Q_OBJECT

private slots:
    void placesRelativeToTheAnchor_data();
    void placesRelativeToTheAnchor();
    void showsWhereItsPlacementSays();
    void withoutPointerTheStripIsGone();
    void escapeClosesAndDeletes();
    void toolTipShowsTitleAndTextAndPassesLinks();
};

void TestFlyout::placesRelativeToTheAnchor_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<std::optional<QPoint>>("point");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("offset");
    const std::optional<QPoint> none;
    const int top = KVO::FlyoutGeometry::PointerOnTop;
    const int bottom = KVO::FlyoutGeometry::PointerOnBottom;
    // Screen 1000 x 800, fly-out 200 x 100; the anchor's bottom centre is the target.
    QTest::newRow("below, centred") << QRect(100, 100, 40, 20) << none << -1 << QRect(20, 120, 200, 100) << top
                                    << 100;
    QTest::newRow("pointer 36") << QRect(100, 100, 40, 20) << none << 36 << QRect(84, 120, 200, 100) << top << 36;
    QTest::newRow("at the right edge") << QRect(950, 100, 40, 20) << none << -1 << QRect(800, 120, 200, 100) << top
                                       << 170;
    QTest::newRow("at the left edge, pointer kept off the corner")
        << QRect(0, 100, 10, 20) << none << -1 << QRect(0, 120, 200, 100) << top << KVO::flyoutPointerInset;
    QTest::newRow("no room below: above") << QRect(100, 750, 40, 20) << none << -1 << QRect(20, 650, 200, 100)
                                          << bottom << 100;
    QTest::newRow("at a given point") << QRect(100, 100, 40, 20) << std::optional<QPoint>(QPoint(500, 300)) << -1
                                      << QRect(400, 300, 200, 100) << top << 100;
    QTest::newRow("no pointer: centred over the anchor")
        << QRect(0, 0, 1000, 800) << none << 0 << QRect(400, 350, 200, 100) << int(KVO::FlyoutGeometry::NoPointer)
        << 0;
    QTest::newRow("no pointer, anchor at the edge")
        << QRect(950, 780, 40, 20) << none << 0 << QRect(800, 700, 200, 100) << int(KVO::FlyoutGeometry::NoPointer)
        << 0;
}

void TestFlyout::placesRelativeToTheAnchor()
{
    QFETCH(QRect, anchor);
    QFETCH(std::optional<QPoint>, point);
    QFETCH(int, pointer);
    QFETCH(QRect, frame);
    QFETCH(int, side);
    QFETCH(int, offset);
    const KVO::FlyoutGeometry geometry =
        KVO::placeFlyout(anchor, point, QSize(200, 100), pointer, QRect(0, 0, 1000, 800));
    QCOMPARE(geometry.frame, frame);
    QCOMPARE(int(geometry.side), side);
    QCOMPARE(geometry.pointerOffset, offset);
}

void TestFlyout::showsWhereItsPlacementSays()
{
    QWidget window;
    window.resize(600, 400);
    auto* anchor = new QLabel(QStringLiteral("Zuduzuruzar"), &window);
    anchor->setGeometry(250, 50, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    KVO::Flyout flyout(anchor, KVO::Flyout::ClosesOnOutsideClick);
    auto* content = new QLabel(QStringLiteral("Erstattung 312,50 €"));
    content->setFixedSize(240, 80);
    flyout.setContent(content);
    flyout.setPointerPosition(36);
    flyout.show();
    const KVO::FlyoutGeometry geometry = flyout.placement();
    QCOMPARE(flyout.geometry(), geometry.frame);
    QCOMPARE(geometry.side, KVO::FlyoutGeometry::PointerOnTop);
    const QPoint target = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QCOMPARE(flyout.geometry().left() + geometry.pointerOffset, target.x());
    QCOMPARE(flyout.geometry().top(), target.y());
    // The content lies below the pointer strip.
    QVERIFY(content->geometry().top() >= KVO::flyoutPointerHeight);
    QVERIFY(flyout.windowFlags().testFlag(Qt::Popup));
}

void TestFlyout::withoutPointerTheStripIsGone()
{
    QWidget anchor;
    anchor.resize(300, 300);
    anchor.show();
    KVO::Flyout withPointer(&anchor);
    KVO::Flyout without(&anchor);
    without.setPointerPosition(0);
    for (KVO::Flyout* flyout : {&withPointer, &without}) {
        auto* content = new QWidget;
        content->setFixedSize(100, 50);
        flyout->setContent(content);
        flyout->show();
    }
    QCOMPARE(withPointer.height() - without.height(), KVO::flyoutPointerHeight);
    QCOMPARE(without.placement().side, KVO::FlyoutGeometry::NoPointer);
    QVERIFY(without.windowFlags().testFlag(Qt::Tool));
}

void TestFlyout::escapeClosesAndDeletes()
{
    QWidget anchor;
    anchor.show();
    QPointer<KVO::Flyout> flyout = new KVO::Flyout(&anchor, QPoint(10, 10), KVO::Flyout::ClosesOnOutsideClick);
    flyout->setDeleteOnClose(true);
    flyout->setContent(new QLabel(QStringLiteral("Passende Eingabemasken")));
    flyout->show();
    QTest::keyClick(flyout, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(flyout.isNull());
}

void TestFlyout::toolTipShowsTitleAndTextAndPassesLinks()
{
    QWidget window;
    auto* tip = new KVO::ToolTip(QStringLiteral("ELSTER-Zertifikat wählen"),
                                 QStringLiteral("Mehr in der <a href=\"help:///tech/elster.html\">Hilfe</a>."),
                                 &window);
    window.show();
    QSignalSpy links(tip, &KVO::ToolTip::linkActivated);
    QTest::mouseClick(tip, Qt::LeftButton);
    QVERIFY(tip->flyout());
    QCOMPARE(tip->flyout()->findChild<QLabel*>(QStringLiteral("kvoToolTipTitle"))->text(), tip->title());
    auto* text = tip->flyout()->findChild<QLabel*>(QStringLiteral("kvoToolTipText"));
    emit text->linkActivated(QStringLiteral("help:///tech/elster.html"));
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("help:///tech/elster.html"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tip->flyout());
}

FENU_TEST_MAIN(TestFlyout)
#include "tst_flyout.moc"
