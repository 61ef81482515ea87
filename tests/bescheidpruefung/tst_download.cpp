/*
 * Drives BescheidpruefungWizard::downloadElsterBescheid() and the window's createWizzard() with
 * the ELSTER, login and account routes replaced by fakes that record what they were asked. init()
 * builds a fresh case for a test and puts -500 into both frozen program values, so an empty value
 * afterwards proves that the download reset it. A test then files returns or sets options to
 * choose the routes, installs FakeRoutes, makes the call and compares the recorded owners and
 * tickets. FakeRoutes has to outlive the call and is undone by its destructor, so it is kept as a
 * local of the test. Messages go to a ScriptedUserInteraction, whose transcript tells what the
 * user would have been shown.
 */
#include "bescheidfixture.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/filing/kvooxutaxgui.h"
#include "elster/history/prt.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenu.h"
#include "recordingwindow.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"

#include <QSignalSpy>
#include <functional>

using KVO::BescheidpruefungWizard;
using KVO::BescheidpruefungWizardData;

namespace {

// A value under one of these file options makes the download ask the account route; the tests put
// "gesendet" there. The first serves calls for the taxpayer or the couple, the second the call for
// the spouse.
const QString kAccountStpfl = QStringLiteral("AbgabeAbgabeOXUDatenStpfl");
const QString kAccountGatte = QStringLiteral("AbgabeAbgabeOXUDatenGatte");

// The download's routes as fakes: what they were asked, and their answers.
struct FakeRoutes
{
    // The defaults describe an uneventful download: ELSTER brings nothing, the login works, the
    // account has no notices. A test sets just the answers in which it differs.
    bool elsterAnswer = false;
    bool loggedIn = true;
    int accountStatus = kvoOXUTaxGui::KeineBescheide;
    // The lists get one entry per call, so their size counts the calls and an empty list proves
    // that the route was not asked.
    QList<int> elsterOwners;
    QList<QStringList> elsterTickets;
    QList<int> accountOwners;
    QStringList caseIds;
    // What the office's answer puts into the case.
    std::function<void()> brings;
    // The routes that were in force before; the destructor puts them back, so two fakes alive at
    // once must be destroyed in reverse order.
    KVO::BescheidDownloadRoutes before;

    // The installed lambdas hold the address of this object. A copy would not receive the calls,
    // and its destructor would put the old routes back a second time.
    FakeRoutes()
    {
        KVO::BescheidDownloadRoutes routes;
        routes.elster = [this](QWidget*, const kvoElsterSteuerbescheidData& request) {
            elsterOwners.append(request.getBesitzer());
            QStringList tickets;
            // Keeps the order of the request, because the owner test compares the whole list and
            // not just its members.
            for (const kvoAbgabeDaten& filing : request.getAbgaben())
                tickets.append(filing.getElsterTelenummer());
            elsterTickets.append(tickets);
            // Runs before the answer is returned, so the notice is already in the case when the
            // caller goes on. Calling an empty std::function would throw, hence the check.
            if (brings)
                brings();
            return elsterAnswer;
        };
        // Fills id and name even if the login is to fail. The name comes back in the message about
        // a wrong account, where wrongAccountLogsOut() looks for it.
        routes.login = [this](QWidget*, QString* id, QString* name) {
            *id = QStringLiteral("konto-1");
            *name = QStringLiteral("erika@example.org");
            return loggedIn;
        };
        routes.account = [this](QWidget*, const QString&, int owner, const QString&, const QString& caseId) {
            accountOwners.append(owner);
            caseIds.append(caseId);
            return accountStatus;
        };
        // setDownloadRoutes() returns the set it replaces, so installing and remembering are one
        // step.
        before = BescheidpruefungWizard::setDownloadRoutes(routes);
    }
    ~FakeRoutes() { BescheidpruefungWizard::setDownloadRoutes(before); }
};

// Counts the queued slot calls that reach an object.
class QueuedCalls : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt delivers a queued slot call as a MetaCall event once the receiver's events are
        // processed; a direct call does not pass an event filter.
        if (event->type() == QEvent::MetaCall)
            ++count;
        // False lets the event go on to the object, so the counted call still takes place.
        return false;
    }
};

