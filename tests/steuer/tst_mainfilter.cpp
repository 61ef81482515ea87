// Which navigation nodes the main filter and the program mode offer.
#include "fenutest.h"

#include "casefixture.h"

#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/navigation/vnnavibasenode.h"
#include "steuer/mainfilter.h"

class MainFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        vnNaviBaseNode::setOrderMode(QString());
        FenuTest::resetGlobalState();
    }

    // Columns: program mode, reduction kind, main filter, flag word, order
    // mode, node id, visible.
    void nodeRule_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("filter");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("node");
        QTest::addColumn<bool>("visible");
        const ulong est = PROGRAM_MODE::EST;
        const ulong reduction = PROGRAM_MODE::FREIBETRAG;
        const ulong korvenna = PROGRAM_MODE::EST_KORVENNA;
        const uint applies = Steuer::kMainFilterAppliesFlag;
        QTest::newRow("never, no filter") << est << -1 << -1 << 0u << "" << 3067 << false;
        QTest::newRow("unlisted id") << est << -1 << 0 << 0u << "" << 12345 << true;
        QTest::newRow("employment bit set") << est << -1 << 0x1 << 0u << "" << 4768 << true;
        QTest::newRow("employment bit clear") << est << -1 << 0x8 << 0u << "" << 4768 << false;
        QTest::newRow("no filter has every bit") << est << -1 << -1 << 0u << "" << 7648 << true;
        QTest::newRow("high bit as unsigned") << est << -1 << int(0x80000000u | 0x1000000) << 0u << "" << 4736 << true;
        QTest::newRow("children, either bit") << est << -1 << 0x4000 << 0u << "" << 7824 << true;
        QTest::newRow("small application shows its node") << reduction << 1 << 0 << applies << "" << 4840 << true;
        QTest::newRow("small application hides the full one") << reduction << 1 << -1 << applies << "" << 4192 << false;
        QTest::newRow("small application or bit") << reduction << 1 << 0 << 0u << "" << 4608 << true;
        QTest::newRow("full application, flag clear: no bit holds") << reduction << 0 << -1 << 0u << "" << 4608 << false;
        QTest::newRow("full application, flag set") << reduction << 0 << 0x1 << applies << "" << 4608 << true;
        QTest::newRow("mode 4, separate determination") << korvenna << 3 << 0 << 0u << "" << 5424 << true;
        QTest::newRow("mode 4, joint determination") << korvenna << 2 << -1 << 0u << "" << 5424 << false;
        QTest::newRow("mode 4, not separate") << korvenna << 2 << 0 << 0u << "" << 10032 << true;
        QTest::newRow("capital, order sp, speculation bit") << est << -1 << 0x800000 << 0u << "sp" << 6144 << true;
        QTest::newRow("capital, own order, speculation bit") << est << -1 << 0x800000 << 0u << "" << 6144 << false;
        QTest::newRow("other income, own order") << est << -1 << 0x800000 << 0u << "" << 6912 << true;
        QTest::newRow("other income, order sp") << est << -1 << 0x800000 << 0u << "sp" << 6912 << false;
        QTest::newRow("edition of the first line") << est << -1 << 0 << 0u << "" << 9424 << true;
    }
    void nodeRule()
    {
        QFETCH(ulong, mode);
        QFETCH(int, kind);
        QFETCH(int, filter);
        QFETCH(uint, flags);
        QFETCH(QString, order);
        KVO::Project::setCurrentModi(mode);
        GetGlobal()->SetWelcherFreibetrag(kind);
        vnNaviBaseNode::setOrderMode(order);
        CaseFixture fixture;
        fixture.steuer()->setMainFilter(filter);
        fixture.steuer()->setFlags(flags);
        QFETCH(int, node);
        QTEST(isFilterNodeVisible(node), "visible");
    }

    void withoutCaseNoBitHolds()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QVERIFY(!isMainFilterBitSet(0x1));
        QVERIFY(isFilterNodeVisible(101));
    }
};

FENU_TEST_MAIN(MainFilterTest)

#include "tst_mainfilter.moc"
