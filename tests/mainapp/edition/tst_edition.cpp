#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/global/coreglobals.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/text/datehelper.h"
#include "gui/factory/vndialogfactory.h"
#include "mainapp/vers.h"

namespace {

QStringList edition(const char* kind, const char* subcode, const char* variant, const char* progid)
{
    return {QStringLiteral("-edition=%1").arg(QLatin1String(kind)),
            QStringLiteral("-subcode=%1").arg(QLatin1String(subcode)),
            QStringLiteral("-variant=%1").arg(QLatin1String(variant)),
            QStringLiteral("-progid=%1").arg(QLatin1String(progid))};
}

const QStringList testMode{QStringLiteral("-test=EDITION")};

// The modes of edition kind 2 without and with a test mode.
const qulonglong allModes = PROGRAM_MODE::EST | PROGRAM_MODE::EST_VORSCHAU | PROGRAM_MODE::GEF_ONLY | PROGRAM_MODE::UST
                            | PROGRAM_MODE::FAHRTENBUCH | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST_VA | PROGRAM_MODE::EUE
                            | PROGRAM_MODE::BRUTTO_NETTO | PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG | PROGRAM_MODE::MINIJOB
                            | PROGRAM_MODE::FREIBETRAG;
const qulonglong planning = PROGRAM_MODE::STEUERPLANUNG;
const qulonglong discounterModes
    = PROGRAM_MODE::EST | PROGRAM_MODE::EST_VORSCHAU | PROGRAM_MODE::GEF_ONLY | PROGRAM_MODE::FREIBETRAG;
const qulonglong omraModes
    = discounterModes | PROGRAM_MODE::UST | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST_VA | PROGRAM_MODE::BRUTTO_NETTO;
const qulonglong nuvModes = omraModes | PROGRAM_MODE::FAHRTENBUCH | PROGRAM_MODE::EUE;

} // namespace

class EditionTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FenuTest::resetGlobalState(); }

    void editionSetUp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qulonglong>("available");
        QTest::addColumn<qulonglong>("current");
        QTest::addColumn<QString>("modeName");
        QTest::addColumn<int>("taxYear");
        QTest::addColumn<bool>("statusbar");

        const QString est = QStringLiteral("Einkommensteuererklärung 2017");
        QTest::newRow("kind 2") << edition("2", "", "2", "HQ_STD") << allModes << qulonglong(PROGRAM_MODE::EST) << est
                                << 2017 << true;
        QTest::newRow("kind 2, test mode") << edition("2", "", "2", "HQ_STD") + testMode << (allModes | planning)
                                           << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("DISCOUNTER") << edition("17", "DISCOUNTER", "17", "NV_STD") << discounterModes
                                    << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("DISCOUNTER, test mode")
            << edition("17", "DISCOUNTER", "17", "NV_STD") + testMode << (discounterModes | planning)
            << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("OMRA") << edition("17", "OMRA", "17", "NV_STD_OMRA") << omraModes
                              << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("NUV") << edition("17", "NUV", "17", "NV_STD") << nuvModes << qulonglong(PROGRAM_MODE::EST) << est
                             << 2017 << true;
        QTest::newRow("MIVA") << edition("17", "MIVA", "17", "NV_MIVA")
                              << qulonglong(discounterModes | PROGRAM_MODE::FAHRTENBUCH | PROGRAM_MODE::BRUTTO_NETTO)
                              << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("MIVA, logbook tax mode")
            << edition("17", "MIVA", "17", "NV_MIVA") + QStringList{QStringLiteral("-taxmode=0x4000000")}
            << qulonglong(PROGRAM_MODE::FAHRTENBUCH) << qulonglong(PROGRAM_MODE::FAHRTENBUCH)
            << QStringLiteral("Fahrtenbuch") << 2018 << false;
        QTest::newRow("lower-case nuv") << edition("17", "nuv", "17", "NV_STD") << qulonglong(PROGRAM_MODE::EST)
                                        << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("lower-case nuv, test mode")
            << edition("17", "nuv", "17", "NV_STD") + testMode << (qulonglong(PROGRAM_MODE::EST) | planning)
            << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("second line, tax mode 2")
            << edition("17", "NUV", "17", "NV_STD") + QStringList{QStringLiteral("-taxmode=2")} << nuvModes
            << qulonglong(PROGRAM_MODE::FREIBETRAG) << QStringLiteral("Lohnsteuer-Ermäßigung 2018") << 2018 << true;
        QTest::newRow("variant 17 outside the second line")
            << edition("17", "NUV", "17", "HQ_STD") + QStringList{QStringLiteral("-taxmode=2")} << nuvModes
            << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("tax mode without a set-up")
            << edition("17", "NUV", "17", "NV_STD") + QStringList{QStringLiteral("-taxmode=0x400")} << nuvModes
            << qulonglong(PROGRAM_MODE::EST) << est << 2017 << true;
        QTest::newRow("variant 1") << edition("1", "", "1", "HQ_FABU") << qulonglong(PROGRAM_MODE::FAHRTENBUCH)
                                   << qulonglong(PROGRAM_MODE::FAHRTENBUCH) << QStringLiteral("Fahrtenbuch") << 2018
                                   << false;
        QTest::newRow("variant 3") << edition("3", "", "3", "HQ_LST") << qulonglong(PROGRAM_MODE::FREIBETRAG)
                                   << qulonglong(PROGRAM_MODE::FREIBETRAG)
                                   << QStringLiteral("Lohnsteuer-Ermäßigung 2018") << 2018 << true;
        QTest::newRow("variant 4") << edition("4", "", "4", "HQ_KORVENNA") << qulonglong(PROGRAM_MODE::EST_KORVENNA)
                                   << qulonglong(PROGRAM_MODE::EST_KORVENNA) << QStringLiteral("Steuer 2018") << 2017
                                   << true;
        QTest::newRow("variant 6") << edition("6", "", "6", "HQ_EUR")
                                   << qulonglong(PROGRAM_MODE::EUE | PROGRAM_MODE::UST | PROGRAM_MODE::GEWST
                                                 | PROGRAM_MODE::FAHRTENBUCH | PROGRAM_MODE::UST_VA)
                                   << qulonglong(PROGRAM_MODE::EUE) << QStringLiteral("Einnahmen-Überschuss-Rechnung")
                                   << 2018 << false;
        QTest::newRow("variant 18, second line")
            << edition("18", "", "18", "NV_EUR") << qulonglong(PROGRAM_MODE::EUE) << qulonglong(PROGRAM_MODE::EUE)
            << QStringLiteral("Gewinnermittlung") << 2018 << false;
        QTest::newRow("variant outside the table")
            << edition("5", "", "9", "HQ_STD") << qulonglong(PROGRAM_MODE::KEIN_MODUS)
            << qulonglong(PROGRAM_MODE::KEIN_MODUS) << QString() << 2017 << true;
    }

    void editionSetUp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(qulonglong, available);
        QFETCH(qulonglong, current);
        QFETCH(QString, modeName);
        QFETCH(int, taxYear);
        QFETCH(bool, statusbar);
        FenuTest::startWith(arguments);
        KvoPlatformApi::LogCapture log;

        setUpProgramMode();

        QCOMPARE(qulonglong(KVO::Project::getAvailibleModi()), available);
        QCOMPARE(qulonglong(KVO::Project::getCurrentModi()), current);
        QCOMPARE(GetGlobal()->getProgModeName(), modeName);
        QCOMPARE(GetGlobal()->getSteuerjahr_4(0), taxYear);
        QCOMPARE(DateHelper::defaultYear(), taxYear);
        QCOMPARE(vnDialogFactory::getDialogFactory()->dlgFrameWithStatusbar(), statusbar);
        // Also after the nested run of the second product line.
        QCOMPARE(GetGlobal()->getRestartModi(), PROGRAM_MODE::KEIN_MODUS);
        QCOMPARE(KVO::AnyProject::getPreliminarilyModi(), PROGRAM_MODE::EST_VORSCHAU);
        QCOMPARE(KVO::AnyProject::getPreliminarilyModiNextYear(), PROGRAM_MODE::GEWST);
        QVERIFY(log.contains(QStringLiteral("verfügbare Modi 0x%1").arg(available, 0, 16)));
    }

    void firstRunNamesProgramIniDatabasesAndHelp()
    {
        FenuTest::startWith(edition("17", "OMRA", "17", "NV_STD_OMRA"));
        setUpProgramMode();
        GlobalInst* global = GetGlobal();
        const QString name = QGuiApplication::applicationDisplayName();
        QCOMPARE(global->getProgrammname(), name + QStringLiteral(" 2018"));
        QCOMPARE(FenuIni::getDefaultMainSection(), name + QStringLiteral(" 2018"));
        QCOMPARE(FenuIni::getDefaultMainSection(true), name + QStringLiteral(" 2017"));
        QCOMPARE(FenuIni::applicationName(), QStringLiteral("nuv"));
        QCOMPARE(global->GetDB_Name(25), QStringLiteral("fabu18.mdb"));
        QCOMPARE(global->GetDB_Odbc_Name(4), QStringLiteral("Splzortbl"));
        QCOMPARE(global->Getfachhilf_hlp(), QStringLiteral("fachhilfe_est.xml"));
        QCOMPARE(global->Getfenu_hlp(), QStringLiteral("fenuhilfe_est.xml"));
        // Second product line: the income-tax return is a business owner's.
        QVERIFY(global->isUnternehmerVersion());
        QVERIFY(!global->isBusinessVersion());
    }

    void emptyProgramNameWithSectionSetsOnlyTheName()
    {
        FenuTest::startWith(edition("2", "", "2", "HQ_STD"));
        FenuIni::setDefaultMainSection(QStringLiteral("Eigene"), false);
        setUpProgramMode();
        QCOMPARE(GetGlobal()->getProgrammname(), QGuiApplication::applicationDisplayName() + QStringLiteral(" 2018"));
        QCOMPARE(FenuIni::getDefaultMainSection(), QStringLiteral("Eigene"));
        QCOMPARE(FenuIni::getDefaultMainSection(true), QString());
    }

    void restartModeRunsOneRow_data()
    {
        QTest::addColumn<qulonglong>("restartMode");
        QTest::addColumn<int>("reductionKind");
        QTest::addColumn<int>("taxYear");
        QTest::addColumn<QString>("modeName");
        QTest::newRow("wage-tax reduction") << qulonglong(PROGRAM_MODE::FREIBETRAG) << int(GROSSER_FREIBETRAG) << 2018
                                            << QStringLiteral("Lohnsteuer-Ermäßigung 2018");
        QTest::newRow("determination") << qulonglong(PROGRAM_MODE::GEF_ONLY)
                                       << int(GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG) << 2017
                                       << QStringLiteral("Feststellungserklärung");
        QTest::newRow("forecast") << qulonglong(PROGRAM_MODE::EST_VORSCHAU) << int(KEIN_FREIBETRAG) << 2018
                                  << QStringLiteral("Einkommensteuer-Prognose 2018");
        QTest::newRow("gross-net") << qulonglong(PROGRAM_MODE::BRUTTO_NETTO) << int(KEIN_FREIBETRAG) << 2017
                                   << QStringLiteral("Gehaltsrechner");
    }

    void restartModeRunsOneRow()
    {
        QFETCH(qulonglong, restartMode);
        QFETCH(int, reductionKind);
        QFETCH(int, taxYear);
        QFETCH(QString, modeName);
        FenuTest::startWith(edition("2", "", "2", "HQ_STD"));
        setUpProgramMode();
        const unsigned long available = KVO::Project::getAvailibleModi();
        const QString programName = GetGlobal()->getProgrammname();

        GetGlobal()->setRestartModi(restartMode);
        setUpProgramMode();

        QCOMPARE(qulonglong(KVO::Project::getCurrentModi()), restartMode);
        QCOMPARE(int(GetGlobal()->WelcherFreibetrag()), reductionKind);
        QCOMPARE(GetGlobal()->getSteuerjahr_4(0), taxYear);
        QCOMPARE(GetGlobal()->getProgModeName(), modeName);
        QCOMPARE(GetGlobal()->getRestartModi(), PROGRAM_MODE::KEIN_MODUS);
        // A mode switch leaves what the first run set up.
        QCOMPARE(KVO::Project::getAvailibleModi(), available);
        QCOMPARE(GetGlobal()->getProgrammname(), programName);
    }

    void withoutStartParametersNothingIsOffered()
    {
        FenuTest::resetGlobalState();
        KvoPlatformApi::LogCapture log;
        setUpProgramMode();
        QCOMPARE(log.count(QStringLiteral("paramptr")), 1);
        QCOMPARE(KVO::Project::getAvailibleModi(), 0ul);
        QCOMPARE(GetGlobal()->GetDB_Name(0), QString());
        QCOMPARE(GetGlobal()->getRestartModi(), PROGRAM_MODE::KEIN_MODUS);
    }
};

FENU_TEST_MAIN(EditionTest)
#include "tst_edition.moc"
