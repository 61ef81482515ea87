// The script functions about the program's state and its add-on modules.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "assfunccall.h"

#include "casefixture.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"
#include "logbook/fabuglobal.h"
#include "steuer/assfunc.h"
#include "steuer/assfuncmodule.h"

#include <QUuid>

namespace {

using namespace ScriptCall;

// Stands in for the logbook module. It answers with the query and a suffix for the flag, so a test
// can see both what was passed on and by which way: KM with true becomes KM:Bericht.
class FakeLogbook : public FabuGlobal
{
public:
    int regelmaessigBuchen(int, int) override { return 0; }
    void fabuParser(const QString& query, bool flag, QString& result, int& type) override
    {
        result = query + (flag ? QStringLiteral(":Bericht") : QStringLiteral(":Skript"));
        type = 2;
    }
};

// Reports news as available and not loading. The two answers differ, so a mix-up of
// isNewsAvailable and isNewsLoading would be noticed.
class FakeNews : public KVO::NewsManager
{
public:
    FakeNews() : KVO::NewsManager(QString(), QString()) {}
    bool isAvailable() const override { return true; }
    bool isLoading() const override { return false; }
};

// Prefix of the ticks for the income kinds. The field names appended to it consist of the kind and
// the person, as in sts3_N.Mann.
const QString kService = QStringLiteral("Ad_[M]\\Sts0000_\\Sts0003_\\");

} // namespace

