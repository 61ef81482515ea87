#include "fenutest.h"

#include "core/global/coreglobals.h"
#include "core/project/project.h"

using KVO::Project;

class ProjectTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void isModiActiveTestsTheMask_data()
    {
        QTest::addColumn<qulonglong>("current");
        QTest::addColumn<qulonglong>("mask");
        QTest::addColumn<bool>("active");
        QTest::newRow("income tax in family") << 0x1ull << 0x10035ull << true;
        QTest::newRow("Korvenna in family") << 0x4ull << 0x10035ull << true;
        QTest::newRow("forecast in family") << 0x10000ull << 0x10035ull << true;
        QTest::newRow("reduction outside family") << 0x2ull << 0x10035ull << false;
        QTest::newRow("reduction in wider family") << 0x2ull << 0x10037ull << true;
        QTest::newRow("cash accounting in mask") << 0x200ull << 0x4000200ull << true;
        QTest::newRow("logbook in mask") << 0x4000000ull << 0x4000200ull << true;
        QTest::newRow("income tax with mask 5") << 0x1ull << 0x5ull << true;
        QTest::newRow("logbook outside mask 5") << 0x4000000ull << 0x5ull << false;
        QTest::newRow("pseudo-mode by itself") << 0x80000000ull << 0x80000000ull << true;
        QTest::newRow("pseudo-mode outside family") << 0x80000000ull << 0x10037ull << false;
        QTest::newRow("no mode") << 0x0ull << 0xFFFFFFFFull << false;
    }

    void isModiActiveTestsTheMask()
    {
        QFETCH(qulonglong, current);
        QFETCH(qulonglong, mask);
        QFETCH(bool, active);
        Project::setCurrentModi(current);
        QCOMPARE(Project::isModiActive(mask), active);
        QCOMPARE(static_cast<qulonglong>(Project::getCurrentModi()), current);
    }

    void availableModes()
    {
        QVERIFY(!Project::isModiAvailible(PROGRAM_MODE::EST));
        Project::addAvailibleModi(PROGRAM_MODE::EST);
        Project::addAvailibleModi(PROGRAM_MODE::EUE);
        QVERIFY(Project::isModiAvailible(PROGRAM_MODE::EST));
        QVERIFY(Project::isModiAvailible(PROGRAM_MODE::EUE));
        QVERIFY(!Project::isModiAvailible(PROGRAM_MODE::FREIBETRAG));
        QVERIFY(!Project::isModiAvailible(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG));
        QVERIFY(!Project::isModiAvailible(0));
        QCOMPARE(Project::getAvailibleModi(), 0x201ul);
        Project::setAvailibleModi(PROGRAM_MODE::KEIN_MODUS);
        QVERIFY(!Project::isModiAvailible(PROGRAM_MODE::EST));
    }

    void wasModiActiveRemembersEveryModeOfTheRun()
    {
        Project::setCurrentModi(PROGRAM_MODE::EST);
        Project::setCurrentModi(PROGRAM_MODE::EUE);
        Project::setCurrentModi(PROGRAM_MODE::KEIN_MODUS);
        QVERIFY(!Project::isModiActive(PROGRAM_MODE::EUE));
        QVERIFY(Project::wasModiActive(0x22380));
        QVERIFY(Project::wasModiActive(PROGRAM_MODE::EST));
        QVERIFY(!Project::wasModiActive(PROGRAM_MODE::FAHRTENBUCH));
        Project::reset();
        QVERIFY(!Project::wasModiActive(PROGRAM_MODE::EST));
    }
};

FENU_TEST_MAIN(ProjectTest)
#include "tst_project.moc"
