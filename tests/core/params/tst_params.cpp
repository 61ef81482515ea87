#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/params/hortelparameter.h"
#include "core/params/programvariant.h"
#include "core/params/testmode.h"

#include <QFile>
#include <QTemporaryDir>

using KvoPlatformApi::LogCapture;

namespace {

HortelParameter* start(const QStringList& arguments)
{
    return HortelParameter::init(QStringList{QStringLiteral("/opt/fenu/fenu")} + arguments);
}

} // namespace

class ParamsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        QFile::remove(FenuIni::getDefaultIniPath());
    }

    void noParametersBeforeInit()
    {
        QVERIFY(!vn_getConstHortelParameterPtr());
        QVERIFY(!HortelParameter::getInstanz());
        QCOMPARE(program_is(), 0);
        QVERIFY(!vn_isAnyTest());
        QVERIFY(start({}) == vn_getConstHortelParameterPtr());
    }

    void parsesTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("subcode");
        QTest::addColumn<int>("variant");
        QTest::addColumn<qulonglong>("taxMode");
        QTest::addColumn<QString>("progId");
        QTest::addColumn<int>("mvMode");
        QTest::addColumn<int>("plhMode");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<int>("warnings");

        QTest::newRow("defaults") << QStringList() << 2 << "" << 2 << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI)
                                  << "HQ_STD" << 0 << 0 << QStringList() << 0;
        QTest::newRow("everything") << QStringList{"-edition=17", "-subcode=OMRA",       "-variant=17",
                                                   "-taxmode=2",  "-progid=NV_STD_OMRA", "-mv=1",
                                                   "-plh",        "/home/a/fall.fenu",   "zweiter Fall.fenu"}
                                    << 17 << "OMRA" << 17 << qulonglong(PROGRAM_MODE::FREIBETRAG) << "NV_STD_OMRA" << 1
                                    << 1 << QStringList{"/home/a/fall.fenu", "zweiter Fall.fenu"} << 0;
        QTest::newRow("hexadecimal tax mode, names without letter case")
            << QStringList{"-TAXMODE=0x4000000", "-Edition=6", "--progid=HQ_KASSE_X", "-PLH=0"} << 6 << "" << 2
            << qulonglong(PROGRAM_MODE::FAHRTENBUCH) << "HQ_KASSE_X" << 0 << 0 << QStringList() << 0;
        QTest::newRow("bad values are ignored")
            << QStringList{"-edition=abc", "-subcode=O M", "-variant=-3",    "-taxmode=3",
                           "-progid=../x", "-mv=x",        "-plh=vielleicht"}
            << 2 << "" << 2 << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI) << "HQ_STD" << 0 << 0 << QStringList() << 7;
        QTest::newRow("edition kinds end at 18")
            << QStringList{"-edition=19"} << 2 << "" << 2 << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI) << "HQ_STD" << 0
            << 0 << QStringList() << 1;
        QTest::newRow("later argument wins")
            << QStringList{"-edition=3", "-edition=4"} << 4 << "" << 2 << qulonglong(PROGRAM_MODE::MODUS_AUS_DATEI)
            << "HQ_STD" << 0 << 0 << QStringList() << 0;
    }

    void parsesTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        LogCapture log;
        const HortelParameter* p = start(arguments);
        QTEST(p->getEditionKind(), "edition");
        QTEST(p->get_subcode(), "subcode");
        QTEST(p->getProgramVariant(), "variant");
        QTEST(static_cast<qulonglong>(p->getProgramModeFromTaxMode()), "taxMode");
        QTEST(p->getProgId(), "progId");
        QTEST(p->isMVMode(), "mvMode");
        QTEST(p->isPLHMode(), "plhMode");
        QStringList projects;
        p->getProjectList(projects);
        QTEST(projects, "projects");
        QTEST(log.count(QStringLiteral("is no valid value; ignored")), "warnings");
    }

    void iniFileFillsWhatTheCommandLineLeaves()
    {
        FenuIni ini(QStringLiteral("Start"));
        ini.writeString(QStringLiteral("edition"), QStringLiteral("6"));
        ini.writeString(QStringLiteral("subcode"), QStringLiteral("JEV"));
        ini.writeString(QStringLiteral("progid"), QStringLiteral("NV_JEV"));
        ini.writeString(QStringLiteral("start"), QStringLiteral("EUR"));

        const HortelParameter* p = start({QStringLiteral("-subcode=NUV")});
        QCOMPARE(p->getEditionKind(), 6);
        QCOMPARE(p->get_subcode(), QStringLiteral("NUV"));
        QCOMPARE(p->getProgId(), QStringLiteral("NV_JEV"));
        QCOMPARE(p->getStartModus(), QStringLiteral("EUR"));

        // A bad command-line value falls back to the ini file.
        QCOMPARE(start({QStringLiteral("-edition=x")})->getEditionKind(), 6);
    }

    void optionsAndFlags()
    {
        const HortelParameter* p = start({QStringLiteral("-EXPORT=/tmp/out"), QStringLiteral("-autostart"),
                                          QStringLiteral("-ioconvert")});
        QVERIFY(p->existOption(QStringLiteral("export")));
        QCOMPARE(p->getOption(QStringLiteral("Export")), QStringLiteral("/tmp/out"));
        QVERIFY(!p->existOption(QStringLiteral("RESTORE")));
        QVERIFY(p->getOption(QStringLiteral("RESTORE")).isNull());
        QVERIFY(!p->autostart().isNull());
        QVERIFY(p->autostart().isEmpty());
        QVERIFY(p->isIOConvert());
        QVERIFY(!p->convertAllProjects());
        QVERIFY(start({})->autostart().isNull());
    }

    void clientManagementModeCanBeSwitched()
    {
        HortelParameter* p = start({QStringLiteral("-mv=1")});
        p->setMVMode(0);
        QCOMPARE(vn_getConstHortelParameterPtr()->isMVMode(), 0);
    }

    void developerTestModes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("anyTest");
        QTest::addColumn<bool>("guiTest");
        QTest::addColumn<bool>("guiSubTest");
        QTest::addColumn<QString>("exportSubTest");
        QTest::addColumn<int>("ioTest");
        QTest::addColumn<QString>("subMode");

        QTest::newRow("none") << QStringList() << false << false << false << "" << 0 << "";
        QTest::newRow("test mode with part and sub-tests")
            << QStringList{"-TEST=GUITEST.std", "-subtest=GUI, export_navi", "-testsubmode=CalcCompare EUR"}
            << true << true << true << "export_navi" << 0 << "CalcCompare EUR";
        QTest::newRow("other test mode") << QStringList{"-TEST=REGRESSION"} << true << false << false << "" << 0 << "";
        QTest::newRow("test mode without name") << QStringList{"-TEST"} << true << false << false << "" << 0 << "";
        QTest::newRow("sub-tests match whole names") << QStringList{"-subtest=GUIX"} << false << false << false << ""
                                                     << 0 << "";
        QTest::newRow("I/O test") << QStringList{"-iotest"} << true << false << false << "" << 1 << "";
        QTest::newRow("I/O test with value") << QStringList{"-iotest=0x10180"} << true << false << false << ""
                                             << 0x10180 << "";
        QTest::newRow("bad I/O test value") << QStringList{"-iotest=x"} << false << false << false << "" << 0 << "";
    }

    void developerTestModes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, ioTest);
        start(arguments);
        QTEST(vn_isAnyTest(), "anyTest");
        QTEST(vn_isTest(QStringLiteral("GUITEST")), "guiTest");
        QTEST(vn_isSubTest(QStringLiteral("GUI")), "guiSubTest");
        QFETCH(QString, exportSubTest);
        QCOMPARE(vn_isSubTest(QStringLiteral("export_")), !exportSubTest.isEmpty());
        QCOMPARE(vn_getSubTest(QStringLiteral("export_")), exportSubTest);
        QCOMPARE(vn_isIOTest(1), ioTest == 1);
        QVERIFY(!vn_isIOTest(0));
        if (ioTest != 0)
            QVERIFY(vn_isIOTest(ioTest));
        QTEST(vn_getConstHortelParameterPtr()->getTestSubMode(), "subMode");
    }

    void testFlagsComeFromCommandLineThenIni()
    {
        FenuIni().writeInt(QStringLiteral("TestFlags"), 4, true);
        start({QStringLiteral("-testflags=0x400004")});
        QCOMPARE(vn_getTestFlags(), 0x400004u);

        start({});
        QCOMPARE(vn_getTestFlags(), 4u);
        vn_setTestFlags(0x20000000);
        QCOMPARE(vn_getTestFlags(), 0x20000000u);

        // New start parameters read the flags again.
        start({QStringLiteral("-testflags=bad")});
        QCOMPARE(vn_getTestFlags(), 4u);
    }

    void programVariants_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("logbook");
        QTest::addColumn<bool>("korvenna");
        QTest::addColumn<bool>("eur");
        QTest::addColumn<bool>("cashBook");
        QTest::newRow("logbook") << QStringList{"-variant=1"} << 1 << true << false << false << false;
        QTest::newRow("Korvenna") << QStringList{"-variant=4"} << 4 << false << true << false << false;
        QTest::newRow("cash accounting 6") << QStringList{"-variant=6"} << 6 << false << false << true << false;
        QTest::newRow("cash accounting 18") << QStringList{"-variant=18", "-progid=HQ_KASSE_STD"} << 18 << false
                                            << false << true << true;
        QTest::newRow("second product line") << QStringList{"-variant=17"} << 17 << false << false << false
                                             << false;
    }

    void programVariants()
    {
        QFETCH(QStringList, arguments);
        start(arguments);
        QTEST(program_is(), "variant");
        QTEST(programIsFahrtenbuch(), "logbook");
        QTEST(programIsKorvennaSteuer(), "korvenna");
        QTEST(programIsEur(), "eur");
        QTEST(programIsKasse(), "cashBook");
    }

    void installedProgramOfAnotherYear()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("fenu2019"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FenuIni(QStringLiteral("Installation")).writeString(QStringLiteral("Program2019"), program);
        const HortelParameter* p = start({});

        QString path;
        QVERIFY(!p->isProgramInstalled(2019, path));   // not executable
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        QVERIFY(p->isProgramInstalled(2019, path));
        QCOMPARE(path, program);
        QVERIFY(!p->isProgramInstalled(2020, path));
    }
};

FENU_TEST_MAIN(ParamsTest)
#include "tst_params.moc"
