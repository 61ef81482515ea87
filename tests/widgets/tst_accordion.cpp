#include "fenutest.h"

#include "widgets/accordion/accordion.h"
#include "widgets/accordion/accordionindicator.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/accordion/accordionsimpleheader.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QHBoxLayout>
#include <QSignalSpy>

namespace {
// An accordion with one part whose header is a simple header, shown.
struct Fixture
{
    Fixture()
    {
        part->setAnimationDuration(20);
        header->setLeftText(QStringLiteral("Werbungskosten"));
        part->setHeader(header);
        content->setMinimumHeight(80);
        part->setContent(content);
        accordion.addPart(part);
        accordion.resize(400, 300);
        accordion.show();
    }

    KVO::Accordion accordion;
    KVO::AccordionPart* part = new KVO::AccordionPart;
    KVO::AccordionSimpleHeader* header = new KVO::AccordionSimpleHeader(part);
    QWidget* content = new QWidget;
};

QList<int> states(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& signal : spy)
        values << signal.at(0).value<KVO::AccordionState>();
    return values;
}
} // namespace

// Opening and closing accordion parts, by the program and by the user.
class TestAccordion : public QObject
{
    Q_OBJECT

private slots:
    void setStateChangesAtOnceWithoutAnimation();
    void userClickOpensAndClosesAnimated();
    void clicksOnHeaderButtonsAndTheColourBarDoNotToggle();
    void setStateAnimatedEndsWithAnimationFinished();
    void signalsCrossQueuedConnections();
    void contentFromFactoryIsBuiltOnFirstOpenOnce_data();
    void contentFromFactoryIsBuiltOnFirstOpenOnce();
    void headerFlagsAndIndicatorFollowTheState();
    void styleNamesForTheStyleSheet_data();
    void styleNamesForTheStyleSheet();
};

void TestAccordion::setStateChangesAtOnceWithoutAnimation()
{
    Fixture f;
    QCOMPARE(f.part->state(), KVO::AccordionClosed);
    QVERIFY(f.content->isHidden());
    QSignalSpy changed(f.part, &KVO::AccordionPart::stateChanged);
    QSignalSpy finished(f.part, &KVO::AccordionPart::animationFinished);

    f.part->setState(KVO::AccordionState(0));
    QVERIFY(f.content->isVisible());
    f.part->setState(KVO::AccordionOpen); // no change, no report
    f.part->setState(KVO::AccordionState(1));
    QVERIFY(f.content->isHidden());

    QCOMPARE(states(changed), (QList<int>{KVO::AccordionOpen, KVO::AccordionClosed}));
    QVERIFY(!f.part->isAnimating());
    QCOMPARE(finished.count(), 0);
}

void TestAccordion::userClickOpensAndClosesAnimated()
{
    Fixture f;
    QSignalSpy changed(f.part, &KVO::AccordionPart::stateChanged);
    QSignalSpy started(f.part, &KVO::AccordionPart::animationStarted);
    QSignalSpy finished(f.part, &KVO::AccordionPart::animationFinished);

    QTest::mouseClick(f.header->leftLabel(), Qt::LeftButton); // a label lets the click through
    QCOMPARE(states(changed), QList<int>{KVO::AccordionOpen});
    QCOMPARE(states(started), QList<int>{KVO::AccordionOpen});
    QVERIFY(f.part->isAnimating());
    QVERIFY(finished.wait(30000));
    QCOMPARE(states(finished), QList<int>{KVO::AccordionOpen});
    QVERIFY(f.content->isVisible());
    QCOMPARE(f.content->maximumHeight(), QWIDGETSIZE_MAX);

    QTest::mouseClick(f.header, Qt::LeftButton);
    QVERIFY(finished.wait(30000));
    QCOMPARE(states(finished), (QList<int>{KVO::AccordionOpen, KVO::AccordionClosed}));
    QVERIFY(f.content->isHidden());
}

void TestAccordion::clicksOnHeaderButtonsAndTheColourBarDoNotToggle()
{
    KVO::AccordionPart part;
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    auto* colourIndicator = new KVO::AccordionSimpleHeader(&part, header);
    colourIndicator->setColoredIndicatorVisible(true);
    auto* button = new KVO::Button(QStringLiteral("Dokument anzeigen"), header);
    row->addWidget(colourIndicator);
    row->addWidget(button);
    part.setHeader(header);
    part.setContent(new QLabel(QStringLiteral("IBAN / BIC")));
    part.resize(400, 100);
    part.show();
    QSignalSpy pressed(colourIndicator, &KVO::AccordionSimpleHeader::coloredIndicatorPressed);
    QSignalSpy changed(&part, &KVO::AccordionPart::stateChanged);

    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* bar = colourIndicator->findChild<QWidget*>(QStringLiteral("accordionColoredIndicator"));
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(changed.count(), 0);

    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(header->width() - 2, 2));
    QCOMPARE(states(changed), QList<int>{KVO::AccordionOpen});
}

