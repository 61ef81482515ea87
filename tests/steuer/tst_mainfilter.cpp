// Which navigation nodes the main filter and the program mode offer.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/navigation/vnnavibasenode.h"
#include "base/log/vnlog.h"
#include "gui/navigation/vnnavitree.h"
#include "plausi/navieditingstatus.h"
#include "steuer/assfunc.h"
#include "steuer/mainfilter.h"

namespace {

// Folds every failure into a text that no expected value equals. A call passes only if it was
// handled, shown by the return value 1, and gave a number, shown by type 1, so the tests need to
// compare nothing but the result.
QString call(const QString& name, const QString& args = QString())
{
    QString result;
    int type = -1;
    if (executeAssiUserFunc(name, args, result, type, nullptr) != 1 || type != 1)
        return QStringLiteral("not handled or not a number");
    return result;
}

} // namespace

// Tests the node rule both directly through isFilterNodeVisible() and through the script functions
// built around the filter. The rule depends on global settings (program mode, reduction kind,
// order mode) and on the filter and flag word of the case, so the data rows vary these together.
class MainFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }

    // Qt Test runs this after each data row, also after a failed one. The global settings made by
    // a row therefore do not reach the next.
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
        // Held as ulong because the streamed values must have exactly the type of their column;
        // the 0u in the flags column has the same reason.
        const ulong est = PROGRAM_MODE::EST;
        const ulong reduction = PROGRAM_MODE::FREIBETRAG;
        const ulong korvenna = PROGRAM_MODE::EST_KORVENNA;
        const uint applies = Steuer::kMainFilterAppliesFlag;
        // A filter of -1 has every bit set, and the node still stays hidden, so its rule does not
        // depend on the filter.
        QTest::newRow("never, no filter") << est << -1 << -1 << 0u << "" << 3067 << false;
        QTest::newRow("unlisted id") << est << -1 << 0 << 0u << "" << 12345 << true;
        QTest::newRow("employment bit set") << est << -1 << 0x1 << 0u << "" << 4768 << true;
        // Counterpart to the row above: the filter is not empty, but 0x8 does not contain the bit
        // 0x1 that node 4768 asks for.
        QTest::newRow("employment bit clear") << est << -1 << 0x8 << 0u << "" << 4768 << false;
        QTest::newRow("no filter has every bit") << est << -1 << -1 << 0u << "" << 7648 << true;
        // As an int this filter is negative without being -1. It must be read bit by bit, where
        // 0x1000000 is set, and not be mistaken for "no filter".
        QTest::newRow("high bit as unsigned") << est << -1 << int(0x80000000u | 0x1000000) << 0u << "" << 4736 << true;
        QTest::newRow("children, either bit") << est << -1 << 0x4000 << 0u << "" << 7824 << true;
        QTest::newRow("small application shows its node") << reduction << 1 << 0 << applies << "" << 4840 << true;
        // The reduction kind outranks the filter: even with every bit set, the node of the full
        // application stays hidden in the small one.
        QTest::newRow("small application hides the full one") << reduction << 1 << -1 << applies << "" << 4192 << false;
        QTest::newRow("small application or bit") << reduction << 1 << 0 << 0u << "" << 4608 << true;
        // In this mode the filter counts only while the applies flag is set. Node 4608 is hidden
        // here although -1 has every bit, and shown in the next row with the single bit 0x1 and
        // the flag. In the income tax rows the bits count with a flag word of 0.
        QTest::newRow("full application, flag clear: no bit holds") << reduction << 0 << -1 << 0u << "" << 4608 << false;
        QTest::newRow("full application, flag set") << reduction << 0 << 0x1 << applies << "" << 4608 << true;
        QTest::newRow("mode 4, separate determination") << korvenna << 3 << 0 << 0u << "" << 5424 << true;
        // Every filter bit is set, yet the node is hidden, while the row above shows it with none.
        // In this mode the kind decides, not the filter.
        QTest::newRow("mode 4, joint determination") << korvenna << 2 << -1 << 0u << "" << 5424 << false;
        QTest::newRow("mode 4, not separate") << korvenna << 2 << 0 << 0u << "" << 10032 << true;
        // These four rows belong together. With the same filter bit 0x800000, order "sp" shows
        // node 6144 and hides 6912, and the empty order does the reverse, so the topic is offered
        // in exactly one of the two places.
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
        // Mode, kind and order are global and are reset by cleanup(); filter and flag word belong
        // to the case and are set on the fixture.
        KVO::Project::setCurrentModi(mode);
        GetGlobal()->SetWelcherFreibetrag(kind);
        vnNaviBaseNode::setOrderMode(order);
        CaseFixture fixture;
        fixture.steuer()->setMainFilter(filter);
        fixture.steuer()->setFlags(flags);
        QFETCH(int, node);
        QTEST(isFilterNodeVisible(node), "visible");
    }

    // Columns: program mode, main filter, key, result, logged.
    void isMainFilter_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("logged");
        const ulong est = PROGRAM_MODE::EST;
        const ulong korvenna = PROGRAM_MODE::EST_KORVENNA;
        // A key may be the mask itself in decimal: 8192 is 0x2000, the same bit that the short key
        // KI stands for in the next row.
        QTest::newRow("mask as number") << est << 0x2000 << "8192" << "1" << false;
        QTest::newRow("short key") << est << 0x2000 << "KI" << "1" << false;
        QTest::newRow("long key, bit clear") << est << 0x2000 << "MAINFILTER_KAP" << "0" << false;
        QTest::newRow("long key, bit set") << est << 0x8 << "MAINFILTER_KAP" << "1" << false;
        QTest::newRow("other kinds together") << est << 0x40000 << "SO" << "1" << false;
        QTest::newRow("no filter has every bit") << est << -1 << "VV" << "1" << false;
        // An unknown key gives "0" even though the filter has every bit, and it is logged.
        QTest::newRow("AUS is no key") << est << -1 << "AUS" << "0" << true;
        // Here the key is known, so nothing is logged, but it does not hold in this mode whatever
        // the filter says. SO behaves the same way, while KI still follows its bit.
        QTest::newRow("mode 4, AUS") << korvenna << -1 << "AUS" << "0" << false;
        QTest::newRow("mode 4, SO") << korvenna << -1 << "SO" << "0" << false;
        QTest::newRow("mode 4, KI") << korvenna << 0x2000 << "KI" << "1" << false;
        // Keys are case-sensitive: "ki" is unknown although "KI" is a key.
        QTest::newRow("lower case") << est << -1 << "ki" << "0" << true;
        QTest::newRow("markup") << est << -1 << "<b>" << "0" << true;
    }
    void isMainFilter()
    {
        QFETCH(ulong, mode);
        QFETCH(int, filter);
        QFETCH(QString, key);
        QFETCH(bool, logged);
        KVO::Project::setCurrentModi(mode);
        CaseFixture fixture;
        fixture.steuer()->setMainFilter(filter);
        KvoPlatformApi::LogCapture log;
        QTEST(call(QStringLiteral("isMainFilter"), key), "result");
        // Compares in both directions, so a log line for a known key fails the test just as a
        // missing one for an unknown key does. The key must appear in the text exactly as it was
        // passed.
        QCOMPARE(log.contains(QStringLiteral("Parameter %1 kann nicht gemappt werden.").arg(key)), logged);
    }

    void isFilterNode_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("result");
        QTest::newRow("unlisted") << "12345" << "1";
        QTest::newRow("never") << "3067" << "0";
        // Text that is not a number must give "0" and not be treated like an unlisted id, which
        // would be visible.
        QTest::newRow("no number") << "x" << "0";
    }
    void isFilterNode()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        CaseFixture fixture;
        QFETCH(QString, node);
        QTEST(call(QStringLiteral("isFilterNode"), node), "result");
    }

    void countInactiveFilterEntries_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("result");
        // Of the 25 low bits only 24 are counted, since bit 17 is left out: an empty filter gives
        // 24, and so does 0x20000 alone. The filter 0x2001 sets two counted bits, which leaves 22.
        QTest::newRow("all 25 low bits") << 0x1FFFFFF << "0";
        QTest::newRow("no filter") << -1 << "0";
        QTest::newRow("empty") << 0 << "24";
        QTest::newRow("bit 17 alone") << 0x20000 << "24";
        QTest::newRow("two chosen") << 0x2001 << "22";
    }
    void countInactiveFilterEntries()
    {
        QFETCH(int, filter);
        CaseFixture fixture;
        fixture.steuer()->setMainFilter(filter);
        QTEST(call(QStringLiteral("countInactiveFilterEntries")), "result");
    }

    // A navigation of five topics: one filled, one with taken-over data, one
    // whose form the input check finds faulty, one hidden and one the node
    // rule never shows (both filled).
    void topicCounters_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("unchecked");
        QTest::addColumn<QString>("error");
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << "1" << "1" << "1";
        // Without the node rule, topic 3067 counts as well, which raises the filled topics from 1
        // to 2. The hidden topic stays out in both modes.
        QTest::newRow("determination: no node rule") << ulong(PROGRAM_MODE::GEF_ONLY) << "2" << "1" << "1";
    }
    void topicCounters()
    {
        QFETCH(ulong, mode);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        CaseFixture fixture;
        // With no navigation tree set, the counter has to return 0.
        QCOMPARE(call(QStringLiteral("countThemesFilled")), QStringLiteral("0"));

        vnNaviBaseNode root(0, QString(), QString(), vnPath(), 0);
        // Builds a topic with one child. Only the child carries the form and the record path, so
        // the status of a topic has to come from below it.
        const auto topic = [&root](int id, const QString& form, const QString& record) {
            vnNaviBaseNode* node = root.addChild(std::make_unique<vnNaviBaseNode>(id, QString(), QString(), vnPath(), 0));
            node->addChild(std::make_unique<vnNaviBaseNode>(id + 1, form, QString(), vnPath(record), 0));
        };
        // The order of these calls matters, because the topics are addressed by position later:
        // childAt(1) is 510 and childAt(3) is 530.
        topic(500, QStringLiteral("X[M]\\X0001"), QStringLiteral("N_[M]\\N0001_"));
        topic(510, QStringLiteral("X[M]\\X0002"), QStringLiteral("V_[M]\\V0000_"));
        topic(520, QStringLiteral("AA[M]\\AA0001"), QStringLiteral("Aa_[M]\\Aa0001_"));
        topic(530, QStringLiteral("X[M]\\X0003"), QStringLiteral("N_[M]\\N0001_"));
        topic(3067, QStringLiteral("X[M]\\X0004"), QStringLiteral("N_[M]\\N0001_"));
        auto* tree = new vnNaviTreeBase_;
        tree->rebuild(&root);
        vn_setNaviTree(tree);
        tree->getRoot()->childAt(3)->setVisible(false);

        // This one entry fills the record shared by topics 500, 530 and 3067. Which of them are
        // counted then depends only on visibility and the node rule.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp(1000.0));
        fixture.steuer()->GetDB(QStringLiteral("V_[M]\\V0000_"), true)->setEditingStatus(DatenBase::TakenOver, 0);
        // The taxpayer's name is missing: an error of the input check.
        KVO::Project::setCurrentModi(mode);
        // The mode of the row is set just before the counters run; the fixture and the tree are
        // built in income tax mode in both rows.
        QTEST(call(QStringLiteral("countThemesFilled")), "filled");
        QTEST(call(QStringLiteral("countThemesUnchecked")), "unchecked");
        QTEST(call(QStringLiteral("countThemesError")), "error");
        // Topic 510 itself must report the status, not only the child that refers to the
        // taken-over record.
        QCOMPARE(tree->getRoot()->childAt(1)->getEditingStatus(), int(NaviEditingStatus::Unchecked));
        // Detaches the tree again, since the next row starts by expecting a count of 0 without
        // one.
        vn_setNaviTree(nullptr);
    }

    // Without a case there is no filter to read. That must count as no bit set, unlike the value
    // -1, which has all of them, and it must not hide node 101.
    void withoutCaseNoBitHolds()
    {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QVERIFY(!isMainFilterBitSet(0x1));
        QVERIFY(isFilterNodeVisible(101));
    }
};

// The moc include below supplies the generated code for the Q_OBJECT class defined in this source
// file.
FENU_TEST_MAIN(MainFilterTest)

#include "tst_mainfilter.moc"
