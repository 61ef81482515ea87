/*
 * Tests the tax slider from its arithmetic up to the side panel of a main window. The scale turns
 * positions from 0 to 300 into amounts and back, and a layout function places the coloured bands;
 * both are tested with plain numbers. The control is tested with handmade categories. The panel
 * gets an entered case and a page path, from which it picks the categories and fills one widget
 * for each. A moved slider passes its amount to the data object, which recomputes, and the table
 * shows the outcome. The panel tests therefore enter the case before they set the path.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "taxcases.h"
#include "formwindow.h"

#include "gui/factory/vncentralwidget.h"
#include "gui/style/vnstyle.h"
#include "gui/tools/vntoolframe.h"
#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorydata.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorysliderwidget.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxslider.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderscale.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderwidget.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxtable.h"
#include "widgets/label/kvolabel.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace vnTaxSliderScale;

Q_DECLARE_METATYPE(vnTaxSliderScale::Band)

namespace {

// The slider of a category with these flags and range.
KVO::SteuerSchieberKategorie category(unsigned long flags, double range, double base = 0)
{
    // The base and the new value are equal and the delta is left alone, so the category starts
    // without a pending change. A test that wants one sets the delta before init.
    KVO::SteuerSchieberKategorie made;
    made.flags = vnStatusFlags(flags);
    made.range = range;
    made.baseValue = made.newValue = base;
    return made;
}

QStringList shownCaptions(const vnTaxSliderWidget& panel)
{
    QStringList captions;
    // The panel may hold more widgets than the page needs, so the unused ones are left out.
    // isHidden asks about the widget itself; isVisible would also be false whenever a parent is
    // not shown.
    for (vnTaxCategorySliderWidget* widget : panel.categoryWidgets()) {
        if (!widget->isHidden())
            captions.append(widget->captionLabel()->text());
    }
    return captions;
}

} // namespace

// The slider's scale, its control and the side panel.
class TaxSliderWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void valueTables_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("range");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<double>>("values");
        // With flag 4 alone the range, here 123, has no influence. The scale runs from 100,000 to
        // -100,000 with 0 in the middle at 150. It falls by 1,800 a position down to 10,000 at 50,
        // by 180 down to 1,000 at 100 and by 20 around zero, so small changes can be set finely.
        QTest::newRow("fixed scale") << 4 << 123.0 << QList<int>{0, 49, 50, 99, 149, 150, 151, 300}
                                     << QList<double>{100000, 11800, 10000, 1180, 20, 0, -20, -100000};
        // Each third of the scale covers a power of ten: 10,000 to 1,000 in steps of 90, then to
        // 100 in steps of 9, then to 0 in steps of 1. A negative range gives the same scale with
        // the sign turned.
        QTest::newRow("growing scale") << 0 << 10000.0 << QList<int>{0, 100, 200, 299, 300}
                                       << QList<double>{10000, 1000, 100, 1, 0};
        QTest::newRow("growing, negative range") << 2 << -10000.0 << QList<int>{0, 100, 300}
                                                 << QList<double>{-10000, -1000, 0};
        // Flag 4 together with 1 or 2 turns the scale round: no change at position 0, and the
        // whole range taken away at 300. The fine steps are then at the start.
        QTest::newRow("shrinking scale") << 5 << 10000.0 << QList<int>{0, 1, 100, 200, 300}
                                         << QList<double>{0, -1, -100, -1000, -10000};
        QTest::newRow("shrinking with limit") << 6 << 10000.0 << QList<int>{0, 300} << QList<double>{0, -10000};
    }
    void valueTables()
    {
        QFETCH(int, flags);
        QFETCH(double, range);
        QFETCH(QList<int>, positions);
        QFETCH(QList<double>, values);
        const Table table = valueTable(flags, range);
        QList<double> shown;
        for (int position : positions)
            shown.append(table[position]);
        QCOMPARE(shown, values);
        // Every scale runs one way.
        for (int p = 1; p <= lastPosition; ++p)
            QVERIFY(range < 0 ? table[p] >= table[p - 1] : table[p] <= table[p - 1]);
    }

    void positionForValue_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("position");
        // Amounts beyond either end give the end position, 0 or 300, and no error.
        QTest::newRow("above position 0") << 0 << 10000.0 << 10001.0 << 0;
        QTest::newRow("exact") << 0 << 10000.0 << 1000.0 << 100;
        // The neighbours are 1,000 at 100 and 991 at 101. An amount between two positions goes to
        // the one further from zero, so 995 belongs to 100.
        QTest::newRow("between: the next above") << 0 << 10000.0 << 995.0 << 100;
        QTest::newRow("zero") << 0 << 10000.0 << 0.0 << 300;
        // The same rule below zero: -19 lies between 0 at 150 and -20 at 151, and 151 is the one
        // further from zero.
        QTest::newRow("negative on a fixed scale") << 4 << 0.0 << -19.0 << 151;
        QTest::newRow("below position 300") << 4 << 0.0 << -100001.0 << 300;
        // 1,650,000 at 50, 1,623,000 at 51: 20,000 below the value at 50
        // is further off than 1,800 and still belongs to 50.
        QTest::newRow("wide range") << 0 << 3000000.0 << 1630000.0 << 50;
    }
    void positionForValue()
    {
        QFETCH(int, flags);
        QFETCH(double, range);
        QFETCH(double, amount);
        // The namespace has to be written out, because inside the class the plain name means this
        // test function and hides the one brought in by the using directive.
        QTEST(vnTaxSliderScale::positionForValue(valueTable(flags, range), amount), "position");
    }

    // X(p) = 335 - p on a slider 370 wide with the range -35 to 335.
    void bands_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<double>>("amounts");  // base, threshold, limit, range
        // A band that is not drawn adds a single -1 and a drawn one adds two numbers, so the lists
        // differ in length: 0, w, -1, -1 is band 0 over the whole width and neither of the others.
        QTest::addColumn<QList<int>>("bands");       // start and end of bands 0, 1, 2 (-1: not drawn)
        QTest::addColumn<bool>("middle");
        QTest::addColumn<bool>("right");
        const int w = 370;
        QTest::newRow("0") << 0 << QList<double>{0, 0, 0, 10000} << QList<int>{0, w, -1, -1} << false << false;
        QTest::newRow("4: labels") << 4 << QList<double>{500, 0, 0, 500} << QList<int>{0, w, -1, -1} << true << true;
        QTest::newRow("1: above the threshold") << 1 << QList<double>{1320, 1000, 0, 10000} << QList<int>{0, w, -1, -1}
                                                << false << false;
        QTest::newRow("1: at the threshold") << 1 << QList<double>{500, 500, 0, 10000} << QList<int>{-1, -1, -1}
                                             << false << false;
        // The threshold of 1,000 lies at position 100, which is X = 335 - 100 = 235. From there to
        // the right edge a change has an effect, and band 1 takes the rest up to 234.
        QTest::newRow("1: below") << 1 << QList<double>{0, 1000, 0, 10000} << QList<int>{235, w, 0, 234, -1}
                                  << false << false;
        // The limit of 2,550 lies between position 82 with 2,620 and 83 with 2,530. The lookup
        // gives 82, hence X = 253, which is still the last column of band 0.
        QTest::newRow("2: limit within reach") << 2 << QList<double>{0, 0, 2550, 10000} << QList<int>{0, 253, -1, 254, w}
                                               << false << false;
        QTest::newRow("2: limit out of reach") << 2 << QList<double>{0, 0, 20000, 10000} << QList<int>{0, w, -1, -1}
                                               << false << false;
        QTest::newRow("2: over the limit") << 2 << QList<double>{3000, 0, 2550, 10000} << QList<int>{-1, -1, 0, w}
                                           << false << false;
        // The threshold of 1,000 gives X = 235 as above. The limit of 5,000 falls to position 55
        // with 5,050, hence X = 280. With both flags set each mark opens the next band; with flag
        // 2 alone the limit closed the band before it.
        QTest::newRow("3: all three") << 3 << QList<double>{0, 1000, 5000, 10000} << QList<int>{0, 234, 235, 279, 280, w}
                                      << false << false;
        // The base has already passed the threshold, so band 0 is gone. What is left up to the
        // limit is 5,000 - 2,000 = 3,000, which falls to position 77 with 3,070 and so to X = 258.
        QTest::newRow("3: above the threshold") << 3 << QList<double>{2000, 1000, 5000, 10000}
                                                << QList<int>{-1, 0, 257, 258, w} << false << false;
        // The distance from the base to the limit is -6,000. On the reversed scale for 8,000 that
        // leads to position 273 with -6,056, and X = 62 is where band 2 starts.
        QTest::newRow("5: reduction below a limit") << 5 << QList<double>{8000, 0, 2000, 8000}
                                                    << QList<int>{0, 61, -1, 62, w} << false << false;
        // Here the distance is -3,000, which gives position 256 with -3,020 and X = 79. The drawn
        // bands are 0 and 1, while the row above uses 0 and 2: flag 2 in place of flag 1 changes
        // the side on which a change counts.
        QTest::newRow("6: reduction past a limit") << 6 << QList<double>{5000, 0, 2000, 5000}
                                                   << QList<int>{79, w, 0, 78, -1} << false << true;
        QTest::newRow("16: no effect") << 16 << QList<double>{0, 0, 0, 10000} << QList<int>{-1, -1, 0, w} << false << false;
        QTest::newRow("20: no effect") << 20 << QList<double>{0, 0, 0, 10000} << QList<int>{-1, -1, 0, w} << false << false;
        QTest::newRow("8: nothing") << 8 << QList<double>{0, 0, 0, 10000} << QList<int>{-1, -1, -1} << false << false;
    }
    void bands()
    {
        QFETCH(int, flags);
        QFETCH(QList<double>, amounts);
        QFETCH(QList<int>, bands);
        Geometry geometry;
        geometry.width = 370;
        // The 370 pixels hold 300 for the positions and 35 at either side, so one pixel is one
        // position, and the expected columns can be worked out by hand.
        geometry.minimum = -35;
        geometry.maximum = 335;
        const BandLayout layout = bandLayout(flags, amounts[0], amounts[1], amounts[2], amounts[3],
                                             valueTable(flags, amounts[3]), geometry);
        QList<int> shown;
        for (const Band& band : layout.bands) {
            shown.append(band.start);
            if (band.isDrawn())
                shown.append(band.end);
        }
        QCOMPARE(shown, bands);
        QTEST(layout.middleLabel, "middle");
        QTEST(layout.rightLabel, "right");
    }

    // The Qt range reaches beyond 0 to 300 by the margins; the amount of a
    // position there is that of the end; a slider no wider than its margins
    // has no side range.
    void rangeFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // The 35 pixels at each side are converted into positions: 300 * 35 / (370 - 70) = 35. At
        // a width of 670 the result is 17.5 and is cut to 17. At 70 nothing is left to divide by,
        // so the range stays 0 to 300.
        QTest::newRow("370") << 370 << -35 << 335;
        QTest::newRow("670") << 670 << -17 << 317;
        QTest::newRow("70") << 70 << 0 << 300;
        QTest::newRow("40") << 40 << 0 << 300;
    }
    void rangeFollowsTheWidth()
    {
        QFETCH(int, width);
        vnTaxSlider slider(Qt::Horizontal, nullptr, QStringLiteral("TaxCategorySlider"));
        KVO::SteuerSchieberKategorie made = category(0, 10000);
        slider.init(&made);
        slider.resize(width, slider.height());
        QTEST(slider.minimum(), "minimum");
        QTEST(slider.maximum(), "maximum");
        // The ends of the Qt range lie in the margins, at -35 for the first row. An amount must
        // still come out, namely that of position 0 or 300.
        QCOMPARE(slider.scaledValue(slider.minimum()), 10000.0);
        QCOMPARE(slider.scaledValue(slider.maximum()), 0.0);
        // It paints without a scale where it has no room for one.
        QVERIFY(!slider.grab().isNull());
    }

    // init takes a category over: its scale, the position of its change,
    // the pictures; moving reports the amount.
    void initAndMove()
    {
        vnTaxSlider slider(Qt::Horizontal, nullptr, QStringLiteral("TaxCategorySlider"));
        QCOMPARE(slider.objectName(), QStringLiteral("TaxCategorySlider"));
        QVERIFY(slider.invertedAppearance() && slider.invertedControls());
        KVO::SteuerSchieberKategorie made = category(1, 10000, 1320);
        // The delta is set before init, which has to place the slider on it: 1,000 is at position
        // 100 on a scale for 10,000.
        made.delta = 1000;
        made.caption = QStringLiteral("Werbungskosten");
        // Listens before init is called, to prove that taking a category over is not reported as a
        // move. A report there would be taken for a change made by the user.
        QSignalSpy moved(&slider, &vnTaxSlider::scaledValueChanged);
        slider.init(&made);
        QCOMPARE(slider.value(), 100);
        QVERIFY(moved.isEmpty());
        QCOMPARE(slider.caption(), made.caption);
        QCOMPARE(vn_getTagValue(&slider, QStringLiteral("DRAW")).toString(), QStringLiteral("SteuerSchieber_Horizontal"));
        QCOMPARE(slider.height(), 70);
        slider.setValue(200);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().first().toDouble(), 100.0);
        // A null category must be accepted and leaves the slider at its last position.
        slider.init(nullptr);
        QCOMPARE(slider.value(), 200);
    }

    // The wheel stops at the ends of the positions, not in the margins.
    void wheelStopsAtTheEnds()
    {
        vnTaxSlider slider(Qt::Horizontal, nullptr, QStringLiteral("TaxCategorySlider"));
        // At this width the Qt range is -35 to 335. The wheel therefore has room to run into the
        // margins, and the check below has something to catch.
        slider.resize(370, slider.height());
        KVO::SteuerSchieberKategorie made = category(0, 10000);
        slider.init(&made);
        // Starts one position from either end and turns the wheel both ways, five notches of 120
        // each. Some of the runs have to hit an end, the others must simply stay within the scale.
        for (int start : {1, 299}) {
            for (int delta : {120, -120}) {
                slider.setValue(start);
                for (int i = 0; i < 5; ++i) {
                    QWheelEvent wheel(QPointF(10, 10), slider.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(&slider, &wheel);
                }
                QVERIFY2(slider.value() >= 0 && slider.value() <= 300, qPrintable(QString::number(slider.value())));
            }
        }
    }

    // Our pictures have the sizes the slider draws with.
    void pictures()
    {
        vnPixmapConversion premultiplied;
        premultiplied.flags = vnPixmapConversion::Premultiplied;
        const QPixmap groove = vn_getLoadedPixmap(QStringLiteral("SteuerSchieber_Horizontal"), &premultiplied);
        // Dividing by the device pixel ratio gives the size in logical pixels, so the check also
        // holds on a display with a higher resolution.
        QCOMPARE(groove.size() / groove.devicePixelRatio(), QSize(297, 69));
        QCOMPARE(groove.toImage().format(), QImage::Format_ARGB32_Premultiplied);
        const QPixmap grip = vn_getLoadedPixmap(QStringLiteral("schiebergrip"));
        QCOMPARE(int(grip.width() / grip.devicePixelRatio()) % 4, 0);
        for (const char* icon : {"ICON_TRICK_GRUEN", "ICON_TRICK_GELB", "ICON_TRICK_ROT", "ICON_DEFAULT"})
            QCOMPARE(vn_getLoadedPixmap(QString::fromLatin1(icon)).size(), QSize(16, 16));
    }

    void savingsRow_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("color");
        // A negative change means a smaller refund. The caption then says so and the amount is
        // shown without its sign.
        QTest::newRow("more tax") << -120.0 << "Zusätzliche Steuer" << "120 €" << "#940000";
        QTest::newRow("saving") << 1345.79 << "Steuerersparnis" << "1.346 €" << "#417800";
        // No change at all counts as a saving of 0, with the caption and colour of a saving.
        QTest::newRow("nothing") << 0.0 << "Steuerersparnis" << "0 €" << "#417800";
    }
    void savingsRow()
    {
        QFETCH(double, change);
        const vnTaxTable::ResultRow row = vnTaxTable::resultRow(change);
        QTEST(row.caption, "caption");
        QTEST(row.amount, "amount");
        QTEST(row.color.name(), "color");
    }

    // The table grows by the lines its captions need.
    void tableHeight()
    {
        vnTaxTable table;
        KVO::SteuerSchieberKategorie made = category(0, 10000, 1234567);
        table.setCategory(&made, &made);
        // The height at 1,000 serves as the one without wrapped captions. That it is the same at
        // 2,000 confirms it, and 120 is narrow enough to force more lines.
        const int wide = table.heightForWidth(1000);
        QVERIFY(table.heightForWidth(120) > wide);
        QCOMPARE(table.heightForWidth(2000), wide);
    }

    // The topic table: the categories a page is about.
    void topics_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("variables");
        const QString expenses = QStringLiteral("NichtselbstaendigeArbeit[0].SummeWerbungskosten");
        // Two different codes, WK and WK_AN, lead to the same category. The letter in the brackets
        // picks the person: F leads to the index [1] in the variable.
        QTest::newRow("expenses") << "TRICKS[M]\\N\\WK" << QStringList{expenses};
        QTest::newRow("expenses, other code") << "TRICKS[M]\\N\\WK_AN" << QStringList{expenses};
        QTest::newRow("spouse's wage") << "TRICKS[F]\\N\\EA" << QStringList{"NichtselbstaendigeArbeit[1].Bruttoarbeitslohn"};
        QTest::newRow("spouse's sales") << "TRICKS[F]\\SO\\SPE"
                                        << QStringList{"SonstigeEinkuenfte[1].Veraeusserungsgeschaefte.ZuBesteuern"};
        QTest::newRow("household") << "TRICKS[M]\\HND"
                                   << QStringList{"Par35a.AufwendungenMiniJobsSumme", "Par35a.AufwendungenPflegeUndDienstleisterSumme",
                                                  "Par35a.AufwendungenHandwerkerSumme"};
        QTest::newRow("donations") << "TRICKS[M]\\SA\\SPENDEN"
                                   << QStringList{"Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt", "Sonderausgaben.Aktuell.Spenden.Partei"};
        QTest::newRow("pensions") << "TRICKS[M]\\RE" << QStringList();
        QTest::newRow("capital") << "TRICKS[M]\\KV" << QStringList();
        QTest::newRow("special expenses") << "TRICKS[M]\\SA\\SONDER" << QStringList();
        // The code counts at its own place in the path only: HND directly below TRICKS is known,
        // but one part further down, or with an index of its own, it yields nothing.
        QTest::newRow("code at the other part") << "TRICKS[M]\\X\\HND" << QStringList();
        QTest::newRow("code with an index") << "TRICKS[M]\\HND[1]" << QStringList();
        QTest::newRow("too short") << "TRICKS[M]\\N" << QStringList();
        QTest::newRow("the overview") << "TRICKS[M]" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }
    void topics()
    {
        QFETCH(QString, path);
        QTEST(vnTaxSliderWidget::categoriesForPath(vnPath(path)), "variables");
    }

    // The panel shows a slider per category of the page, else the tips.
    void panel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("captions");
        // The tips are given in parts, since the text holds more than is checked here. A row
        // expects either captions or tips, as the panel shows the one area or the other.
        QTest::addColumn<QStringList>("tips");  // parts of the tips text; none: the text area is hidden
        const QString noSlider = QStringLiteral("Zu diesem Thema steht kein Steuerschieber zur Verfügung");
        QTest::newRow("empty path") << "" << QStringList() << QStringList{"Steuerschieber", noSlider, "So funktioniert"};
        QTest::newRow("the overview") << "TRICKS[M]" << QStringList()
                                      << QStringList{"Steuererklärung optimieren", "Nutzen Sie den Steuerschieber"};
        QTest::newRow("next year") << "TIPPS[M]" << QStringList() << QStringList{"Tipps für 2018", "Nutzen Sie den Steuerschieber"};
        QTest::newRow("the overview of both") << "TRICKS[B]" << QStringList()
                                              << QStringList{"Steuererklärung optimieren", "Nutzen Sie den Steuerschieber"};
        QTest::newRow("next year, the spouse") << "TIPPS[F]" << QStringList()
                                               << QStringList{"Tipps für 2018", "Nutzen Sie den Steuerschieber"};
        QTest::newRow("pensions") << "TRICKS[M]\\RE" << QStringList() << QStringList{"Steuererklärung optimieren", noSlider};
        QTest::newRow("household") << "TRICKS[M]\\HND"
                                   << QStringList{"Minijobs", "Haushaltsnahe Dienstleistungen", "Handwerksleistungen"}
                                   << QStringList();
        QTest::newRow("donations") << "TRICKS[M]\\SA\\SPENDEN"
                                   << QStringList{"Spenden für steuerbegünstigte Zwecke", "Parteispenden"} << QStringList();
    }
    void panel()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, tips);
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::single(5));
        vnTaxSliderWidget panel;
        panel.resize(320, 700);
        panel.show();
        // Opens the household page with its three sliders first. The path under test then has to
        // clear away what is there, so sliders left over from an earlier page are noticed.
        panel.setPath(vnPath(QStringLiteral("TRICKS[M]\\HND")));
        panel.setPath(vnPath(path));
        QCOMPARE(shownCaptions(panel), captions);
        // isVisibleTo asks whether the area would be seen if the panel were, which makes the
        // answer independent of the panel's own state on the screen.
        QCOMPARE(panel.sliderArea()->isVisibleTo(&panel), !captions.isEmpty());
        QCOMPARE(panel.textArea()->isVisibleTo(&panel), captions.isEmpty());
        // Hidden widgets must also have let go of their category; counting the captions alone
        // would not show that.
        int withCategory = 0;
        for (vnTaxCategorySliderWidget* widget : panel.categoryWidgets())
            withCategory += widget->hasCategory();
        QCOMPARE(withCategory, captions.size());
        const QString text = panel.tipsLabel()->text();
        for (const QString& part : tips)
            QVERIFY2(text.contains(part), qPrintable(part));
        // The placeholder for the font weight has to be replaced before the text reaches the
        // label, or the reader would see its name.
        QVERIFY(!text.contains(QStringLiteral("$SEMIBOLD")));
        QVERIFY(text.contains(QStringLiteral(":/icons/ICON_TRICK_GRUEN.svg")));
    }

    // In a panel too short for its sliders the scroll bar takes width, the
    // captions may take more lines: every table still gets its height.
    void shortPanelCutsNothingOff()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::single(5));
        QWidget frame;
        vnTaxSliderWidget panel(&frame);
        frame.show();
        panel.resize(600, 900);
        panel.setPath(vnPath(QStringLiteral("TRICKS[M]\\HND")));
        // Delivers the pending layout requests, so that the sizes read below belong to the new
        // page.
        QCoreApplication::sendPostedEvents();
        // A width at which the craftsmen's table needs a line more once the
        // scroll bar takes its share (panel margins 2, inner margins 20).
        const vnTaxTable* craftsmen = panel.categoryWidgets().last()->table();
        const int extent = vn_pixelMetric(9);
        int width = 600;
        // Narrows the width one pixel at a time until the loss of the scroll bar's share changes
        // the height of the table. There the layout is most easily wrong by a line. The search
        // ends at 100 at the latest.
        while (width > 100 && craftsmen->heightForWidth(width) == craftsmen->heightForWidth(width - extent))
            --width;
        panel.resize(width + 22, 300);
        QCoreApplication::sendPostedEvents();
        const QWidget* inner = panel.sliderArea()->widget();
        // Makes sure that the content is taller than the panel, so that there is something to
        // scroll and the checks below have a meaning.
        QVERIFY(inner->height() > panel.height());
        for (vnTaxCategorySliderWidget* widget : panel.categoryWidgets()) {
            const vnTaxTable* table = widget->table();
            QVERIFY(table->height() >= table->heightForWidth(table->width()));
            // A widget that ends below the inner area could not be scrolled into view, even if its
            // own height were right.
            QVERIFY(widget->geometry().bottom() < inner->height());
        }
    }

    // A drag reaches the table at once through the data object.
    void dragUpdatesTheTable()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::single(5));
        vnTaxSliderWidget panel;
        panel.resize(320, 700);
        panel.setPath(vnPath(QStringLiteral("TRICKS[M]\\N\\WK")));
        vnTaxCategorySliderWidget* widget = panel.categoryWidgets().first();
        vnTaxSlider* slider = widget->slider();
        QVERIFY(!slider->isHidden());
        // The slider works in positions, so the amount of 1,000 is converted first. setValue then
        // runs the same path as a drag, and no events are processed in between: the figures must
        // be there when it returns.
        slider->setValue(slider->positionForValue(1000));
        const KVO::SteuerSchieberKategorie* result =
            widget->data()->map()->find(QStringLiteral("ZahlungErstattungAbschlusszahlung"));
        // Expenses raised from 1,320 to 2,320 in this case bring 345.79 more back; the computation
        // behind the slider gives the same figure as it does without a widget.
        QCOMPARE(QString::number(result->delta, 'f', 2), QStringLiteral("345.79"));
        QCOMPARE(widget->data()->currentCategory()->newValue, 2320.0);
    }

    // The whole painted grip starts a drag: pressed on the amount plate
    // away from the centre, moved left, the value follows by the distance.
    void dragFromTheWholeGrip()
    {
        vnTaxSlider slider(Qt::Horizontal, nullptr, QStringLiteral("TaxCategorySlider"));
        slider.resize(370, slider.height());
        KVO::SteuerSchieberKategorie made = category(0, 10000);
        slider.init(&made);
        slider.setValue(150);
        // The grip moves with the value, so its rectangle is asked for after setValue.
        const QRect grip = slider.gripRect();
        // Needed for the next line: with more than 30 pixels, a point 3 from the right edge is
        // well away from the centre.
        QVERIFY(grip.width() > 30);
        const QPoint press(grip.right() - 3, grip.top() + 8);
        QTest::mousePress(&slider, Qt::LeftButton, {}, press);
        QVERIFY(slider.isSliderDown());
        // A move carries no button of its own but names the left one as held. The slider would not
        // take it for a drag otherwise.
        QMouseEvent move(QEvent::MouseMove, press - QPoint(60, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, press - QPoint(60, 0));
        QVERIFY(!slider.isSliderDown());
        // Inverted: to the left is a higher position.
        QVERIFY2(slider.value() > 150 + 30, qPrintable(QString::number(slider.value())));
        // Dragged far beyond the end, it stops on the last position.
        QTest::mousePress(&slider, Qt::LeftButton, {}, slider.gripRect().center());
        QMouseEvent far(QEvent::MouseMove, QPoint(-500, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &far);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-500, 20));
        // The pointer is far outside, and the Qt range goes on to 335, yet the drag must end at
        // 300, where the scale ends.
        QCOMPARE(slider.value(), int(lastPosition));
    }

    // After a switch to another case the sliders show that case's figures.
    void followsTheOpenCase()
    {
        CaseFixture first;
        TaxCases::enter(first, TaxCases::single(5));
        QWidget frame;
        vnTaxSliderWidget panel(&frame);
        panel.resize(320, 700);
        frame.show();
        panel.setPath(vnPath(QStringLiteral("TRICKS[M]\\N\\WK")));
        vnTaxCategorySliderWidget* widget = panel.categoryWidgets().first();
        const double before = widget->data()->currentCategory()->baseValue;
        // Nothing has changed since the path was set, so there is no other case to follow and the
        // answer is false.
        QVERIFY(!panel.followCase());

        // Another case in the slot, with other income-related expenses.
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        CaseFixture second;
        TaxCases::Values values = TaxCases::single(5);
        // Adds working days to the same case, which changes the expenses. Without a difference in
        // the figures the wait below could not tell the two cases apart.
        values.append({QStringLiteral("N_[M]\\N0002_\\n2_Arbeitstage"), DatenTyp(100)});
        TaxCases::enter(second, values);
        // The switch is noticed when the panel is painted. update merely asks for that, so the
        // next line has to wait while events are processed; the frame is shown because a hidden
        // widget is not painted.
        panel.update();
        // During the wait the category may be missing for a moment, so the pointer is tested
        // before its amount is read.
        QTRY_VERIFY(widget->data()->currentCategory() && widget->data()->currentCategory()->baseValue != before);
        QVERIFY(!panel.followCase());
    }

    // The side panel of a main window: a tips page brings the slider (built
    // once) with its path, any other page takes it away; the tax meter's
    // tool is not built yet.
    void sidePanel()
    {
        // Both are found by name, the builder as well as the adapter to the tool frame, so a
        // renamed class would be noticed here and not when a page is opened.
        QVERIFY(vnAddToolBuildList::builder(QStringLiteral("vnTaxSliderWidget")));
        QVERIFY(vnToolInterface::isRegistered(QStringLiteral("vnTaxSliderWidgetToolFrameInterface")));
        FormWindow window;
        // The window test fills the case in the default slot directly, value by value, without a
        // fixture.
        Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        for (const auto& value : TaxCases::single(5))
            steuer->setValue(value.first, value.second);
        vnToolFrame* frame = window.window()->mainWidgetFactory()->getCentralWidget()->toolFrame();
        QVERIFY(!frame->isVisible());

        QVERIFY(window.open(QStringLiteral("TRICKS[M]\\HND")));
        // Being open and being visible are separate states: the tool is open in the frame, and the
        // frame has to show itself as well.
        QVERIFY(frame->isToolOpen(vnToolFrame::TaxSliderTool));
        QVERIFY(frame->isVisible());
        auto* panel = qobject_cast<vnTaxSliderWidget*>(frame->tool(vnToolFrame::TaxSliderTool));
        QVERIFY(panel);
        QCOMPARE(shownCaptions(*panel).size(), 3);

        QVERIFY(qobject_cast<vnTaxSliderWidgetToolFrameInterface*>(vnToolInterface::getInterface(panel)));
        QCOMPARE(panel->maximumHeight(), window.window()->height() - 220);

        QVERIFY(window.open(QStringLiteral("N[M]\\N0001")));
        QVERIFY(!frame->isToolOpen(vnToolFrame::TaxSliderTool));
        QVERIFY(!frame->isVisible());
        QVERIFY(window.open(QStringLiteral("TRICKS[M]\\SA\\SPENDEN")));
        // The same pointer as before: closing the tool has hidden the panel but not deleted it,
        // and the new path is given to the existing widget.
        QCOMPARE(frame->tool(vnToolFrame::TaxSliderTool), panel);
        QCOMPARE(shownCaptions(*panel).size(), 2);

        // The tax meter's tool opens beside the slider and leaves it open.
        QVERIFY(window.window()->openTool(vnToolFrame::TaxMeterTool));
        QVERIFY(frame->isToolOpen(vnToolFrame::TaxSliderTool));
        window.window()->closeTool(vnToolFrame::TaxMeterTool);
        QVERIFY(frame->isToolOpen(vnToolFrame::TaxSliderTool));
    }

    // The main widget's height less 220, at least 100.
    void preferredHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("preferred");
        // The lower bound takes effect: 250 - 220 = 30 is raised to 100. At 321 the difference is
        // 101 and is used as it is.
        QTest::newRow("250") << 250 << 100;
        QTest::newRow("321") << 321 << 101;
        QTest::newRow("800") << 800 << 580;
    }
    void preferredHeight()
    {
        QFETCH(int, height);
        vnCommonMainWindow main(nullptr, Qt::WindowFlags());
        main.resize(400, height);
        // The preferred height is taken from the application's main widget, so the test puts its
        // own window there.
        vnCommonApplication::setMainWidget(&main);
        vnTaxSliderWidget panel;
        vnTaxSliderWidgetToolFrameInterface adapter(&panel);
        QTEST(adapter.preferredHeight(0), "preferred");
        // The window lives on the stack of this function. The global pointer is cleared before it
        // goes, so that nothing reaches for a destroyed widget afterwards.
        vnCommonApplication::setMainWidget(nullptr);
    }
};

FENU_TEST_MAIN(TaxSliderWidgetsTest)
#include "tst_taxsliderwidgets.moc"
