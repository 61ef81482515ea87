// The font sizes by type and the colour schemes: steps within the limits,
// kept in the option file, the style sheet written in sizes and colours,
// and every scheme's text readable on its backgrounds; every icon key the
// code names shows a picture.
#include "contrastratio.h"
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "widgets/style/css.h"
#include "widgets/style/font.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QStatusBar>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

QString styleSheetSource()
{
    QByteArray source;
    for (const char* name : {":/style/fenu.qss", ":/style/contrast.qss", ":/style/containers.qss", ":/style/dialogs.qss"}) {
        QFile file(QString::fromLatin1(name));
        file.open(QIODevice::ReadOnly);
        source += file.readAll();
    }
    return QString::fromUtf8(source);
}

} // namespace

class StyleTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        FenuTest::removeSettingsFiles();
        vnOptionsGlobal::releaseStore();
        KVO::Css::instance().setScheme(0);
    }

    // A step changes the size by one point within the type's limits; a
    // type at its limit stays and says so; the default comes back.
    void stepsWithinTheLimits()
    {
        vnFontManager* fonts = vn_getFontManager();
        QCOMPARE(fonts->fontSize(1), 10);
        QCOMPARE(fonts->fontSize(14), 15);
        QVERIFY(fonts->incFont(1, 1));
        QCOMPARE(fonts->fontSize(1), 11);
        QCOMPARE(fonts->getFont(1).pointSize(), 11);
        QVERIFY(fonts->decFont(1, 3));
        QCOMPARE(fonts->fontSize(1), 8);
        QVERIFY(fonts->decFont(1, 5));
        QCOMPARE(fonts->fontSize(1), 7);
        QVERIFY(fonts->isFontMin(1));
        QVERIFY(!fonts->decFont(1, 1));
        QVERIFY(fonts->incFont(1, 40));
        QCOMPARE(fonts->fontSize(1), 20);
        QVERIFY(fonts->isFontMax(1));
        fonts->setToDefault(1);
        QCOMPARE(fonts->fontSize(1), 10);
        // Other types keep their own size; an unknown type has the text's.
        QCOMPARE(fonts->fontSize(0), 11);
        QVERIFY(fonts->getFont(0).weight() > QFont::Normal);
        QCOMPARE(fonts->fontSize(99), 10);
        QVERIFY(!fonts->incFont(99, 1));
    }

    // The sizes survive a restart: they live in the option file; a size
    // out of the limits there reads as the default.
    void sizesSurviveARestart()
    {
        vn_getFontManager()->incFont(10, 2);
        vnOptionsGlobal::releaseStore();
        QCOMPARE(vn_getFontManager()->fontSize(10), 12);
        vnOptionsGlobal::updateOptionData(DatenTyp(500), QStringLiteral("Typ10"), QStringLiteral("Schrift"));
        QCOMPARE(vn_getFontManager()->fontSize(10), 10);
    }

    // The style sheet names colours and sizes; written out, nothing of them
    // is left over in any scheme, and sizes follow the manager.
    void styleSheetIsWrittenWhole()
    {
        vn_getFontManager()->incFont(13, 2);
        for (int scheme = 0; scheme < vnColorSchemeCount; ++scheme) {
            KVO::Css::instance().setScheme(scheme);
            const QString sheet = KVO::Css::instance().replaceCss(
                vn_getFontManager()->replaceFontSizes(styleSheetSource()));
            const QRegularExpression leftOver(QStringLiteral("\\b(COLOR_\\w+|BASECOLOR_\\w+|FONT_\\d+)\\b"));
            const QRegularExpressionMatch match = leftOver.match(sheet);
            QVERIFY2(!match.hasMatch(), qPrintable(match.captured()));
            QVERIFY(sheet.contains(QStringLiteral("zWinDialog, zWinDialog QWidget { font-size: 12pt; }")));
        }
    }

    // The widgets inside a container take its size, and a new size once it
    // is refreshed; the widgets beside it have the application's, a bold one
    // too, and follow its step; a container gone before the refresh is left
    // out.
    void containersSizeTheirWidgets()
    {
        vn_getFontManager()->setAppFonts();
        QWidget window;
        auto* outside = new QLabel(QStringLiteral("neben"), &window);
        QFont bold = outside->font();
        bold.setBold(true);
        outside->setFont(bold);
        auto* bar = new QStatusBar(&window);
        auto* inside = new QLabel(QStringLiteral("in"), bar);
        vn_styleContainer(bar);
        vn_styleContainer(new QStatusBar(&window));
        delete window.findChildren<QStatusBar*>().last();
        window.ensurePolished();
        QCOMPARE(inside->font().pointSize(), vn_getFontManager()->fontSize(3));
        QCOMPARE(outside->font().pointSize(), vn_getFontManager()->fontSize(1));
        QVERIFY(vn_getFontManager()->incFont(3, 2));
        QVERIFY(vn_getFontManager()->incFont(1, 1));
        vn_getFontManager()->setAppFonts();
        QCOMPARE(inside->font().pointSize(), 11);
        QCOMPARE(outside->font().pointSize(), 11);
        QVERIFY(outside->font().bold());
        vn_getFontManager()->setToDefault(1);
        vn_getFontManager()->setAppFonts();
        qApp->setStyleSheet(QString());
    }

    // Text keeps a contrast of 4.5:1 on its backgrounds, in the contrast
    // scheme of 7:1.
    void schemesAreReadable_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::newRow("Standard") << 0;
        QTest::newRow("Hell") << 1;
        QTest::newRow("Kontrast") << 2;
    }

    void schemesAreReadable()
    {
        QFETCH(int, scheme);
        const char* const pairs[][2] = {
            {"COLOR_TEXT", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_TEXT", "COLOR_WINDOW_BACKGROUND"},
            {"COLOR_TEXT", "COLOR_SELECTED"},
            {"COLOR_TEXT", "COLOR_HOVER"},
            {"COLOR_TEXT", "COLOR_PANEL"},
            {"COLOR_TEXT", "COLOR_BAR_BACKGROUND"},
            {"COLOR_TEXT", "COLOR_MAINMENU_BACKGROUND"},
            {"COLOR_TEXT", "COLOR_NAVITREE_SELECTED"},
            {"COLOR_NOTE_TEXT", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_TEXT_GRAY", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_ERROR", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_ERROR", "COLOR_ERROR_BACKGROUND"},
            {"COLOR_IMPORTANT_TEXT", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_HEADLINE", "COLOR_WIDGET_BACKGROUND"},
            {"BASECOLOR_BLUE", "COLOR_WIDGET_BACKGROUND"},
            {"COLOR_TEXT_ON_DARK", "BASECOLOR_BLUE"},
            {"COLOR_TEXT_ON_DARK", "COLOR_PRIMARY_HOVER"},
            {"COLOR_HEADER_TEXT", "COLOR_HEADER_BACKGROUND"},
            {"PALETTE_NAVITREE_TEXT", "PALETTE_NAVITREE_BACKGROUND"},
            {"PALETTE_NAVITREE_HIGHLIGHTED_TEXT", "PALETTE_NAVITREE_HIGHLIGHT"},
            {"COLOR_BOOKINGS_TREEVIEW_HEADER_FONTCOLOR", "COLOR_BOOKINGS_TREEVIEW_HEADER_BACKGROUND"},
            {"COLOR_TEXT_ON_DARK", "COLOR_STARTCENTER_BACKGROUND_DUNKEL"},
            {"COLOR_TEXT_ON_DARK", "COLOR_STARTCENTER_BUTTON_BACKGROUND"},
            {"COLOR_TEXT_ON_DARK", "COLOR_STARTCENTER_BUTTON_SELECTED"},
        };
        const double needed = scheme == 2 ? 7.0 : 4.5;
        KVO::Css::instance().setScheme(scheme);
        for (const auto& pair : pairs) {
            const QColor text = vn_getColor(QLatin1String(pair[0]));
            const QColor background = vn_getColor(QLatin1String(pair[1]));
            QVERIFY2(text.isValid() && background.isValid(), pair[0]);
            QVERIFY2(FenuTest::contrast(text, background) >= needed,
                     qPrintable(QStringLiteral("%1 on %2: %3")
                                    .arg(pair[0], pair[1])
                                    .arg(FenuTest::contrast(text, background))));
        }
    }

    // Switching the scheme changes the table's colours and tells the
    // windows; an unknown scheme is logged and changes nothing.
    void switchingSchemes()
    {
        QSignalSpy told(vnStyleNotifier::instance(), &vnStyleNotifier::styleChanged);
        const QColor standard = vn_getColor(QStringLiteral("COLOR_HEADER_BACKGROUND"));
        QVERIFY(vn_setStyle(1));
        QCOMPARE(vn_currentStyle(), 1);
        QVERIFY(vn_getColor(QStringLiteral("COLOR_HEADER_BACKGROUND")).lightness() > 160);
        QVERIFY(qApp->styleSheet().contains(vn_getColor(QStringLiteral("COLOR_WINDOW_BACKGROUND")).name()));
        // A name only [Colors] holds stays the standard one.
        QCOMPARE(vn_getColor(QStringLiteral("BASECOLOR_GREEN")).name(), QStringLiteral("#2e7d32"));
        KvoPlatformApi::LogCapture log;
        QVERIFY(!vn_setStyle(7));
        QVERIFY(log.contains(QStringLiteral("Unbekanntes Farbschema 7")));
        QCOMPARE(vn_currentStyle(), 1);
        QCOMPARE(told.count(), 1);
        QVERIFY(vn_setStyle(0));
        QCOMPARE(vn_getColor(QStringLiteral("COLOR_HEADER_BACKGROUND")), standard);
        QVERIFY(!qApp->styleSheet().contains(QStringLiteral("3px solid")));
        QVERIFY(vn_setStyle(2));
        // Focus is marked by a wide frame too, not by colour alone.
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("3px solid")));
    }

    // A new sheet reaches a widget however deep it sits, and polishes a deep
    // widget no more often than a shallow one: Qt's change of the sheet in
    // place polishes a widget again for each of its ancestors. Outside the
    // containers, a widget is polished twice at most.
    void aNewSheetPolishesDeepWidgetsNoMoreOften()
    {
        struct StyleChanges : QObject
        {
            QHash<QObject*, int> count;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::StyleChange)
                    ++count[watched];
                return false;
            }
        } changes;
        const auto chain = [](QWidget* top) {
            QList<QWidget*> widgets{new QWidget(top)};
            for (int depth = 0; depth < 12; ++depth)
                widgets.append(new QWidget(widgets.last()));
            widgets.append(new QLabel(QStringLiteral("tief"), widgets.last()));
            return widgets;
        };
        vn_refreshStyle();
        QWidget window;
        const QList<QWidget*> outside = chain(&window);
        auto* bar = new QStatusBar(&window);
        const QList<QWidget*> inside = chain(bar);
        vn_styleContainer(bar);
        window.show();
        QCOMPARE(outside.last()->palette().color(QPalette::WindowText), vn_getColor(QStringLiteral("COLOR_TEXT")));
        qApp->installEventFilter(&changes);
        QVERIFY(vn_setStyle(2));
        qApp->removeEventFilter(&changes);
        for (QWidget* deepest : {outside.last(), inside.last()})
            QCOMPARE(deepest->palette().color(QPalette::WindowText), QColor(QStringLiteral("#000000")));
        for (const QList<QWidget*>& widgets : {outside, inside}) {
            QVERIFY(changes.count.value(widgets.first()) > 0);
            for (QWidget* widget : widgets)
                QCOMPARE(changes.count.value(widget), changes.count.value(widgets.first()));
        }
        QVERIFY(changes.count.value(outside.first()) <= 2);
        qApp->setStyleSheet(QString());
    }

    // The start applies the stored scheme and font scale.
    void startAppliesTheUserStyle()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(2), QStringLiteral("DialogsSkin"));
        vn_getFontManager()->incFont(1, 2);
        vn_applyUserStyle();
        QCOMPARE(vn_currentStyle(), 2);
        QCOMPARE(QApplication::font().pointSize(), 12);
        QCOMPARE(KVO::Font::scale(), 1.2);
        QCOMPARE(KVO::Font::instance().pixelSize(10), QStringLiteral("font-size: 12px;"));
        vnOptionsGlobal::updateOptionData(DatenTyp(9), QStringLiteral("DialogsSkin"));
        vn_applyUserStyle();
        QCOMPARE(vn_currentStyle(), 0);
    }

    // Every key the code asks a picture for by its literal name has one: a
    // row of the icon table or a picture of that name.
    void iconKeysOfTheCodeShowAPicture()
    {
        static const QRegularExpression named(
            QStringLiteral("(?:kvo_getPixmap|vn_iconForKey|vn_getIcon)\\(QStringLiteral\\(\"(ICON_[A-Za-z0-9_]+)\"\\)"));
        const QString source = QStringLiteral(FENU_SOURCE_DIR);
        QStringList missing;
        int keys = 0;
        for (const char* top : {"src", "platform"}) {
            QDirIterator files(source + QLatin1Char('/') + QLatin1String(top), {QStringLiteral("*.cpp")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QRegularExpressionMatchIterator it = named.globalMatch(QString::fromUtf8(file.readAll()));
                while (it.hasNext()) {
                    const QString key = it.next().captured(1);
                    ++keys;
                    if (vn_iconForKey(key).isNull() && !missing.contains(key))
                        missing.append(key);
                }
            }
        }
        QVERIFY(keys > 10);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

FENU_TEST_MAIN(StyleTest)
#include "tst_style.moc"
