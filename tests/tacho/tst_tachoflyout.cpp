#include "core/data/datentyp.h"
#include "fenutest.h"

#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/tools/vntoolframe.h"
#include "interview/formcatalog.h"
#include "kvoservices/overview/kvooverviewpage.h"
#include "services/tacho/core/tachoeurdata.h"
#include "services/tacho/core/tachogstdata.h"
#include "services/tacho/core/tachosteuerdata.h"
#include "services/tacho/core/tachoustdata.h"
#include "services/tacho/gui/tachoflyout.h"
#include "services/tacho/gui/tachotool.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/flyout/flyout.h"
#include "widgets/label/kvolabel.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QPointer>

namespace {

// A main window that records the commands it gets.
class CommandWindow : public vnCommonMainWindow
{
public:
    CommandWindow() : vnCommonMainWindow(nullptr, Qt::WindowFlags()) {}
    int command(vnCommandEvt* evt) override
    {
        commands.append(evt->id());
        return 1;
    }
    void specialAction(const QString& name) override { specialActions.append(name); }

    QList<int> commands;
    QStringList specialActions;
};

// The main window over a fresh case of the mode, the program's main widget
// while it lives.
class MeterWindow
{
public:
    explicit MeterWindow(unsigned long mode)
    {
        KVO::Project::setCurrentModi(mode);
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        vn_neuesProjekt(ProjektIndex::defaultIndex());
        window.resize(1000, 700);
        window.show();
        vnCommonApplication::setMainWidget(&window);
    }
    ~MeterWindow()
    {
        for (KVO::Flyout* flyout : window.findChildren<KVO::Flyout*>())
            delete flyout;
        vnCommonApplication::setMainWidget(nullptr);
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        FenuTest::resetGlobalState();
    }

    // Opens the tax meter and answers the newest fly-out.
    KVO::Flyout* open()
    {
        KVO::openTachoFlyout(&window);
        const QList<KVO::Flyout*> flyouts = window.findChildren<KVO::Flyout*>(QStringLiteral("TachoFlyout"));
        return flyouts.isEmpty() ? nullptr : flyouts.last();
    }
    // Opens a form, so that the side panel shows, and the tax meter's tool.
    QWidget* showTool()
    {
        window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("N[M]\\N0001"));
        window.openTool(vnToolFrame::TaxMeterTool);
        return window.mainWidgetFactory()->getCentralWidget()->toolFrame()->tool(vnToolFrame::TaxMeterTool);
    }

    CommandWindow window;
};

template <typename T>
T* part(KVO::Flyout* flyout, const char* name)
{
    return flyout ? flyout->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Which buttons of the panel are visible: "Hilfe", "einschalten", "beenden".
QStringList visibleButtons(KVO::Flyout* flyout)
{
    QStringList visible;
    if (part<KVO::IconButton>(flyout, "PlanspielHilfe")->isVisibleTo(flyout))
        visible.append(QStringLiteral("Hilfe"));
    if (part<KVO::Button>(flyout, "PlanspielEinschalten")->isVisibleTo(flyout))
        visible.append(QStringLiteral("einschalten"));
    if (part<KVO::Button>(flyout, "PlanspielBeenden")->isVisibleTo(flyout))
        visible.append(QStringLiteral("beenden"));
    return visible;
}

} // namespace

