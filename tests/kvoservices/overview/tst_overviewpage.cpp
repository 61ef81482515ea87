/*
 * Feeds page XML to an overview page and inspects the widgets and grid layout that come out of it.
 * One shared XML text holds a case for each rule under test: macros in texts, spacing and margins,
 * a line, a space, and two elements that must produce no widget. The first test loads it once and
 * looks the widgets up by the name attribute, which becomes their object name. The second loads it
 * and then loads something that is not a page, so that the refusal has old content to clear away.
 */
#include "fenutest.h"

#include "kvoservices/overview/kvooverviewpage.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"

#include <QGridLayout>

using KvoServices::KvoOverviewPage;

namespace {

// The delimiter "page" is needed because the text itself contains a closing bracket followed by a
// quote, in the separator's size, which would end a plain raw string early. The XML declaration
// follows the opening bracket directly, since XML allows nothing before it.
const QString kPage = QStringLiteral(R"page(<?xml version="1.0" encoding="utf-8"?>
<page spacer="false">
   <title><![CDATA[Zuduzuruzar]]></title>
   <layout>
      <spacing type="horizontal" size="20"/>
      <spacing type="vertical" size="5"/>
      <margin type="top" size="10"/>
      <margin type="left" size="3"/>
      <margin type="bottom" size="7"/>
      <margin type="right" size="0"/>
      <colstretch column="0" stretch="1"/>
   </layout>
   <elements>
      <label name="label_erg_text" row="0" column="0" columnspan="2">
          <text><![CDATA[$SEMIBOLD_ON()Erstattung$SEMIBOLD_OFF()]]></text>
      </label>
      <label name="label_erg_aktuell" align="right" row="0" column="2">
          <text><![CDATA[<span style="whitespace-nowrap">312,50 €</span>]]></text>
      </label>
      <label name="label_tendenz0_text" align="right" row="0" column="3">
          <text><![CDATA[$IMAGE(ICON_HOCH2%5Bn_s16%5D,16,16)]]></text>
      </label>
      <label name="label_literal" row="3" column="0">
          <text><![CDATA[&lt;b&gt;&#36;TR(Planspielmodus)]]></text>
      </label>
      <hairline name="hairline1" row="1" orientation="horizontal" weight="2" color="#123456" column="0" columnspan="3"/>
      <separator name="sep_hairline2" row="2" type="space" orientation="horizontal" size="$TR(OverviewPage_Seperator_Height)" column="0" columnspan="3"/>
      <label name="ohne_zeile" column="0"><text>weg</text></label>
      <knopf name="unbekannt" row="4" column="0"/>
   </elements>
</page>
)page");

} // namespace

// The overview page: page XML as a grid of labels, hairlines and spaces.
class OverviewPageTest : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheGrid()
    {
        KvoOverviewPage page;
        QVERIFY(page.setPageXml(kPage));
        QCOMPARE(page.title(), QStringLiteral("Zuduzuruzar"));
        auto* result = page.findChild<KVO::Label*>(QStringLiteral("label_erg_text"));
        auto* amount = page.findChild<KVO::Label*>(QStringLiteral("label_erg_aktuell"));
        QVERIFY(result && amount);
        QCOMPARE(result->text(), QStringLiteral("<span style=\"font-weight:600\">Erstattung</span>"));
        QVERIFY(result->wordWrap());
        QVERIFY(!amount->wordWrap());
        // The source has style="whitespace-nowrap", which is not a CSS declaration, and the page
        // has to turn it into the white-space:nowrap that rich text understands.
        QCOMPARE(amount->text(), QStringLiteral("<span style=\"white-space:nowrap\">312,50 €</span>"));
        QVERIFY(amount->alignment() & Qt::AlignRight);
        // The icon name carries the percent-encoded suffix "[n_s16]". The suffix is dropped, so
        // ICON_HOCH2%5Bn_s16%5D leads to the resource ICON_HOCH2.svg.
        QVERIFY(page.findChild<KVO::Label*>(QStringLiteral("label_tendenz0_text"))->text().contains(QStringLiteral(":/icons/ICON_HOCH2.svg\"")));
        // Entities are no macros: a literal stays as written.
        QCOMPARE(page.findChild<KVO::Label*>(QStringLiteral("label_literal"))->text(), QStringLiteral("&lt;b&gt;&#36;TR(Planspielmodus)"));

        auto* line = page.findChild<KVO::HairLine*>(QStringLiteral("hairline1"));
        QVERIFY(line);
        QCOMPARE(line->color(), QColor(QStringLiteral("#123456")));
        QCOMPARE(line->weight(), 2);
        // The size in the XML is a $TR macro, not a number, so 10 appears only if macros are
        // resolved in attributes as well as in texts.
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("sep_hairline2"))->height(), 10);

        auto* grid = page.findChild<QGridLayout*>();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // An item missing from the grid has index -1, and getItemPosition then leaves the
        // variables as they were. The expected spans differ from the values held before each call,
        // so a missing item fails the comparison.
        grid->getItemPosition(grid->indexOf(result), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({row, column, columnSpan}), QList<int>({0, 0, 2}));
        grid->getItemPosition(grid->indexOf(line), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({row, column, columnSpan}), QList<int>({1, 0, 3}));
        QCOMPARE(grid->verticalSpacing(), 5);
        QCOMPARE(grid->horizontalSpacing(), 20);
        // QMargins takes left, top, right, bottom, while the XML lists top, left, bottom, right.
        QCOMPARE(grid->contentsMargins(), QMargins(3, 10, 0, 7));
        QCOMPARE(grid->columnStretch(0), 1);
        // Elements without a place, and unknown ones, are left out.
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("ohne_zeile")));
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("unbekannt")));
    }

    void notPageXml_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("not well-formed") << QStringLiteral("<page><elements></page>");
        // Well-formed XML, refused because its root element is not a page.
        QTest::newRow("another document") << QStringLiteral("<tachodata/>");
    }
    void notPageXml()
    {
        QFETCH(QString, xml);
        KvoOverviewPage page;
        QVERIFY(page.setPageXml(kPage));
        // The old labels and title must be gone as soon as the call returns, as no event loop runs
        // before the checks below.
        QVERIFY(!page.setPageXml(xml));
        QVERIFY(page.findChildren<KVO::Label*>().isEmpty());
        QVERIFY(page.title().isEmpty());
    }
};

FENU_TEST_MAIN(OverviewPageTest)
#include "tst_overviewpage.moc"