// The functions tested here draw on global objects besides the case: program mode, accounts,
// logbook and news manager. The tests set up the one they need, call the function by name and
// compare the text answer, in many places also the type code.
class ProgramFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The registration runs once for the whole program, while the global state is reset after
        // each data row. The factory receives the object as a raw pointer and the test does not
        // delete it.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }
    // Program mode, the logbook installed by a test, the news manager and the reduction kind all
    // live outside the fixture, so the end of a test does not undo them by itself.
    void cleanup() { FenuTest::resetGlobalState(); }

    void withoutCase()
    {
        // With the case gone, each function has to cope without one. The answers are those of an
        // empty case: all empty is "1", the date of the last work and the case id are empty texts,
        // and no income kind is chosen. The id keeps its text type 2 even so.
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QCOMPARE(result(QStringLiteral("isDBAllEmpty")), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("getLastWork")), QString());
        QCOMPARE(run(QStringLiteral("generateUserFallId")).type, 2);
        QCOMPARE(result(QStringLiteral("generateUserFallId")), QString());
        QCOMPARE(result(QStringLiteral("hasServiceEinkunftsart"), QStringLiteral("N")), QStringLiteral("0"));
    }

    // Columns: program mode, query, result, type.
    void modules_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("type");
        // The column is declared as ulong, and QTest compares the type of each value with that of
        // its column. Storing the constants as ulong first makes them fit.
        const ulong est = PROGRAM_MODE::EST;
        const ulong profit = PROGRAM_MODE::EUE;
        QTest::newRow("logbook missing, FAHRER") << est << "getFabu" << "FAHRER" << "0" << 1;
        QTest::newRow("logbook missing, ANZAHL") << est << "getFabu" << "ANZAHL" << "0" << 1;
        // Without a logbook the queries differ: FAHRER and ANZAHL give the number 0, whereas KM
        // gives an empty text with type 0. An unknown query to the accounts ends in the same way.
        QTest::newRow("logbook missing, KM") << est << "getFabu" << "KM" << "" << 0;
        QTest::newRow("accounts outside the profit mode") << est << "getKont" << "USTPFLICHT" << "0" << 1;
        QTest::newRow("accounts, VAT") << profit << "getKont" << "USTPFLICHT" << "1" << 1;
        QTest::newRow("accounts, cash account") << profit << "getKont" << "KASSENKONTO" << "1000" << 1;
        QTest::newRow("accounts, chart") << profit << "getKont" << "KONTENPLAN" << "SKR 03" << 2;
        QTest::newRow("accounts, year") << profit << "getKont" << "STEUERJAHR" << "2017" << 1;
        QTest::newRow("accounts, unknown") << profit << "getKont" << "SALDO" << "" << 0;
    }
    void modules()
    {
        QFETCH(ulong, mode);
        QFETCH(QString, name);
        QFETCH(QString, query);
        // The mode is set before the fixture and the accounts are set up, so both come into being
        // in the mode of the row.
        KVO::Project::setCurrentModi(mode);
        CaseFixture fixture;
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::defaultIndex(), true);
        // The accounts are filled in the same way for every row, also in the mode EST. The "0" for
        // USTPFLICHT there can thus come only from the mode, since the value itself is true.
        accounts->setUstPflicht(true);
        accounts->setKassenkonto(1000);
        accounts->setKontenplanName(QStringLiteral("SKR 03"));
        accounts->setSteuerjahr(2017);
        const Call call = run(name, query);
        QTEST(call.result, "result");
        QTEST(call.type, "type");
    }

    void logbookAnswers()
    {
        CaseFixture fixture;
        // The installed logbook takes over ownership through the unique_ptr. Without this step the
        // same query would give "0", as the first row of modules_data shows.
        QVERIFY(FabuGlobal::install(ProjektIndex::defaultIndex(), std::make_unique<FakeLogbook>()));
        const Call call = run(QStringLiteral("getFabu"), QStringLiteral("FAHRER"));
        QCOMPARE(call.result, QStringLiteral("FAHRER:Skript"));
        QCOMPARE(call.type, 2);
        int type = 0;
        // Script calls pass the flag as false, which the suffix :Skript above shows. This way in
        // lets the caller choose it, and true arrives as :Bericht.
        QCOMPARE(callFabuParser(QStringLiteral("KM"), true, type), QStringLiteral("KM:Bericht"));
    }

    void news()
    {
        // The first question has to come before setManager, since it tests the answer while no
        // manager is set.
        QCOMPARE(result(QStringLiteral("isNewsAvailable")), QStringLiteral("0"));
        FakeNews news;
        KVO::GlobalNewsManager::setManager(&news);
        QCOMPARE(result(QStringLiteral("isNewsAvailable")), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("isNewsLoading")), QStringLiteral("0"));
    }

    // Columns: reduction kind, function, result.
    void programState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        // A kind of 1 means the small application and 0 the large one. The rows with -1 ask
        // functions for which the kind plays no part.
        QTest::newRow("small application") << 1 << "isKleinesLos" << "1";
        QTest::newRow("large application") << 0 << "isKleinesLos" << "0";
        QTest::newRow("tax year 2017") << -1 << "isVorjahr" << "1";
        QTest::newRow("cash book unchanged") << -1 << "isKassenbuchRechnungsbuchChanged" << "0";
        QTest::newRow("no planning mode without window") << -1 << "isPlanspielmodusAktiv" << "0";
        QTest::newRow("client number outside client management") << -1 << "getMandNr" << "0";
        // These rows run in the mode EST. collectingForm asks isFestschreibungMoeglich again in
        // the mode EUE, where the answer follows the VAT setting.
        QTest::newRow("VAT outside the profit mode") << -1 << "isUStPflichtig" << "0";
        QTest::newRow("locking outside the profit mode") << -1 << "isFestschreibungMoeglich" << "0";
        QTest::newRow("no collecting form") << -1 << "istEUEEUR" << "0";
        QTest::newRow("no banking accounts") << -1 << "countKontolupeAccounts" << "0";
        QTest::newRow("no bookings") << -1 << "countKontolupeBooking" << "0";
        QTest::newRow("banking not set up") << -1 << "isKontolupeEingerichtet" << "0";
        QTest::newRow("plausibility option off") << -1 << "isGlobalPlausiCheck" << "0";
    }
    void programState()
    {
        QFETCH(int, kind);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        // The value goes into the global object and not into the case, so it can be set before the
        // fixture exists.
        GetGlobal()->SetWelcherFreibetrag(kind);
        CaseFixture fixture;
        QFETCH(QString, name);
        const Call call = run(name);
        QTEST(call.result, "result");
        QCOMPARE(call.type, 1);
    }

    // The collecting form of the profit determination reads its master data.
    void collectingForm_data()
    {
        QTest::addColumn<bool>("trade");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("flags");
        // The three digits are the answers of istEUEGST, istEUEUST and istEUEEUR in this order.
        // Method 1 sets the last digit and method 2 does not: a balance sheet with VAT but without
        // trade gives 010.
        QTest::newRow("cash accounting only") << false << false << 1 << "001";
        QTest::newRow("trade and VAT") << true << true << 1 << "111";
        QTest::newRow("balance sheet") << false << true << 2 << "010";
    }
    void collectingForm()
    {
        QFETCH(bool, trade);
        QFETCH(bool, vat);
        QFETCH(int, method);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        CaseFixture fixture;
        fixture.set(QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Gewerbebetrieb"), DatenTyp(trade));
        fixture.set(QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Gewinnermittlung"), DatenTyp(method));
        // Trade and method are fields of the case, but the VAT setting is kept in the accounts
        // object. The three answers therefore come from two places, and both have to be filled.
        GetKontoGlobalExternal(ProjektIndex::defaultIndex(), true)->setUstPflicht(vat);
        const QString flags = result(QStringLiteral("istEUEGST")) + result(QStringLiteral("istEUEUST"))
                              + result(QStringLiteral("istEUEEUR"));
        QTEST(flags, "flags");
        // Locking depends on VAT alone in these rows. It is possible for the balance sheet too,
        // although the last digit of its flags is 0.
        QCOMPARE(result(QStringLiteral("isFestschreibungMoeglich")), QString(vat ? "1" : "0"));
    }

    // Columns: arguments, the owner asked (1, 2 or 3 as seen from two
    // settings).
    void serviceIncomeKinds_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("taxpayerOnly");
        QTest::addColumn<QString>("spouseOnly");
        QTest::newRow("N,MANN") << "N,MANN" << "1" << "0";
        QTest::newRow("N,m") << "N,m" << "1" << "0";
        QTest::newRow("N,0") << "N,0" << "1" << "0";
        QTest::newRow("N,Frau") << "N,Frau" << "0" << "1";
        QTest::newRow("N,1") << "N,1" << "0" << "1";
        // An unknown person is treated like a missing one, and a tick of either person is enough.
        // The spellings for the persons are accepted in capital and small letters.
        QTest::newRow("N,x: both") << "N,x" << "1" << "1";
        QTest::newRow("N: both") << "N" << "1" << "1";
        QTest::newRow("other kind") << "K,M" << "0" << "0";
    }
    void serviceIncomeKinds()
    {
        QFETCH(QString, args);
        CaseFixture fixture;
        // The context carries the case as its data object. It is built once and used for both
        // questions, so the second one has to see the fields changed in between.
        parseStruct ps(QString(), fixture.steuer());
        fixture.set(kService + QStringLiteral("sts3_N.Mann"), DatenTyp(true));
        QTEST(run(QStringLiteral("hasServiceEinkunftsart"), args, &ps).result, "taxpayerOnly");
        // The man's tick has to go before the woman's is set. Otherwise the second question would
        // find both, and "N,MANN" would give "1" where spouseOnly expects "0".
        fixture.set(kService + QStringLiteral("sts3_N.Mann"), DatenTyp(false));
        fixture.set(kService + QStringLiteral("sts3_N.Frau"), DatenTyp(true));
        QTEST(run(QStringLiteral("hasServiceEinkunftsart"), args, &ps).result, "spouseOnly");
    }

    void everyChosenIncomeKindFilled()
    {
        CaseFixture fixture;
        // With no income kind chosen there is nothing left to fill, so the answer is "1".
        QCOMPARE(result(QStringLiteral("allEinkunftsartenFilled")), QStringLiteral("1"));
        fixture.set(kService + QStringLiteral("sts3_N.Mann"), DatenTyp(true));
        fixture.set(kService + QStringLiteral("sts3_K.Frau"), DatenTyp(true));
        QCOMPARE(result(QStringLiteral("allEinkunftsartenFilled")), QStringLiteral("0"));
        // Only one of the two chosen kinds is filled now, which is not enough. The other, K for
        // the wife, is satisfied by the capital income in her own Kap_ record below.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp(1000.0));
        QCOMPARE(result(QStringLiteral("allEinkunftsartenFilled")), QStringLiteral("0"));
        fixture.set(QStringLiteral("Kap_[F]\\Kap0001_\\kap1_Kapitalertraege"), DatenTyp(10.0));
        QCOMPARE(result(QStringLiteral("allEinkunftsartenFilled")), QStringLiteral("1"));
    }

    void dataObjectEmpty()
    {
        CaseFixture fixture;
        DatenBase* record = fixture.steuer()->GetDB(QStringLiteral("N_[M]\\N0001_"), true);
        // The context points to this one record, so the function judges the record and not the
        // case.
        parseStruct ps(QString(), record);
        QCOMPARE(run(QStringLiteral("isDBAllEmpty"), QString(), &ps).result, QStringLiteral("1"));
        // The value reaches the record through the case, and the context from above is used again
        // unchanged. The answer turning to "0" shows that the record is read anew at each call.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp(1000.0));
        QCOMPARE(run(QStringLiteral("isDBAllEmpty"), QString(), &ps).result, QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("isDBAllEmpty")), QStringLiteral("0"));
    }

    void lastWork()
    {
        CaseFixture fixture;
        QCOMPARE(result(QStringLiteral("getLastWork")), QString());
        // The point in time is stored in two parts. The function answers only the day, with the
        // date type 3, while the time 04:05:06 is found in the case's property.
        vn_setFallGeaendertAm(ProjektIndex::defaultIndex(), QDateTime(QDate(2018, 2, 3), QTime(4, 5, 6)));
        const Call call = run(QStringLiteral("getLastWork"));
        QCOMPARE(call.result, QStringLiteral("03.02.2018"));
        QCOMPARE(call.type, 3);
        QCOMPARE(fixture.steuer()->property(QStringLiteral("FallGeaendertAmUhrzeit")).toQString(),
                 QStringLiteral("04:05:06"));
    }

    // A random id without the case's personal data, the same on every call.
    void userCaseId()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp(QStringLiteral("Miriam")));
        const Call first = run(QStringLiteral("generateUserFallId"));
        QCOMPARE(first.type, 2);
        // QUuid turns a text that is no valid id into a null id, so this one check covers both the
        // form and the presence of a value.
        QVERIFY(!QUuid(first.result).isNull());
        QVERIFY(!first.result.contains(QStringLiteral("Miriam")));
        QCOMPARE(result(QStringLiteral("generateUserFallId")), first.result);
        // The id stays the same within a project, as the repeated call shows, and a new project
        // gets another one. The first answer is kept in a local copy for this comparison.
        vn_neuesProjekt(ProjektIndex::defaultIndex());
        QVERIFY(result(QStringLiteral("generateUserFallId")) != first.result);
    }
};

FENU_TEST_MAIN(ProgramFunctionsTest)
#include "tst_assfuncprogramm.moc"