// Takes the key first, whereas updateOptionData() wants the value first.
void setOption(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::FileProperties);
}

} // namespace

class TestDownload : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can build a new case for each data row and cleanup() can drop
    // it, also after a failed check.
    std::unique_ptr<BescheidFixture> m_fixture;

    // Saves an ELSTER filing in the case. With throughAccount it counts as sent through the
    // account, and owner() expects its ticket to be missing from the ELSTER request.
    void file(int owner, const QString& ticket, bool throughAccount = false)
    {
        kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, owner);
        filing.setElsterTelenummer(ticket);
        filing.setOXUVersand(throughAccount);
        m_fixture->steuer()->Prt()->saveAbgabe(filing);
    }
    // Owner 2 has a value of its own; 1 and 3 both read the taxpayer's, so a couple's notice is
    // expected to reset that one.
    static bool frozenIsReset(int owner)
    {
        return vnOptionsGlobal::getOptionData(owner == 2 ? BescheidpruefungWizardData::kProgrammwertEhegatte
                                                         : BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger,
                                              OptionSection::FileProperties)
            .isEmptyValue();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BescheidFixture>();
        // Without a value to start from, frozenIsReset() would be true even if the download had
        // done nothing.
        for (const QString& key : {BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger,
                                   BescheidpruefungWizardData::kProgrammwertEhegatte})
            setOption(key, DatenTyp::amount(-500));
    }
    void cleanup() { m_fixture.reset(); }

    void sampleCase_data()
    {
        QTest::addColumn<int>("sampleType");
        QTest::addColumn<bool>("hint");
        QTest::newRow("sample with notice") << 4 << true;
        QTest::newRow("other sample") << 2 << false;
    }

    // A filing exists in both rows, so ELSTER would have something to fetch. Kind 4 must stop
    // before the route and show the hint; kind 2 must ask ELSTER, whose fake answers false. The
    // call therefore returns false in both rows, and the recorded calls tell them apart.
    void sampleCase()
    {
        QFETCH(int, sampleType);
        QFETCH(bool, hint);
        FenuTest::RecordingWindow window;
        window.setProperty("MusterfallType", sampleType);
        setOption(QStringLiteral("Musterfall"), DatenTyp(true));
        file(3, QStringLiteral("FA-1"));
        FakeRoutes routes;
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!BescheidpruefungWizard::downloadElsterBescheid(1));
        QCOMPARE(routes.elsterOwners.isEmpty(), hint);
        // The test for an empty transcript comes first because last() needs an entry.
        QCOMPARE(!answers.transcript().isEmpty() && answers.last().text
                     == QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"),
                 hint);
    }

    // Separate filing × the argument 2: the spouse's notices only when the
    // persons filed separately; otherwise the couple's.
    void owner_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QStringList>("tickets");
        QTest::newRow("separate, spouse") << true << 2 << 2 << QStringList{QStringLiteral("FA-F")};
        // The filing saved last is expected first: FA-M1 is saved before FA-M2, and the request
        // lists FA-M2, FA-M1.
        QTest::newRow("separate, taxpayer") << true << 1 << 1
                                            << QStringList{QStringLiteral("FA-M2"), QStringLiteral("FA-M1")};
        QTest::newRow("joint, spouse") << false << 2 << 3 << QStringList{QStringLiteral("FA-M2"), QStringLiteral("FA-M1")};
        QTest::newRow("joint, both") << false << 3 << 3 << QStringList{QStringLiteral("FA-M2"), QStringLiteral("FA-M1")};
    }

    void owner()
    {
        QFETCH(bool, separate);
        QFETCH(int, argument);
        QFETCH(int, owner);
        QFETCH(QStringList, tickets);
        m_fixture->addSpouse(QStringLiteral("Erika"), QString());
        // Makes the couple file separately; without it the added spouse leaves them joint, and
        // argument 2 is turned into owner 3.
        if (separate)
            m_fixture->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(8));
        m_fixture->steuer()->UpdateAll();
        file(separate ? 1 : 3, QStringLiteral("FA-M1"));
        file(separate ? 1 : 3, QStringLiteral("FA-M2"));
        // The spouse's filing is there in the joint rows as well, where it must not get into the
        // couple's request.
        file(2, QStringLiteral("FA-F"));
        file(separate ? 1 : 3, QStringLiteral("FA-OXU"), true);
        FakeRoutes routes;
        routes.elsterAnswer = true;
        QVERIFY(BescheidpruefungWizard::downloadElsterBescheid(argument));
        QCOMPARE(routes.elsterOwners, QList<int>{owner});
        QCOMPARE(routes.elsterTickets.first(), tickets);
        QVERIFY(frozenIsReset(owner));
    }

    // ELSTER, the user account or both; the account's statuses; both
    // mends: either route's notice counts, and only a notice resets the
    // frozen program value.
    void routes_data()
    {
        QTest::addColumn<bool>("elster");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("elsterAdds");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("result");
        QTest::newRow("ELSTER adds") << true << false << true << 1 << true;
        QTest::newRow("ELSTER finds nothing") << true << false << false << 1 << false;
        // Status 0 is the account's success. Statuses 1 and 4 bring no notice, so those rows
        // succeed only if ELSTER adds one.
        QTest::newRow("account 0") << false << true << false << 0 << true;
        QTest::newRow("account other") << false << true << false << 1 << false;
        QTest::newRow("both, account fails") << true << true << true << 1 << true;
        QTest::newRow("both, account adds") << true << true << false << 0 << true;
        QTest::newRow("both, wrong account") << true << true << true << 4 << true;
    }

    void routes()
    {
        QFETCH(bool, elster);
        QFETCH(bool, account);
        QFETCH(bool, elsterAdds);
        QFETCH(int, status);
        QFETCH(bool, result);
        // The two switches are independent: a filing with a ticket opens the ELSTER route, the
        // option opens the account route.
        if (elster)
            file(3, QStringLiteral("FA-1"));
        if (account)
            setOption(kAccountStpfl, DatenTyp("gesendet"));
        FakeRoutes routes;
        routes.elsterAnswer = elsterAdds;
        routes.accountStatus = status;
        KvoServices::ScriptedUserInteraction answers;
        answers.answerNothing();
        QCOMPARE(BescheidpruefungWizard::downloadElsterBescheid(1), result);
        QCOMPARE(routes.elsterOwners.size(), elster ? 1 : 0);
        // Without a spouse, argument 1 reaches the account as owner 3, which is also why the
        // filing above is saved for 3.
        QCOMPARE(routes.accountOwners, account ? QList<int>{3} : QList<int>{});
        if (account)
            QVERIFY(routes.caseIds.first().contains(QLatin1Char('-')));
        QCOMPARE(frozenIsReset(1), result);
        // The message about the wrong account has to appear even when ELSTER has already added a
        // notice and the result is true.
        QCOMPARE(!answers.transcript().isEmpty() && answers.last().title.startsWith(QStringLiteral("Falsches")),
                 status == 4);
    }

    // A wrong account: "Abmelden" queues the main window's log-out.
    void wrongAccountLogsOut_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("queued");
        QTest::newRow("Abmelden") << 8 << 1;
        QTest::newRow("Abbrechen") << 2 << 0;
    }

    void wrongAccountLogsOut()
    {
        QFETCH(int, answer);
        QFETCH(int, queued);
        FenuTest::RecordingWindow window;
        QueuedCalls calls;
        // Installed before the download, so that a log-out queued during the call is counted.
        window.installEventFilter(&calls);
        setOption(kAccountGatte, DatenTyp("gesendet"));
        m_fixture->addSpouse(QStringLiteral("Erika"), QString());
        // Separate filing keeps argument 2 as owner 2, the person whose option was set above; a
        // joint couple would be asked for as 3.
        m_fixture->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(8));
        m_fixture->steuer()->UpdateAll();
        FakeRoutes routes;
        routes.accountStatus = kvoOXUTaxGui::AnderesKonto;
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(answer);
        QVERIFY(!BescheidpruefungWizard::downloadElsterBescheid(2));
        QCOMPARE(routes.accountOwners, QList<int>{2});
        QCOMPARE(answers.transcript().first().title, QStringLiteral("Falsches tolm:web-Konto"));
        QVERIFY(answers.transcript().first().text.contains(QStringLiteral("erika@example.org")));
        QCOMPARE(answers.transcript().first().buttons,
                 (QStringList{QStringLiteral("Abmelden"), QStringLiteral("Abbrechen")}));
        answers.answerNothing();
        // A queued call is delivered here at the earliest; until then the count stays 0 whichever
        // button was chosen.
        QCoreApplication::processEvents();
        QCOMPARE(calls.count, queued);
        QVERIFY(!frozenIsReset(2));
    }

    // The check node of a filed return: the wizard only once the office's
    // notice is in the case; before, the filing chapter. A sample case of
    // kind 4 is checked as it is.
    void createWizzardFetches_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("brings");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<bool>("wizard");
        QTest::newRow("office has no notice yet") << false << false << false << 1 << false;
        QTest::newRow("notice fetched") << false << true << true << 1 << true;
        // The route's answer alone is not enough: the wizard opens only if the case really holds a
        // notice after the fetch.
        QTest::newRow("fetch claims a notice it did not bring") << false << true << false << 1 << false;
        QTest::newRow("sample case of kind 4") << true << false << false << 0 << true;
    }

    void createWizzardFetches()
    {
        QFETCH(bool, sample);
        QFETCH(bool, answer);
        QFETCH(bool, brings);
        QFETCH(int, fetches);
        QFETCH(bool, wizard);
        FenuTest::RecordingWindow window;
        if (sample) {
            window.setProperty("MusterfallType", 4);
            setOption(QStringLiteral("Musterfall"), DatenTyp(true));
        } else {
            file(1, QStringLiteral("FA-1"));
        }
        FakeRoutes routes;
        routes.elsterAnswer = answer;
        // Adds the notice from inside the fake route, at the moment at which a real answer would
        // change the case.
        if (brings)
            routes.brings = [this] { m_fixture->addNotice(BescheidFixture::notice(QStringLiteral("0100000004|B|-100,00\n"))); };
        KvoServices::ScriptedUserInteraction answers;
        // Has to listen before createWizzard(), since the filing chapter is opened during that
        // call.
        QSignalSpy opened(vnMainWidgetFactory::getMainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        // The pointer may be null when no wizard is made; qobject_cast then gives null too, which
        // is what the rows without a wizard expect.
        std::unique_ptr<KVO::Wizard> made(window.createWizzard(0, QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), BesitzerMann));
        QCOMPARE(qobject_cast<BescheidpruefungWizard*>(made.get()) != nullptr, wizard);
        QCOMPARE(routes.elsterOwners.size(), fetches);
        QCOMPARE(!opened.isEmpty() && opened.last().first().toString() == QStringLiteral("NB[B]"), !wizard);
        // The fetch speaks for itself: no hint that nothing was filed.
        QVERIFY(answers.transcript().isEmpty());
    }

    // Nothing is filed, so only the account route is open. A failed login must end it before the
    // account is asked, and without a message.
    void notLoggedInEndsTheAccountRoute()
    {
        setOption(kAccountStpfl, DatenTyp("gesendet"));
        FakeRoutes routes;
        routes.loggedIn = false;
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!BescheidpruefungWizard::downloadElsterBescheid(1));
        QVERIFY(routes.accountOwners.isEmpty());
        QVERIFY(answers.transcript().isEmpty());
    }
};

// The test class has Q_OBJECT in a .cpp, so the moc output has to be included after it; without
// that its meta-object would be missing at link time.
FENU_TEST_MAIN(TestDownload)
#include "tst_download.moc"
