#include "fenutest.h"

#include "widgets/buttons/segmentedcontrol.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/combo/combobox.h"
#include "widgets/containers/groupbox.h"
#include "widgets/lines/hairline.h"
#include "widgets/overview/expandingoverviewbutton.h"
#include "widgets/scroll/scrollarea.h"
#include "widgets/scroll/scrollareawithbutton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

namespace {
KVO::ExpandingOverviewButton::Path path(const QString& dialog, const QStringList& parts)
{
    return {QVariant(dialog), parts};
}

QString clickedDialog(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(0).value<KVO::ExpandingOverviewButton::Path>().data.toString();
}
} // namespace

// The smaller controls of the kit: what they report and how they lay out.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void segmentedControlReportsTheCurrentTab();
    void segmentedControlNeverCutsATabInTheMiddle_data();
    void segmentedControlNeverCutsATabInTheMiddle();
    void overviewComboBoxActionItemIsNoChoice();
    void minimumLengthComboBoxIsSizedAsQtsPolicy_data();
    void minimumLengthComboBoxIsSizedAsQtsPolicy();
    void expandingOverviewButtonLeadsToItsPaths();
    void scrollButtonsShowWhereThereIsMore();
    void largerScrollAreaAsksForItsWidgetWithinTheScreen();
    void hairLineThicknessAndLegendPlace();
    void togglesSwitch();
};

void TestControls::segmentedControlReportsTheCurrentTab()
{
    KVO::SegmentedControl control;
    QSignalSpy changed(&control, &KVO::SegmentedControl::currentChanged);
    const QStringList tabs{QStringLiteral("Relevante Abweichungen"), QStringLiteral("Ungeprüfte Abweichungen"),
                           QStringLiteral("Geprüfte Abweichungen"), QStringLiteral("Alles")};
    for (int n = 0; n < tabs.size(); ++n)
        QCOMPARE(control.insertTab(n, tabs.at(n)), n);
    QCOMPARE(control.count(), 4);
    QCOMPARE(control.currentIndex(), 0);

    control.show();
    QList<QAbstractButton*> buttons = control.findChildren<QAbstractButton*>();
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    control.setCurrentIndex(2); // already current: no report
    control.setCurrentIndex(0);
    control.setCurrentIndex(9); // out of range: ignored
    QList<int> reported;
    for (const QList<QVariant>& signal : changed)
        reported << signal.at(0).toInt();
    QCOMPARE(reported, (QList<int>{0, 2, 0}));

    // A tab inserted before the current one keeps the same tab current.
    control.setCurrentIndex(1);
    control.insertTab(0, QStringLiteral("Neu"));
    QCOMPARE(control.currentIndex(), 2);
    QCOMPARE(control.tabText(2), tabs.at(1));
    QCOMPARE(buttons.at(0)->property("segment").toString(), QStringLiteral("middle"));
}

void TestControls::segmentedControlNeverCutsATabInTheMiddle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    QTest::newRow("room for all") << 2000 << false;
    QTest::newRow("squeezed") << 240 << true;
}

// A control asks for every tab's whole text; squeezed below that, a tab
// ends in "…" and tells its whole text in the tooltip.
void TestControls::segmentedControlNeverCutsATabInTheMiddle()
{
    QFETCH(int, width);
    QFETCH(bool, cut);
    QWidget parent;
    parent.setFixedWidth(width);
    auto* layout = new QHBoxLayout(&parent);
    auto* control = new KVO::SegmentedControl(&parent);
    layout->addWidget(control);
    for (const char* text : {"Relevante Abweichungen", "Ungeprüfte Abweichungen", "Alles"})
        control->addTab(QString::fromUtf8(text));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    int wholeWidth = 0;
    for (KVO::SegmentButton* button : control->findChildren<KVO::SegmentButton*>()) {
        wholeWidth += button->sizeHint().width();
        const QString shown = button->shownText();
        if (!cut) {
            QCOMPARE(shown, button->text());
            QVERIFY(button->toolTip().isEmpty());
        } else if (shown != button->text()) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(button->text().startsWith(shown.chopped(1)));
            QCOMPARE(button->toolTip(), button->text());
        }
        QVERIFY(button->fontMetrics().horizontalAdvance(shown) <= button->width());
    }
    QVERIFY(control->minimumSizeHint().width() >= wholeWidth);
    QCOMPARE(control->width() < wholeWidth, cut);
}

