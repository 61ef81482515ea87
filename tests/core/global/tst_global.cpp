#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/global/coreglobals.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/params/hortelparameter.h"

#include <QFile>
#include <QTemporaryDir>

using KvoPlatformApi::LogCapture;

class GlobalTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        QFile::remove(FenuIni::getDefaultIniPath());
        QCoreApplication::setApplicationVersion(QString());
    }

    void databaseSlotsZeroToTwentyNine()
    {
        GlobalInst* global = GetGlobal();
        global->SetDB_Name(QStringLiteral("main18.mdb"), 0);
        global->SetDB_Odbc_Name(QStringLiteral("Hortel"), 0);
        global->SetDB_Dir(QStringLiteral("/daten"), 29);
        QCOMPARE(global->GetDB_Name(0), QStringLiteral("main18.mdb"));
        QCOMPARE(global->GetDB_Odbc_Name(0), QStringLiteral("Hortel"));
        QCOMPARE(global->GetDB_Dir(29), QStringLiteral("/daten"));
        QVERIFY(global->GetDB_Name(29).isEmpty());

        LogCapture log;
        global->SetDB_Name(QStringLiteral("x.mdb"), 30);
        global->SetDB_Odbc_Name(QStringLiteral("x"), -1);
        QVERIFY(global->GetDB_Name(30).isEmpty());
        QCOMPARE(log.count(QStringLiteral("database slot")), 3);
    }

    void taxYearAndReductionKind()
    {
        GlobalInst* global = GetGlobal();
        QCOMPARE(global->getSteuerjahr_4(0), 2017);
        QCOMPARE(global->getSteuerjahr(), 2017);
        QCOMPARE(global->getSteuerjahrStr_4(1), QStringLiteral("2018"));
        global->setSteuerjahr(2018);
        QCOMPARE(global->getSteuerjahr_4(-1), 2017);

        QCOMPARE(global->WelcherFreibetrag(), KEIN_FREIBETRAG);
        global->SetWelcherFreibetrag(GESONDERTE_FESTSTELLUNG);
        LogCapture log;
        global->SetWelcherFreibetrag(4);
        QCOMPARE(global->WelcherFreibetrag(), GESONDERTE_FESTSTELLUNG);
        QVERIFY(log.contains(QStringLiteral("reduction kind 4")));
    }

    void releaseStartsAfresh()
    {
        GetGlobal()->setProgrammname(QStringLiteral("Steuer 2017"));
        GetGlobal()->setRestartModi(PROGRAM_MODE::EUE);
        GetGlobal()->SetRebuildGUI();
        QVERIFY(GetGlobal()->rebuildGUI());
        QVERIFY(!GetGlobal(-1));
        QVERIFY(GetGlobal()->getProgrammname().isEmpty());
        QCOMPARE(GetGlobal()->getRestartModi(), PROGRAM_MODE::KEIN_MODUS);
        QVERIFY(!GetGlobal()->rebuildGUI());
    }

    void secondProductLineFollowsTheEditionCode_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("nuv");
        QTest::newRow("second line") << "NV_STD_OMRA" << true;
        QTest::newRow("first line") << "HQ_STD" << false;
        QTest::newRow("NV inside") << "HQ_NV" << false;
    }

    void secondProductLineFollowsTheEditionCode()
    {
        QFETCH(QString, progId);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + progId});
        QTEST(GetGlobal()->isNUVVersion(), "nuv");
    }

    void versionOfTheProgram_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("release");
        QTest::newRow("release") << "18.3.120" << true << 18 << 3 << 120 << "";
        QTest::newRow("pre-release") << "18.3.120-beta2" << true << 18 << 3 << 120 << "beta2";
        QTest::newRow("two parts") << "18.3" << false << 0 << 0 << 0 << "";
        QTest::newRow("letters") << "a.b.c" << false << 0 << 0 << 0 << "";
        QTest::newRow("none") << "" << false << 0 << 0 << 0 << "";
    }

    void versionOfTheProgram()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCoreApplication::setApplicationVersion(text);
        const FileVersionInfo* info = GetGlobal()->exeFileVersionData();
        QCOMPARE(info != nullptr, valid);
        if (!info)
            return;
        QTEST(info->getFileMajorVersion(), "major");
        QTEST(info->getFileMinorVersion(), "minor");
        QTEST(info->getFileBuildVersion(), "build");
        QTEST(info->getReleaseInfo(), "release");
        QCOMPARE(info->isPreRelease(), !info->getReleaseInfo().isEmpty());
        QCOMPARE(info->getVersionInfo(), text.section(QLatin1Char('-'), 0, 0));
    }

    void iniFileSectionsAndValues()
    {
        FenuIni top;
        top.writeString(QStringLiteral("INSTCOUNT"), QStringLiteral("2"));
        FenuIni::setDefaultMainSection(QStringLiteral("Steuer 2017"), false);
        FenuIni::setDefaultMainSection(QStringLiteral("Steuer 2016"), true);
        QVERIFY(!FenuIni().existsLastYear());

        FenuIni main;
        QCOMPARE(main.section(), QStringLiteral("Steuer 2017"));
        QVERIFY(main.getString(QStringLiteral("INSTCOUNT")).isNull());
        main.writeString(IniKey::LastProject, QStringLiteral("/home/a/Fall, 2017.fenu"));
        main.writeInt(QStringLiteral("TestFlags"), 4, true);
        QCOMPARE(FenuIni().getString(IniKey::LastProject), QStringLiteral("/home/a/Fall, 2017.fenu"));
        QCOMPARE(FenuIni().getInt(QStringLiteral("TestFlags")), 4);
        QCOMPARE(FenuIni().getInt(IniKey::LastProject, -1), -1);
        QCOMPARE(FenuIni().getString(QStringLiteral("Missing"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(FenuIni(QString()).getString(QStringLiteral("INSTCOUNT")), QStringLiteral("2"));

        FenuIni(QStringLiteral("Steuer 2016")).writeString(IniKey::LastProject, QStringLiteral("/alt"));
        QVERIFY(FenuIni().existsLastYear());
        QCOMPARE(FenuIni().fileName(), FenuIni::getDefaultIniPath());
        QVERIFY(FenuIni::getDefaultIniPath().endsWith(QLatin1String("/fenu.ini")));
        QVERIFY(!FenuIni::getDefaultModeRegistry());
    }

    void iniFileOfAnotherNameAndFile()
    {
        FenuIni::setApplicationName(QStringLiteral("nuv"));
        QVERIFY(FenuIni::getDefaultIniPath().endsWith(QLatin1String("/nuv.ini")));
        FenuIni().writeInt(QStringLiteral("MUCZAE"), 0, false);

        QTemporaryDir dir;
        const QString patch = dir.filePath(QStringLiteral("patch.ini"));
        QFile file(patch);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[KVO-Patch]\nDoPatch=PLH,NUV\n");
        file.close();
        QCOMPARE(FenuIni(QStringLiteral("KVO-Patch"), patch, QSettings::IniFormat).getString(QStringLiteral("DoPatch")),
                 QStringLiteral("PLH,NUV"));
    }
};

FENU_TEST_MAIN(GlobalTest)
#include "tst_global.moc"
