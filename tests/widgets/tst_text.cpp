#include "fenutest.h"

#include "widgets/label/kvolabel.h"
#include "widgets/label/measuredlabel.h"
#include "widgets/style/css.h"
#include "widgets/style/font.h"
#include "widgets/text/ownresourcedocument.h"
#include "widgets/util/linebreak.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

// Eliding labels and the colour names of style sheets.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void elidesOnlyWhatDoesNotFit_data();
    void elidesOnlyWhatDoesNotFit();
    void reportsEachChangeOfElision();
    void elidingLetsTheLayoutShrinkTheLabel();
    void measuredLabelSizesAreQLabels_data();
    void measuredLabelSizesAreQLabels();
    void replacesColourNamesInStyleSheets_data();
    void replacesColourNamesInStyleSheets();
    void fontAndColourLookUps();
    void breaksLinesAtBlanks_data();
    void breaksLinesAtBlanks();
    void outsideTextLoadsOnlyTheProgramsPictures();
};

void TestText::elidesOnlyWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("eliding");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("elided");
    const QString longText = QStringLiteral("Überweisung an die Stadtwerke Musterstadt GmbH ").repeated(4);
    QTest::newRow("long plain text") << longText << true << false << true;
    QTest::newRow("short plain text") << QStringLiteral("Miete") << true << false << false;
    QTest::newRow("eliding off") << longText << false << false << false;
    QTest::newRow("rich text is never shortened") << QStringLiteral("<b>%1</b>").arg(longText) << true << false
                                                  << false;
    QTest::newRow("word wrap wins") << longText << true << true << false;
    QTest::newRow("two lines are never shortened") << longText + QStringLiteral("\nzweite Zeile") << true
                                                   << false << false;
}

void TestText::elidesOnlyWhatDoesNotFit()
{
    QFETCH(QString, text);
    QFETCH(bool, eliding);
    QFETCH(bool, wordWrap);
    QFETCH(bool, elided);
    KVO::Label label;
    label.setWordWrap(wordWrap);
    label.setEliding(eliding);
    label.setText(text);
    label.show();
    label.resize(120, 30);
    QCOMPARE(label.isElided(), elided);
    QCOMPARE(label.text(), text);
}

void TestText::reportsEachChangeOfElision()
{
    KVO::Label label;
    label.setEliding(true);
    label.show();
    label.resize(2000, 30);
    QSignalSpy spy(&label, &KVO::Label::elisionChanged);
    const QString longText = QStringLiteral("Lastschrift Krankenversicherung Beitrag Januar bis Dezember 2017");

    label.setText(longText);
    label.resize(60, 30);
    label.resize(50, 30); // still shortened: no second report
    label.resize(2000, 30);
    label.resize(60, 30);
    label.setText(QStringLiteral("Bank"));
    label.setText(longText);
    label.setEliding(false);

    QList<bool> reports;
    for (const QList<QVariant>& signal : spy)
        reports << signal.at(0).toBool();
    QCOMPARE(reports, (QList<bool>{true, false, true, false, true, false}));
}

void TestText::elidingLetsTheLayoutShrinkTheLabel()
{
    KVO::Label label(QStringLiteral("Kategorie: Werbungskosten aus nichtselbständiger Arbeit"));
    const int full = label.minimumSizeHint().width();
    label.setEliding(true);
    QVERIFY(label.minimumSizeHint().width() < full / 4);
    QCOMPARE(label.sizeHint(), QLabel(label.text()).sizeHint());
}

namespace {

// A label of the row's box: text, wrapping, a fixed width (0: none), a
// margin and a font size, as a form's captions are set up.
void setUp(QLabel& label, const QString& text, bool wordWrap, int fixedWidth, int margin, int pointSize)
{
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
    label.setWordWrap(wordWrap);
    if (fixedWidth > 0)
        label.setFixedWidth(fixedWidth);
    label.setMargin(margin);
    QFont font = label.font();
    font.setPointSize(pointSize);
    label.setFont(font);
}

void compareSizes(const QLabel& measured, const QLabel& plain)
{
    QCOMPARE(measured.sizeHint(), plain.sizeHint());
    QCOMPARE(measured.minimumSizeHint(), plain.minimumSizeHint());
    for (const int width : {30, 120, 400})
        QCOMPARE(measured.heightForWidth(width), plain.heightForWidth(width));
}

} // namespace

void TestText::measuredLabelSizesAreQLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("fixedWidth");
    const QString caption = QStringLiteral("Angehörige/r eines steuerberatenden Berufs");
    const QString note = QStringLiteral("Die 11-stellige Nummer steht auf Ihrer Lohnsteuerbescheinigung oder dem letzten "
                                        "Steuerbescheid.");
    QTest::newRow("caption at the caption width") << caption << true << 180;
    QTest::newRow("note wrapped freely") << note << true << 0;
    QTest::newRow("one line") << QStringLiteral("TT.MM.JJJJ") << false << 0;
}

void TestText::measuredLabelSizesAreQLabels()
{
    QFETCH(QString, text);
    QFETCH(bool, wordWrap);
    QFETCH(int, fixedWidth);
    const int pointSize = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 10;
    KVO::MeasuredLabel measured;
    QLabel plain;
    setUp(measured, text, wordWrap, fixedWidth, 0, pointSize);
    setUp(plain, text, wordWrap, fixedWidth, 0, pointSize);
    compareSizes(measured, plain);
    // A second label alike takes the sizes kept; a larger font or a margin
    // is measured anew, on a new label and on one measured before.
    KVO::MeasuredLabel same;
    setUp(same, text, wordWrap, fixedWidth, 0, pointSize);
    compareSizes(same, plain);
    QLabel wider;
    setUp(wider, text, wordWrap, fixedWidth, 3, pointSize);
    setUp(measured, text, wordWrap, fixedWidth, 3, pointSize);
    compareSizes(measured, wider);
    QLabel larger;
    setUp(larger, text, wordWrap, fixedWidth, 3, pointSize + 4);
    setUp(measured, text, wordWrap, fixedWidth, 3, pointSize + 4);
    compareSizes(measured, larger);
    // A new text too.
    measured.setText(text + QStringLiteral(" und mehr"));
    larger.setText(text + QStringLiteral(" und mehr"));
    compareSizes(measured, larger);
}