void TestControls::overviewComboBoxActionItemIsNoChoice()
{
    KVO::OverviewComboBox box;
    box.addItem(QPixmap(), QStringLiteral("<b>Kein ELSTER-Zertifikat ausgewählt</b>"), QString(), QString(), 0);
    box.addItem(QPixmap(), QStringLiteral("<b>ELSTER-Zertifikat</b>"), QStringLiteral("Max Muster"),
                QStringLiteral("gültig bis 2019"), 1);
    box.addActionItem(QStringLiteral("Zertifikat hinzufügen oder bearbeiten"), -1);
    QCOMPARE(box.itemText(1), QStringLiteral("ELSTER-Zertifikat – Max Muster"));
    QCOMPARE(box.itemTexts(1).at(2), QStringLiteral("gültig bis 2019"));
    QVERIFY(box.isActionItem(2));
    QVERIFY(!box.isActionItem(1));

    box.setCurrentIndex(1);
    box.show();
    box.setFocus();
    QSignalSpy action(&box, &KVO::OverviewComboBox::actionTriggered);
    QTest::keyClick(&box, Qt::Key_Down); // moves onto the action entry
    QCOMPARE(action.count(), 1);
    QCOMPARE(box.currentIndex(), 1); // the choice before it is back
    QCOMPARE(box.currentData().toInt(), 1);
}

void TestControls::minimumLengthComboBoxIsSizedAsQtsPolicy_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("pointSize");   // 0: the application's font
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("empty") << 12 << false << QString() << 0 << QString() << QString();
    QTest::newRow("long entry") << 12 << false << QStringLiteral("Eine sehr lange Wahl, viel länger als zwölf Zeichen")
                                << 0 << QString() << QString();
    QTest::newRow("editable") << 12 << true << QStringLiteral("4400 Erlöse") << 0 << QString() << QString();
    QTest::newRow("larger font") << 24 << false << QStringLiteral("monatlich") << 17 << QString() << QString();
    QTest::newRow("style sheet") << 12 << true << QStringLiteral("Kennzeichen") << 0
                                 << QStringLiteral("QComboBox { padding: 3px 18px 3px 6px; min-height: 22px; }")
                                 << QString();
    QTest::newRow("placeholder wider") << 4 << false << QString() << 0 << QString()
                                       << QStringLiteral("Bitte eine Spalte wählen");
}

// Sized as Qt sizes a box under the policy AdjustToMinimumContentsLength-
// WithIcon, and without the popup list the policy would make at once.
void TestControls::minimumLengthComboBoxIsSizedAsQtsPolicy()
{
    QFETCH(int, length);
    QFETCH(bool, editable);
    QFETCH(QString, entry);
    QFETCH(int, pointSize);
    QFETCH(QString, sheet);
    QFETCH(QString, placeholder);
    QWidget holder;
    holder.setStyleSheet(sheet);
    KVO::MinimumLengthComboBox box(length, &holder);
    QComboBox qts(&holder);
    qts.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    qts.setMinimumContentsLength(length);
    for (QComboBox* each : {static_cast<QComboBox*>(&box), &qts}) {
        if (pointSize > 0) {
            QFont font = each->font();
            font.setPointSize(pointSize);
            each->setFont(font);
        }
        each->setEditable(editable);
        each->setPlaceholderText(placeholder);
        if (!entry.isEmpty())
            each->addItem(entry);
    }
    holder.ensurePolished();
    box.ensurePolished();
    qts.ensurePolished();
    QCOMPARE(box.sizeHint(), qts.sizeHint());
    QCOMPARE(box.minimumSizeHint(), qts.minimumSizeHint());
    // (An editable box or one given a font of its own makes it in Qt 5.)
    if (!editable && pointSize == 0)
        QVERIFY(box.findChildren<QAbstractItemView*>().isEmpty());
    QVERIFY(box.view());
}