// The tax meter's fly-out and the side panel's tax-meter tool.
class TachoFlyoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!FormCatalog::instance().isEmpty()); }

    // Heading, meter and width by mode; the first matching mode wins.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("meter");  // 0 profit, 1 VAT, 2 trade tax, 3 income tax
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("profit") << 0x200 << "Gewinnermittlung" << 0 << 450 << QStringList();
        QTest::newRow("profit and VAT") << 0x280 << "Gewinnermittlung" << 0 << 450 << QStringList();
        QTest::newRow("VAT") << 0x80 << "Umsatzsteuer-Berechnung" << 1 << 600 << QStringList();
        QTest::newRow("trade tax") << 0x100 << "Gewerbesteuer-Berechnung" << 2 << 600 << QStringList();
        QTest::newRow("income tax") << 0x1 << "Zuduzuruzar" << 3 << 600 << QStringList{"einschalten"};
        QTest::newRow("tax planning") << 0x400 << "Zuduzuruzar" << 3 << 600 << QStringList{"einschalten"};
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(int, meter);
        QFETCH(QStringList, buttons);
        MeterWindow meterWindow(mode);
        KVO::Flyout* flyout = meterWindow.open();
        QVERIFY(flyout && flyout->isVisible());
        QVERIFY(flyout->testAttribute(Qt::WA_DeleteOnClose));
        auto* content = qobject_cast<KVO::tachoContentWidget*>(flyout->content());
        QVERIFY(content);
        QTEST(content->width(), "width");
        QFETCH(QString, heading);
        QCOMPARE(part<KVO::Label>(flyout, "TachoUeberschrift")->text(), QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(heading));
        const KVO::TachoData* meters[] = {KVO::TachoEurData::instance(), KVO::TachoUstData::instance(),
                                          KVO::TachoGstData::instance(), KVO::TachoSteuerData::instance()};
        QCOMPARE(KVO::tachoContentWidget::meterForMode(), meters[meter]);
        // The page shows in the panel.
        QVERIFY(!flyout->findChildren<KVO::Label*>().isEmpty());
        QVERIFY(flyout->findChild<KvoServices::KvoOverviewPage*>()->autoFillBackground());
        QCOMPARE(visibleButtons(flyout), buttons);
    }

    // In the income-tax modes the option "PlanspielModus" decides.
    void planningButtons()
    {
        MeterWindow meterWindow(0x1);
        vnOptionsGlobal::updateOptionData(DatenTyp(true), OptionKey::PlanspielModus);
        QCOMPARE(visibleButtons(meterWindow.open()), (QStringList{"Hilfe", "beenden"}));
        vnOptionsGlobal::updateOptionData(DatenTyp(false), OptionKey::PlanspielModus);
        QCOMPARE(visibleButtons(meterWindow.open()), QStringList{"einschalten"});
    }

    // The planning-mode buttons hide and close the fly-out (it is deleted)
    // and post their command to the main window; every opening builds a new
    // fly-out.
    void planningCommands_data()
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("command");
        QTest::newRow("einschalten") << false << "PlanspielEinschalten" << int(CommandId::PlanningOn);
        QTest::newRow("beenden") << true << "PlanspielBeenden" << int(CommandId::PlanningOff);
    }
    void planningCommands()
    {
        QFETCH(bool, planning);
        QFETCH(QString, button);
        QFETCH(int, command);
        MeterWindow meterWindow(0x1);
        vnOptionsGlobal::updateOptionData(DatenTyp(planning), OptionKey::PlanspielModus);
        QPointer<KVO::Flyout> first = meterWindow.open();
        QPointer<KVO::Flyout> flyout = meterWindow.open();
        QVERIFY(first && flyout && first != flyout);
        QTest::mouseClick(flyout->findChild<KVO::Button*>(button), Qt::LeftButton);
        QVERIFY(!flyout || flyout->isHidden());
        QVERIFY(meterWindow.window.commands.isEmpty());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!flyout);
        QVERIFY(first);
        QCOMPARE(meterWindow.window.commands, QList<int>{command});
    }

    // Without an anchor, or with a hidden one, the fly-out opens over the
    // central widget without a pointer.
    void withoutAnchor()
    {
        MeterWindow meterWindow(0x1);
        vnCentralWidget* central = meterWindow.window.mainWidgetFactory()->getCentralWidget();
        KVO::Flyout* flyout = meterWindow.open();
        QCOMPARE(flyout->anchor(), central);
        QCOMPARE(flyout->pointerPosition(), 0);
        QVERIFY(!flyout->point());

        meterWindow.showTool();
        meterWindow.window.closeTool(vnToolFrame::TaxMeterTool);
        flyout = meterWindow.open();
        QCOMPARE(flyout->anchor(), central);
        QCOMPARE(flyout->pointerPosition(), 0);
    }

    // A visible anchor: the fly-out points 73 pixels left of its bottom-right
    // corner (top-right in the second product line), moved up by a visible
    // "OptimierenWidget" inside it except in the second product line.
    void pointsAtTheTool_data()
    {
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<bool>("optimise");
        QTest::addColumn<int>("up");
        QTest::newRow("bottom-right") << false << false << 0;
        QTest::newRow("above the optimise widget") << false << true << 30;
        QTest::newRow("second line: top-right") << true << true << -1;
    }
    void pointsAtTheTool()
    {
        QFETCH(bool, secondLine);
        QFETCH(bool, optimise);
        QFETCH(int, up);
        if (secondLine)
            FenuTest::startWith({QStringLiteral("-progid=NV_STD")});
        QCOMPARE(GetGlobal()->isNUVVersion(), secondLine);
        MeterWindow meterWindow(0x1);
        QWidget* tool = meterWindow.showTool();
        QVERIFY(tool && tool->isVisible());
        QCOMPARE(tool->objectName(), QStringLiteral("vnZuduzuRuzarTool"));
        if (optimise) {
            auto* widget = new QWidget(tool);
            widget->setObjectName(QStringLiteral("OptimierenWidget"));
            widget->setFixedHeight(30);
            widget->show();
        }
        KVO::Flyout* flyout = meterWindow.open();
        QCOMPARE(flyout->anchor(), tool);
        QVERIFY(flyout->point());
        const QRect rect(tool->mapToGlobal(QPoint(0, 0)), tool->size());
        const QPoint expected = up < 0 ? QPoint(rect.right() - 73, rect.top()) : QPoint(rect.right() - 73, rect.bottom() - up);
        QCOMPARE(*flyout->point(), expected);
        QVERIFY(flyout->pointerPosition() != 0);
    }

    // The tool's button asks the main window to open the tax meter.
    void toolSendsTheOpenCommand()
    {
        MeterWindow meterWindow(0x1);
        auto* tool = qobject_cast<KVO::TachoTool*>(meterWindow.showTool());
        QVERIFY(tool);
        QTest::mouseClick(tool->openButton(), Qt::LeftButton);
        QCOMPARE(meterWindow.window.specialActions, QStringList{"vnTachoOpen"});
    }
};

FENU_TEST_MAIN(TachoFlyoutTest)
#include "tst_tachoflyout.moc"
