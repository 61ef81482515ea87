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
        QTest::newRow("income tax in family")
            << qulonglong(PROGRAM_MODE::EST) << qulonglong(PROGRAM_MODE::EST_MODUL) << true;
        QTest::newRow("Korvenna in family")
            << qulonglong(PROGRAM_MODE::EST_KORVENNA) << qulonglong(PROGRAM_MODE::EST_MODUL) << true;
        QTest::newRow("forecast in family")
            << qulonglong(PROGRAM_MODE::EST_VORSCHAU) << qulonglong(PROGRAM_MODE::EST_MODUL) << true;
        QTest::newRow("reduction outside family")
            << qulonglong(PROGRAM_MODE::FREIBETRAG) << qulonglong(PROGRAM_MODE::EST_MODUL) << false;
        QTest::newRow("reduction in wider family")
            << qulonglong(PROGRAM_MODE::FREIBETRAG) << qulonglong(PROGRAM_MODE::EST_MODUL_FREIBETRAG) << true;
        QTest::newRow("cash accounting in mask")
            << qulonglong(PROGRAM_MODE::EUE) << qulonglong(PROGRAM_MODE::EUE | PROGRAM_MODE::FAHRTENBUCH) << true;
        QTest::newRow("logbook in mask") << qulonglong(PROGRAM_MODE::FAHRTENBUCH)
                                         << qulonglong(PROGRAM_MODE::EUE | PROGRAM_MODE::FAHRTENBUCH) << true;
        QTest::newRow("income tax with mask 5")
            << qulonglong(PROGRAM_MODE::EST) << qulonglong(PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA) << true;
        QTest::newRow("logbook outside mask 5") << qulonglong(PROGRAM_MODE::FAHRTENBUCH)
                                                << qulonglong(PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA) << false;
        QTest::newRow("pseudo-mode by itself")
            << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI) << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI) << true;
        QTest::newRow("pseudo-mode outside family")
            << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI) << qulonglong(PROGRAM_MODE::EST_MODUL_FREIBETRAG) << false;
        QTest::newRow("no mode") << qulonglong(PROGRAM_MODE::KEIN_MODUS) << qulonglong(0xFFFFFFFF)
                                 << false;  // every bit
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
        QCOMPARE(Project::getAvailibleModi(), ulong(PROGRAM_MODE::EST | PROGRAM_MODE::EUE));
        Project::setAvailibleModi(PROGRAM_MODE::KEIN_MODUS);
        QVERIFY(!Project::isModiAvailible(PROGRAM_MODE::EST));
    }

    void wasModiActiveRemembersEveryModeOfTheRun()
    {
        Project::setCurrentModi(PROGRAM_MODE::EST);
        Project::setCurrentModi(PROGRAM_MODE::EUE);
        Project::setCurrentModi(PROGRAM_MODE::KEIN_MODUS);
        QVERIFY(!Project::isModiActive(PROGRAM_MODE::EUE));
        QVERIFY(Project::wasModiActive(PROGRAM_MODE::UST | PROGRAM_MODE::GEWST | PROGRAM_MODE::EUE
                                       | PROGRAM_MODE::MANDANTEN | PROGRAM_MODE::UST_VA));
        QVERIFY(Project::wasModiActive(PROGRAM_MODE::EST));
        QVERIFY(!Project::wasModiActive(PROGRAM_MODE::FAHRTENBUCH));
        Project::reset();
        QVERIFY(!Project::wasModiActive(PROGRAM_MODE::EST));
    }
};

FENU_TEST_MAIN(ProjectTest)
#include "tst_project.moc"