void TestControls::expandingOverviewButtonLeadsToItsPaths()
{
    KVO::ExpandingOverviewButton single;
    single.setTitle(QStringLiteral("Werbungskosten"));
    single.setPath(path(QStringLiteral("N[M]\\WK"), {QStringLiteral("Einkünfte"), QStringLiteral("Anlage N")}));
    QCOMPARE(single.description(), QStringLiteral("Einkünfte › Anlage N"));
    single.setTextHidden(true);
    QVERIFY(single.description().isEmpty());
    QSignalSpy singleClicked(&single, &KVO::ExpandingOverviewButton::clicked);
    single.click();
    QCOMPARE(clickedDialog(singleClicked, 0), QStringLiteral("N[M]\\WK"));

    KVO::ExpandingOverviewButton group;
    group.setTitle(QStringLiteral("Kinderbetreuung"));
    const QList<KVO::ExpandingOverviewBottomButton*> bottom = group.setPaths(
        {{QStringLiteral("Kind 1"), path(QStringLiteral("KIND[1]"), {QStringLiteral("Kinder"), QStringLiteral("Anna")})},
         {QStringLiteral("Kind 2"), path(QStringLiteral("KIND[2]"), {QStringLiteral("Kinder"), QStringLiteral("Ben")})}});
    QCOMPARE(bottom.size(), 2);
    QCOMPARE(bottom.at(1)->description(), QStringLiteral("Kinder › Ben"));
    group.show();
    QSignalSpy groupClicked(&group, &KVO::ExpandingOverviewButton::clicked);
    QVERIFY(!group.isExpanded());
    group.click(); // opens the list, leads nowhere yet
    QVERIFY(group.isExpanded());
    QCOMPARE(groupClicked.count(), 0);
    bottom.at(1)->click();
    QCOMPARE(groupClicked.count(), 1);
    QCOMPARE(clickedDialog(groupClicked, 0), QStringLiteral("KIND[2]"));
    group.click();
    QVERIFY(!group.isExpanded());
}

void TestControls::scrollButtonsShowWhereThereIsMore()
{
    KVO::ScrollAreaWithButton area;
    auto* column = new QWidget;
    column->setMinimumHeight(1000);
    area.setWidget(column);
    area.setButtonMargins(0, 0);
    area.resize(300, 200);
    area.show();
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(area.upButton()->isHidden());
    QVERIFY(!area.downButton()->isHidden());
    QCOMPARE(area.downButton()->geometry().bottom(), area.viewport()->geometry().bottom());

    area.downButton()->click();
    QVERIFY(bar->value() > 0);
    QVERIFY(!area.upButton()->isHidden());
    bar->setValue(bar->maximum());
    QVERIFY(area.downButton()->isHidden());
    area.upButton()->click();
    QVERIFY(bar->value() < bar->maximum());
}

void TestControls::largerScrollAreaAsksForItsWidgetWithinTheScreen()
{
    const int reserved = 120;
    KVO::LargerScrollArea area(nullptr, 0, reserved);
    auto* content = new QWidget;
    content->setMinimumSize(300, 200);
    area.setWidget(content);
    QCOMPARE(area.sizeHint(), QSize(300, 200));

    auto* huge = new QWidget;
    huge->setMinimumSize(9000, 9000);
    area.setWidget(huge);
    const QSize screen = area.screen()->availableSize();
    QCOMPARE(area.sizeHint(), QSize(screen.width(), screen.height() - reserved));
}

void TestControls::hairLineThicknessAndLegendPlace()
{
    KVO::HairLine horizontal(Qt::Horizontal, QColor(Qt::gray), 2);
    QCOMPARE(horizontal.minimumHeight(), 2);
    QCOMPARE(horizontal.maximumHeight(), 2);
    KVO::HairLine vertical(Qt::Vertical);
    vertical.setFixedHeight(120);
    QCOMPARE(vertical.maximumWidth(), 1);
    QVERIFY(vertical.color().isValid());

    KVO::GroupBox box(QStringLiteral("Einkünfte"));
    auto* legend = new QLabel(QStringLiteral("Legende"));
    box.setLedgend(legend);
    box.resize(400, 200);
    box.show();
    QCOMPARE(legend->parentWidget(), &box);
    QCOMPARE(legend->geometry().right(), box.width() - 11);
}

void TestControls::togglesSwitch()
{
    KVO::RadioToggle toggle;
    toggle.show();
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(toggle.isChecked());
    QTest::keyClick(&toggle, Qt::Key_Space);
    QVERIFY(!toggle.isChecked());
    QCOMPARE(clicked.count(), 2);
    QVERIFY(toggle.sizeHint().width() > KVO::ToggleSwitch().sizeHint().width());

    KVO::PixmapToggle pictures;
    QPixmap on(24, 16);
    QPixmap off(24, 16);
    pictures.setPixmaps(on, off);
    QCOMPARE(pictures.sizeHint(), QSize(24, 16));
}

FENU_TEST_MAIN(TestControls)
#include "tst_controls.moc"