void TestAccordion::setStateAnimatedEndsWithAnimationFinished()
{
    Fixture f;
    f.part->setState(KVO::AccordionOpen);
    QSignalSpy finished(f.part, &KVO::AccordionPart::animationFinished);
    f.part->setStateAnimated(KVO::AccordionClosed);
    QVERIFY(finished.wait(30000));
    QCOMPARE(states(finished), QList<int>{KVO::AccordionClosed});
    QVERIFY(f.content->isHidden());

    // A part without content has nothing to animate and finishes at once.
    KVO::AccordionPart empty;
    QSignalSpy emptyFinished(&empty, &KVO::AccordionPart::animationFinished);
    empty.setStateAnimated(KVO::AccordionOpen);
    QCOMPARE(states(emptyFinished), QList<int>{KVO::AccordionOpen});
}

void TestAccordion::signalsCrossQueuedConnections()
{
    Fixture f;
    QObject receiver;
    QList<int> received;
    connect(f.part, &KVO::AccordionPart::stateChanged, &receiver,
            [&received](KVO::AccordionState state) { received << state; }, Qt::QueuedConnection);
    f.part->setState(KVO::AccordionOpen);
    QVERIFY(received.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(received, QList<int>{KVO::AccordionOpen});
}

void TestAccordion::contentFromFactoryIsBuiltOnFirstOpenOnce_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("setState") << 0;
    QTest::newRow("setStateAnimated") << 1;
    QTest::newRow("the user's click") << 2;
    QTest::newRow("asked for before opening") << 3;
}

void TestAccordion::contentFromFactoryIsBuiltOnFirstOpenOnce()
{
    QFETCH(int, way);
    KVO::Accordion accordion;
    auto* part = new KVO::AccordionPart;
    auto* header = new KVO::AccordionSimpleHeader(part);
    part->setAnimationDuration(0);
    part->setHeader(header);
    int built = 0;
    part->setContentFactory([&built] {
        ++built;
        auto* content = new QLabel(QStringLiteral("Gründe"));
        content->setMinimumHeight(40);
        return content;
    });
    accordion.addPart(part);
    accordion.resize(400, 300);
    accordion.show();
    QCOMPARE(built, 0);
    QVERIFY(!part->content());

    QSignalSpy finished(part, &KVO::AccordionPart::animationFinished);
    if (way == 0) {
        part->setState(KVO::AccordionOpen);
    } else if (way == 1) {
        part->setStateAnimated(KVO::AccordionOpen);
    } else if (way == 2) {
        QTest::mouseClick(header, Qt::LeftButton);
    } else {
        QWidget* early = part->ensureContent();
        QVERIFY(early && early->isHidden()); // made closed, as the part is
        part->setState(KVO::AccordionOpen);
    }
    if (way == 1 || way == 2)
        QVERIFY(finished.count() > 0 || finished.wait(30000));
    QCOMPARE(built, 1);
    QVERIFY(part->content() && part->content()->isVisible());

    part->setState(KVO::AccordionClosed);
    part->setState(KVO::AccordionOpen);
    QCOMPARE(part->ensureContent(), part->content());
    QCOMPARE(built, 1);
}

void TestAccordion::headerFlagsAndIndicatorFollowTheState()
{
    Fixture f;
    QVERIFY(!f.header->isColoredIndicatorVisible());
    QVERIFY(f.header->isIndicatorVisible());
    f.header->setColoredIndicatorVisible(true);
    f.header->setColoredIndicatorHighlighted(true);
    f.header->setLeftTextHighlighted(true);
    f.header->setIndicatorVisible(false);
    QVERIFY(f.header->isColoredIndicatorVisible());
    QVERIFY(f.header->isColoredIndicatorHighlighted());
    QVERIFY(f.header->isLeftTextHighlighted());
    QVERIFY(!f.header->isIndicatorVisible());

    QCOMPARE(f.header->indicator()->shownState(), KVO::AccordionClosed);
    f.part->setState(KVO::AccordionOpen);
    QCOMPARE(f.header->indicator()->shownState(), KVO::AccordionOpen);
    KVO::AccordionIndicator second(f.part);
    QCOMPARE(second.shownState(), KVO::AccordionOpen);
}

void TestAccordion::styleNamesForTheStyleSheet_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("Normal");
    QTest::newRow("1") << 1 << QStringLiteral("Plain");
    QTest::newRow("2") << 2 << QStringLiteral("Card");
    QTest::newRow("3") << 3 << QStringLiteral("List");
    QTest::newRow("unknown") << 7 << QStringLiteral("Normal");
}

void TestAccordion::styleNamesForTheStyleSheet()
{
    QFETCH(int, style);
    QFETCH(QString, name);
    const KVO::Accordion accordion(nullptr, style);
    QCOMPARE(accordion.property("style").toString(), name);
}

FENU_TEST_MAIN(TestAccordion)
#include "tst_accordion.moc"