void TestText::replacesColourNamesInStyleSheets_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected");
    const QString gray = KVO::Css::instance().color(QStringLiteral("BASECOLOR_DARK_GRAY")).name();
    const QString blue = KVO::Css::instance().color(QStringLiteral("BASECOLOR_BLUE")).name();
    QTest::newRow("a colour value") << QStringLiteral("font-size: 14px; color: BASECOLOR_DARK_GRAY;")
                                    << QStringLiteral("font-size: 14px; color: %1;").arg(gray);
    QTest::newRow("two names") << QStringLiteral("border: 1px solid BASECOLOR_BLUE; color:BASECOLOR_DARK_GRAY")
                               << QStringLiteral("border: 1px solid %1; color:%2").arg(blue, gray);
    QTest::newRow("unknown name stays") << QStringLiteral("color: COLOR_NOT_THERE;")
                                        << QStringLiteral("color: COLOR_NOT_THERE;");
    QTest::newRow("part of a longer word stays") << QStringLiteral("color: BASECOLOR_BLUE_2;")
                                                 << QStringLiteral("color: BASECOLOR_BLUE_2;");
    QTest::newRow("object-name selector stays") << QStringLiteral("QLabel#BASECOLOR_BLUE { color: BASECOLOR_BLUE }")
                                                << QStringLiteral("QLabel#BASECOLOR_BLUE { color: %1 }").arg(blue);
    QTest::newRow("lower case is no name") << QStringLiteral("color: basecolor_blue;")
                                           << QStringLiteral("color: basecolor_blue;");
    QTest::newRow("empty") << QString() << QString();
}

void TestText::replacesColourNamesInStyleSheets()
{
    QFETCH(QString, css);
    QFETCH(QString, expected);
    QCOMPARE(KVO::Css::instance().replaceCss(css), expected);
}

void TestText::fontAndColourLookUps()
{
    QCOMPARE(KVO::Font::instance().semibold(), QStringLiteral("font-weight: 600;"));
    QVERIFY(KVO::Css::instance().color(QStringLiteral("BASECOLOR_BLUE")).isValid());
    QVERIFY(!KVO::Css::instance().color(QStringLiteral("COLOR_NOT_THERE")).isValid());
}

// The width is given as the text that just fits.
void TestText::breaksLinesAtBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fits");
    QTest::addColumn<QStringList>("lines");
    const QString caption = QStringLiteral("Bisher in Ihrer Steuererklärung");
    QTest::newRow("wide enough") << caption << caption << QStringList{caption};
    QTest::newRow("two lines") << caption << QStringLiteral("Bisher in Ihrer")
                               << QStringList{QStringLiteral("Bisher in Ihrer"), QStringLiteral("Steuererklärung")};
    QTest::newRow("a word wider than the width stays whole")
        << caption << QStringLiteral("Bi") << QStringList{"Bisher", "in", "Ihrer", "Steuererklärung"};
    QTest::newRow("blanks in a row") << QStringLiteral("  Durch   die  ") << QStringLiteral("Durch die")
                                     << QStringList{QStringLiteral("Durch die")};
    QTest::newRow("empty") << QString() << QStringLiteral("x") << QStringList();
}

void TestText::breaksLinesAtBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, fits);
    const QFontMetrics metrics(QApplication::font());
    QTEST(vn_lineBreakText(text, metrics, metrics.horizontalAdvance(fits)), "lines");
}

// A template from the user's folder that names a pipe, a file or a web
// address as its pictures: laid out and drawn at once, none of them opened;
// the program's own pictures come. Too long a text is shown as plain text.
void TestText::outsideTextLoadsOnlyTheProgramsPictures()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("bild.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString file = dir.filePath(QStringLiteral("foto.png"));
    QImage(4, 4, QImage::Format_ARGB32).save(file);
    KVO::OwnResourceBrowser browser;
    browser.resize(400, 300);
    browser.setCappedHtml(QStringLiteral("<p>Brief</p><img src=\"%1\"><img src=\"file://%2\"><img src=\"%2\">"
                                         "<img src=\"https://example.org/x.png\"><img src=\"kvo://image/ICON_DATEI\">"
                                         "<link rel=\"stylesheet\" href=\"%2\">")
                              .arg(pipe, file));
    browser.grab();
    for (const QString& source : {pipe, QStringLiteral("file://") + file, file})
        QCOMPARE(browser.document()->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>().size(),
                 QSize(1, 1));
    const QImage own = browser.document()
                           ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("kvo://image/ICON_DATEI")))
                           .value<QImage>();
    QVERIFY(own.width() > 1);

    KVO::OwnResourceDocument document;
    const QString tooLong = QStringLiteral("<b>x</b>").repeated(KVO::OwnResourceDocument::kMaxHtmlChars / 8 + 1);
    document.setCappedHtml(tooLong);
    QVERIFY(document.toPlainText().startsWith(QStringLiteral("<b>x</b>")));
}

FENU_TEST_MAIN(TestText)
#include "tst_text.moc"
