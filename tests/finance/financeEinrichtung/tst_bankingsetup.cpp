/*
 * Runs the banking set-up wizard, the booking refresh and the booking button against a scripted
 * service and a folder-based cloud storage, and checks what the user is told and what reaches the
 * case. A test first sets the service's status and bookings, then queues its answers in a
 * ScriptedUserInteraction, and then starts the wizard or the refresh. The queued step drives the
 * wizard page by page from inside the open dialog and copies what it sees into locals. The checks
 * follow once the call has returned, on those locals, the transcript, the booking plugin and the
 * service's request counter. Before each test, init() sets up the plugin, both backends and the
 * file opener anew.
 */
#include "fenutest.h"
#include "recordingwindow.h"

#include "accounts/booking/bookingfactory.h"
#include "casefilefixture.h"
#include "core/cloud/bankingservicebackend.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/links/runfile.h"
#include "gui/mainwindow/vnbookingbutton.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungpage1.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungpage3.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"
#include "services/finance/overview/tolmbankingplugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using FenuTest::RecordingWindow;
using KvoServices::ScriptedUserInteraction;

namespace {

// Accounts, bookings and the direct setBookings() calls use this same source name. It must stay
// above threeBookings, which is built from it at start-up: objects at namespace scope in one file
// are initialised in the order of their definition.
const QString Source = QStringLiteral("KONTOLUPE");

// The banking service as a test scripts it: the status it tells and the
// answer to a booking request, each on a later turn of the event loop.
class ScriptedBankingService : public BankingServiceBackend
{
public:
    // Tests change these fields directly, even while the wizard is open. The default is a service
    // that is set up already, so a test that needs the set-up page has to change the status first.
    FinanzenStatus finanzenStatus{FinanzenStatus::Usable};
    CloudResult bookings;
    int bookingRequests = 0;

    // The status is copied into the result at the time of the call, so a change made afterwards
    // shows up in the next request and not in a reply already under way.
    CloudReply* status(const CloudAccount&) override
    {
        CloudResult result;
        result.finanzenStatus = finanzenStatus;
        return later(result);
    }
    CloudReply* getBookings(const CloudAccount&, int) override
    {
        // Counted when the request is made, not when its reply arrives, so a test can tell
        // "nothing was asked" from "asked, but nothing usable came back".
        ++bookingRequests;
        return later(bookings);
    }
    CloudReply* downloadDocument(const CloudAccount&, const QString&, const QString&, const QString&) override
    {
        // No test here scripts a document, so a download ends with an error.
        return later(CloudResult(vnCloudAccessError(vnCloudAccessError::NotRegistered)));
    }
    QString describe() const override { return QStringLiteral("scripted"); }

private:
    // The lambda holds its own copy of the result. It runs after the caller has returned, when the
    // local result that status() passes in no longer exists.
    static CloudReply* later(const CloudResult& result)
    {
        auto* reply = new CloudReply;
        reply->runLater([result] { return result; });
        return reply;
    }
};

// Name and number derive from the id, which keeps the two test accounts distinct: "giro" gives the
// name "Konto giro" and the number "GIRO".
KVO::BookingAccount account(const QString& id, const QString& bank)
{
    KVO::BookingAccount a;
    a.setAccountID(id);
    a.setSource(Source);
    a.setAccountName(QStringLiteral("Konto ") + id);
    a.setBank(bank);
    a.setKonto(id.toUpper());
    a.setActive(true);
    return a;
}

// Id, account and amount are what differ between the test bookings. The fixed date of 3 April 2017
// lies in the tax year 2017 that serviceAnswer() writes into its answer.
KVO::Booking booking(const QString& id, const QString& accountId, const QString& amount)
{
    KVO::Booking b;
    b.setID(id);
    b.setSource(Source);
    b.setAccountID(accountId);
    b.setAmount(EuroType::fromText(amount));
    b.setDate(QDate(2017, 4, 3));
    b.setCategory(QStringLiteral("2010100"), QStringLiteral("Arbeitsmittel"));
    return b;
}

// The service's answer: two accounts, giro with two bookings and spar with one.
QByteArray serviceAnswer(const QList<KVO::Booking>& bookings)
{
    // Both accounts are delivered whatever bookings are passed, so an empty list still gives the
    // wizard two accounts to offer. Their order matters: the tests address giro as row 0 and spar
    // as row 1 of the account table.
    QJsonArray accounts{account(QStringLiteral("giro"), QStringLiteral("Spreebank")).toJsonObject(),
                        account(QStringLiteral("spar"), QStringLiteral("Havelbank")).toJsonObject()};
    QJsonArray list;
    for (const KVO::Booking& b : bookings)
        list.append(b.toJsonObject());
    return QJsonDocument(QJsonObject{{"format", 1}, {"taxYear", 2017}, {"accounts", accounts}, {"bookings", list}})
        .toJson(QJsonDocument::Compact);
}

// The first booking, g1, also serves the refresh test as the one already stored, so its place in
// the list matters.
const QList<KVO::Booking> threeBookings = {booking(QStringLiteral("g1"), QStringLiteral("giro"), QStringLiteral("-49.90")),
                                          booking(QStringLiteral("g2"), QStringLiteral("giro"), QStringLiteral("-12.00")),
                                          booking(QStringLiteral("s1"), QStringLiteral("spar"), QStringLiteral("3.10"))};

// Only the data is filled in; error and status keep the defaults of a new CloudResult. The status
// for the wizard comes from status() instead.
CloudResult answerWith(const QList<KVO::Booking>& bookings)
{
    CloudResult result;
    result.data = serviceAnswer(bookings);
    return result;
}

// Looks the plugin up under 0, the number init() registers it with. Fetching it anew on each call
// avoids keeping a pointer to the plugin of an earlier test, which init() has cleared from the
// factory.
KVO::TolmBankingPlugin* plugin()
{
    return dynamic_cast<KVO::TolmBankingPlugin*>(KVO::BookingFactory::instance()->getPlugin(0));
}

// Sorted, so that a comparison does not depend on the order in which the plugin returns its
// bookings.
QStringList idsOf(const QList<KVO::Booking>& bookings)
{
    QStringList ids;
    for (const KVO::Booking& b : bookings)
        ids << b.getID();
    ids.sort();
    return ids;
}

// Keeps the order of the transcript. The tests use it to ask whether a certain message appeared at
// all, wherever it stands among the others.
QStringList titlesOf(const ScriptedUserInteraction& script)
{
    QStringList titles;
    for (const KvoServices::TranscriptEntry& entry : script.transcript())
        titles << entry.title;
    return titles;
}

} // namespace

// The storage folder and its one account, anna, last for the whole run, while the service and the
// list of opened files start afresh for each test. Tests therefore must not rely on service
// settings made by another test.
class BankingSetupTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_store;
    // Not the owner: init() hands the object to the manager as a unique_ptr and keeps this pointer
    // so that tests can still script the service. It must not be deleted here.
    ScriptedBankingService* m_service = nullptr;
    QStringList m_opened;

    vnCloudAccessManager* manager() { return vnCloudAccessManager::getInstance(); }

    void login()
    {
        // Matches the account created in initTestCase(). Called before the wizard starts, it gives
        // a test a logged-in user without filling in the form on page 1.
        QVERIFY(manager()->login(QStringLiteral("anna"), QStringLiteral("pw-anna")).isOk());
    }

    // The wizard as the step finds it, page by page.
    static BankingEinrichtungWizard& wizardOf(QDialog& dialog) { return static_cast<BankingEinrichtungWizard&>(dialog); }
    // Gives null when another kind of page is current. The steps then return 0 at once, so their
    // locals keep the starting values and the checks after the wizard fail instead of the step
    // crashing.
    template <class Page>
    static Page* pageOf(QDialog& dialog) { return qobject_cast<Page*>(wizardOf(dialog).currentPage()); }

    // The fields are found by object name at any depth below the log-in widget, so renaming
    // "userName" or "password" there breaks the tests that fill in the form.
    static void fillLogin(BankingEinrichtungPage1* page, const QString& user, const QString& password)
    {
        page->loginWidget()->findChild<QLineEdit*>(QStringLiteral("userName"))->setText(user);
        page->loginWidget()->findChild<QLineEdit*>(QStringLiteral("password"))->setText(password);
    }

    // Sets the check state through the model, as a view would on a click, so no mouse event or
    // visible table is needed.
    static void tick(BankingEinrichtungPage3* page, int row, bool on)
    {
        page->model()->setData(page->model()->index(row, KontenTableModel::UseColumn), on ? Qt::Checked : Qt::Unchecked,
                               Qt::CheckStateRole);
    }

private slots:
    void initTestCase()
    {
        // Runs once before the first test. The path and the name "client" must be the same as
        // those init() gives to FolderCloudStorage, or anna could not log in there.
        QVERIFY(OnlineStoreFolder(m_store.path(), QStringLiteral("client")).createAccount(QStringLiteral("anna"), QStringLiteral("pw-anna")).error.isOk());
    }

    // Qt Test calls this before each test function and, for tests with data, before each row. The
    // rows of noAccountTicked() and refresh() thus do not see what an earlier row stored.
    void init()
    {
        CaseFileFixture::startAfresh();
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=HQ_STD")});
        KVO::BookingFactory::instance()->clear();
        KVO::BookingFactory::instance()->addPlugin(0, new KVO::TolmBankingPlugin);
        // Tests that do not call login(), such as refreshNeedsTheLogIn(), count on starting logged
        // out after this set-up.
        manager()->setBackend(std::make_unique<FolderCloudStorage>(m_store.path(), QStringLiteral("client")));
        m_service = new ScriptedBankingService;
        manager()->setBankingBackend(std::unique_ptr<BankingServiceBackend>(m_service));
        m_opened.clear();
        // Takes the place of really opening a file or link: it notes what was asked for and
        // reports success. Tests that need a failing start or a side effect install their own
        // opener over it.
        setRunFileOpenerForTests([this](const QString& file) {
            m_opened << file;
            return true;
        });
    }

    // Takes out the opener of the test just run, since it may have captured the test object.
    void cleanup() { setRunFileOpenerForTests(nullptr); }

    // A first set-up: log-in on page 1 (the service not set up yet), the
    // service's set-up window on page 2, both accounts offered ticked on
    // page 3; the choice and their bookings land in the case.
    void firstSetUpThroughAllPages()
    {
        // Must be set before the wizard starts: with the default status the log-in would go
        // straight to page 3.
        m_service->finanzenStatus = FinanzenStatus(FinanzenStatus::NotRegistered);
        ScriptedUserInteraction script;
        QStringList pagesSeen;
        QList<int> ticks;
        quint32 kontencount = 0;
        bool backHidden = false;
        // The step is only queued here and runs when startBankingEinrichtungWizard() opens the
        // dialog. The locals captured by reference must therefore live until that call returns.
        script.answerDialog([&](QDialog& dialog) {
            auto* page1 = pageOf<BankingEinrichtungPage1>(dialog);
            if (!page1)
                return 0;
            pagesSeen << page1->titleText();
            fillLogin(page1, QStringLiteral("anna"), QStringLiteral("pw-anna"));
            // The step counts on the page change being complete when this returns, although the
            // service answers on a later turn of the event loop: the next line reads the new page
            // at once.
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            pagesSeen << wizardOf(dialog).currentPage()->titleText();
            // The user sets the service up while the set-up window is open.
            setRunFileOpenerForTests([this](const QString& file) {
                m_opened << file;
                // Status and bookings change only when the window is opened. Page 3 can thus be
                // reached only if page 2 opens the window first and asks the service afterwards.
                m_service->finanzenStatus = FinanzenStatus(FinanzenStatus::Usable);
                m_service->bookings = answerWith(threeBookings);
                return true;
            });
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            auto* page3 = pageOf<BankingEinrichtungPage3>(dialog);
            if (!page3)
                return 0;
            pagesSeen << page3->titleText();
            for (int row = 0; row < page3->model()->rowCount(); ++row)
                ticks << page3->model()->index(row, KontenTableModel::UseColumn).data(Qt::CheckStateRole).toInt();
            // Read while page 3 is still current and copied into locals, because the checks run
            // after the wizard call has returned.
            kontencount = wizardOf(dialog).data()->kontencount;
            backHidden = wizardOf(dialog).backButton()->isHidden();
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(nullptr);

        QCOMPARE(pagesSeen, QStringList({"Anmelden", "kontolupe einrichten", "Konten für Ihre Steuererklärung auswählen"}));
        QCOMPARE(m_opened, QStringList({"kontolupe:einrichtung"}));
        QCOMPARE(ticks, QList<int>({Qt::Checked, Qt::Checked})); // nothing chosen before: all ticked
        QCOMPARE(kontencount, 2u);
        QVERIFY(backHidden);
        QCOMPARE(plugin()->countAccounts(), 2);
        QCOMPARE(idsOf(plugin()->getBookings(false)), QStringList({"g1", "g2", "s1"}));
        QCOMPARE(script.last().title, QStringLiteral("tolm:Banking mit kontolupe erfolgreich eingerichtet"));
        QVERIFY(script.last().text.contains(QStringLiteral("blauen Schalter unten rechts")));
        // The hint must reach the user as readable text, without this bare word in it.
        QVERIFY(!script.last().text.contains(QStringLiteral("isModiActive")));
        QVERIFY(!titlesOf(script).contains(QStringLiteral("Einrichtung von tolm:Banking fehlgeschlagen")));
    }

    // The service set up already: the log-in passes over page 2; a choice
    // that brings no tax-relevant booking ends with the note saying so.
    void setUpWithoutRelevantBookings()
    {
        // The answer still carries both accounts, so page 3 has rows to tick and two accounts end
        // up stored, with no booking.
        m_service->bookings = answerWith({});
        ScriptedUserInteraction script;
        QString afterLogin;
        script.answerDialog([&](QDialog& dialog) {
            auto* page1 = pageOf<BankingEinrichtungPage1>(dialog);
            if (!page1)
                return 0;
            fillLogin(page1, QStringLiteral("anna"), QStringLiteral("pw-anna"));
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            afterLogin = wizardOf(dialog).currentPage()->titleText();
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(nullptr);
        QCOMPARE(afterLogin, QStringLiteral("Konten für Ihre Steuererklärung auswählen"));
        QCOMPARE(plugin()->countAccounts(), 2);
        QCOMPARE(script.last().title, QStringLiteral("tolm:Banking mit kontolupe erfolgreich eingerichtet"));
        QVERIFY(script.last().text.contains(QStringLiteral("Es wurden keine Buchungen importiert")));
        // Nothing was opened, which confirms that the service's set-up window was passed over.
        QVERIFY(m_opened.isEmpty());
    }

    // Page 2 refuses while the service delivers no account; cancelling stores nothing.
    void setUpWindowWithoutAccountsIsRefused()
    {
        m_service->finanzenStatus = FinanzenStatus(FinanzenStatus::NotRegistered);
        login();
        ScriptedUserInteraction script;
        QString pageAfterRefusal;
        script.answerDialog([&](QDialog& dialog) {
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction); // page 1: logged in already
            // The opener from init() reports a started window, but the status stays NotRegistered
            // and no accounts are scripted, so the wizard has to refuse.
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction); // page 2: nothing set up
            pageAfterRefusal = wizardOf(dialog).currentPage()->titleText();
            wizardOf(dialog).reject();
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(nullptr);
        QCOMPARE(pageAfterRefusal, QStringLiteral("kontolupe einrichten"));
        QVERIFY(titlesOf(script).contains(QStringLiteral("Einrichtung von tolm:Banking fehlgeschlagen")));
        QCOMPARE(plugin()->countAccounts(), 0);
        QCOMPARE(plugin()->countBookings(), 0);
    }

    // Page 2 says what it does: the page names the storage account once, the
    // message names the service's own window once it started, and a window
    // that did not start is said so and the page stays.
    void setUpWindowIsNamedOnlyOnceStarted_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("says");
        QTest::newRow("started") << true << "Wir haben <b>das Einrichtungsfenster von kontolupe</b> für Sie geöffnet.";
        QTest::newRow("did not start") << false << "Das Einrichtungsfenster von kontolupe konnte nicht geöffnet werden.";
    }
    void setUpWindowIsNamedOnlyOnceStarted()
    {
        QFETCH(bool, starts);
        QFETCH(QString, says);
        m_service->finanzenStatus = FinanzenStatus(FinanzenStatus::NotRegistered);
        // Replaces the opener from init(), so m_opened stays empty in this test.
        setRunFileOpenerForTests([starts](const QString&) { return starts; });
        login();
        ScriptedUserInteraction script;
        QStringList pageTexts;
        script.answerDialog([&](QDialog& dialog) {
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction); // page 1: logged in already
            // The label texts must be collected before the forward action, which brings up the
            // message checked separately below.
            for (const QLabel* label : wizardOf(dialog).currentPage()->findChildren<QLabel*>())
                pageTexts << label->text();
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            wizardOf(dialog).reject();
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(nullptr);
        QVERIFY(pageTexts.contains(QStringLiteral("Ihr tolm:web-Konto ist noch nicht mit kontolupe verbunden oder es sind noch "
                                                  "keine Bankkonten eingerichtet.")));
        // Entries made while the wizard is open come before the wizard's own entry, so the first
        // one is the message about the set-up window.
        QCOMPARE(script.transcript().first().title, QStringLiteral("kontolupe einrichten"));
        QVERIFY2(script.transcript().first().text.startsWith(says), qPrintable(script.transcript().first().text));
        QVERIFY(!script.transcript().first().text.contains(QStringLiteral("Browser")));
        // Without a window nothing was set up there, so nothing is fetched.
        QCOMPARE(titlesOf(script).contains(QStringLiteral("Einrichtung von tolm:Banking fehlgeschlagen")), starts);
    }

    // Set up before, logged in with the case's account: the wizard opens on
    // the account choice with the stored choice ticked; a changed choice
    // ends with the message that the choice was edited.
    void secondRunOpensOnTheAccountChoice()
    {
        login();
        m_service->bookings = answerWith(threeBookings);
        KVO::BookingAccounts chosen;
        // Only spar, row 1, is chosen beforehand, hence the expected ticks Unchecked, Checked.
        // Ticking row 0 in the step adds giro and makes two stored accounts.
        chosen.appendAccount(account(QStringLiteral("spar"), QStringLiteral("Havelbank")));
        QVERIFY(plugin()->setVisibleBookingAccounts(chosen));
        ScriptedUserInteraction script;
        QList<int> ticks;
        script.answerDialog([&](QDialog& dialog) {
            auto* page3 = pageOf<BankingEinrichtungPage3>(dialog);
            if (!page3)
                return 0;
            for (int row = 0; row < page3->model()->rowCount(); ++row)
                ticks << page3->model()->index(row, KontenTableModel::UseColumn).data(Qt::CheckStateRole).toInt();
            tick(page3, 0, true);
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(nullptr);
        QCOMPARE(ticks, QList<int>({Qt::Unchecked, Qt::Checked}));
        QCOMPARE(plugin()->countAccounts(), 2);
        QCOMPARE(script.last().title, QStringLiteral("tolm:Banking - Kontoauswahl wurde bearbeitet"));
    }

    // No account ticked: "no" keeps the user on the page and stores nothing;
    // "yes" stores an empty choice, and the wizard ends without a message.
    void noAccountTicked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("finished");
        QTest::newRow("no") << int(KVO::DialogButton::No) << false;
        QTest::newRow("yes") << int(KVO::DialogButton::Yes) << true;
    }
    void noAccountTicked()
    {
        QFETCH(int, answer);
        QFETCH(bool, finished);
        login();
        m_service->bookings = answerWith(threeBookings);
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("giro"), QStringLiteral("Spreebank")));
        QVERIFY(plugin()->setVisibleBookingAccounts(chosen));
        ScriptedUserInteraction script;
        int result = -1;
        // Starts as false so that a step that gave up early fails the test in the "no" row too,
        // where the result merely has to differ from kCompleted.
        bool stayed = false;
        script.answerDialog([&](QDialog& dialog) {
            auto* page3 = pageOf<BankingEinrichtungPage3>(dialog);
            if (!page3)
                return 0;
            // Row 0 is giro, the one account chosen before, so this leaves no account ticked.
            tick(page3, 0, false);
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            result = wizardOf(dialog).result();
            // Holds for both answers: "no" keeps the user here, and "yes" finishes the wizard on
            // this page, its last.
            stayed = wizardOf(dialog).currentPage() == page3;
            return result;
        });
        // The question comes up during the forward action inside the step, so its answer must be
        // queued before the wizard starts.
        script.answerChoice(answer);
        startBankingEinrichtungWizard(nullptr);
        QCOMPARE(result == kvoOverlayWizzardDialog::kCompleted, finished);
        QVERIFY(stayed);
        QVERIFY(titlesOf(script).contains(QStringLiteral("Kein Konto ausgewählt")));
        QVERIFY(script.transcript().at(0).text.contains(QStringLiteral("ausgeschaltet"))); // set up before
        // With "yes" the empty choice replaces giro and 0 accounts remain; with "no" giro stays
        // stored, which makes 1.
        QCOMPARE(plugin()->countAccounts(), finished ? 0 : 1);
        // The two entries are the question and the wizard dialog itself; a closing message would
        // be a third.
        QCOMPARE(script.transcript().size(), 2); // no final message
    }

    // A case in the online storage belongs to the account of its ".acc"
    // companion: another account is logged out before the wizard opens, the
    // form offers the case's user, and page 1 refuses the other account.
    void caseOfAnotherAccount()
    {
        // Logs anna in first, so that there is another account for the wizard to log out.
        login();
        QTemporaryDir dir;
        cloudFile file;
        file.id = 7;
        file.accountId = QStringLiteral("bert-id");
        file.accountName = QStringLiteral("bert");
        QVERIFY(file.saveAsAccFile(dir.path()));
        RecordingWindow window;
        // The case gets its name in the same folder as the companion just written, which is how
        // the two belong together.
        window.setFName(dir.filePath(file.fileName()));
        KvoServices::DialogHelper::setMainWidget(&window);
        ScriptedUserInteraction script;
        bool loggedOut = false;
        bool refused = false;
        QString offeredUser;
        script.answerDialog([&](QDialog& dialog) {
            // Read before the form is filled in, as the state to check is the one in which the
            // wizard opens. The offered user name is likewise read before fillLogin() overwrites
            // it.
            loggedOut = !manager()->isLoggedIn();
            auto* page1 = pageOf<BankingEinrichtungPage1>(dialog);
            if (!page1)
                return 0;
            auto* user = page1->loginWidget()->findChild<QLineEdit*>(QStringLiteral("userName"));
            offeredUser = user->text();
            fillLogin(page1, QStringLiteral("anna"), QStringLiteral("pw-anna"));
            wizardOf(dialog).handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            refused = wizardOf(dialog).currentPage() == page1;
            wizardOf(dialog).reject();
            return wizardOf(dialog).result();
        });
        startBankingEinrichtungWizard(&window);
        // Reset before the checks, because a failing check returns from the test at once and the
        // window is a local that ends with it.
        KvoServices::DialogHelper::setMainWidget(nullptr);
        QVERIFY(loggedOut);
        QCOMPARE(offeredUser, QStringLiteral("bert"));
        QVERIFY(refused);
        QCOMPARE(plugin()->countAccounts(), 0);
    }

    // A sample case for banking needs no set-up; nothing is asked of the service.
    void sampleCaseNeedsNoSetUp()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(true), OptionKey::BankingFall, OptionSection::FileProperties);
        ScriptedUserInteraction script;
        startBankingEinrichtungWizard(nullptr);
        // An opened wizard would leave an entry of its own, so a single entry of kind Message
        // shows that it did not open.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Message);
        QVERIFY(script.last().text.contains(QStringLiteral("bereits vorbereitet")));
        QCOMPARE(m_service->bookingRequests, 0);
    }

    // Status 3 and 4 count as completed, 5 to 7 as failed. The texts are fragments searched for in
    // the message, and 6 and 7 share the one that invites another try.
    void identificationResult_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("3") << 3 << "Identifikation abgeschlossen" << "Sie sind jetzt identifiziert";
        QTest::newRow("4") << 4 << "Identifikation abgeschlossen" << "übermittelt";
        QTest::newRow("5") << 5 << "Identifikation fehlgeschlagen" << "wenden Sie sich an unseren Support";
        QTest::newRow("6") << 6 << "Identifikation fehlgeschlagen" << "jederzeit erneut";
        QTest::newRow("7") << 7 << "Identifikation fehlgeschlagen" << "jederzeit erneut";
    }
    void identificationResult()
    {
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScriptedUserInteraction script;
        showIdentificationResult(nullptr, status);
        QCOMPARE(script.last().title, title);
        QVERIFY2(script.last().text.contains(text), qPrintable(script.last().text));
    }

    // The booking refresh of the window: what the user learns for each
    // answer of the service, and what reaches the case.
    void refresh_data()
    {
        QTest::addColumn<bool>("sampleCase");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // Each row starts with g1 stored, so 1 means the case was left as it was. Only the
        // "changed" row, where all three bookings arrive, ends with 3.
        QTest::addColumn<int>("stored");
        const QByteArray full = serviceAnswer(threeBookings);
        // The full answer is scripted on purpose: if the sample case did ask the service, 3
        // bookings would be stored instead of 1.
        QTest::newRow("sample case") << true << 0 << full << "bereits auf dem neuesten Stand" << 1;
        QTest::newRow("not registered") << false << 10 << QByteArray() << "nicht als Kontolupe-Nutzer registriert" << 1;
        QTest::newRow("other error") << false << int(vnCloudAccessError::Timeout) << QByteArray()
                                     << "Beim Aktualisieren ihrer Buchungen ist ein Fehler aufgetreten." << 1;
        // The empty message stands for no message at all: broken JSON must leave both the
        // transcript and the stored booking untouched.
        QTest::newRow("unreadable") << false << 0 << QByteArray("{kaputt") << QString() << 1;
        QTest::newRow("unchanged") << false << 0 << serviceAnswer({threeBookings.at(0)}) << "bereits auf dem neuesten Stand" << 1;
        // An answer without bookings does not remove the stored one.
        QTest::newRow("none delivered") << false << 0 << serviceAnswer({}) << "bereits auf dem neuesten Stand" << 1;
        QTest::newRow("changed") << false << 0 << full << "erfolgreich aktualisiert" << 3;
    }
    void refresh()
    {
        QFETCH(bool, sampleCase);
        QFETCH(int, error);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(int, stored);
        login();
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(plugin()->setBookings({threeBookings.at(0)}, Source, a, b, c));
        if (sampleCase)
            vnOptionsGlobal::updateOptionData(DatenTyp(true), OptionKey::BankingFall, OptionSection::FileProperties);
        m_service->bookings = error ? CloudResult(vnCloudAccessError(vnCloudAccessError::ErrorType(error))) : CloudResult();
        // Set after the assignment above, which replaces the whole result and would discard the
        // data.
        m_service->bookings.data = answer;

        RecordingWindow window;
        ScriptedUserInteraction script;
        window.getBookingsFromKontolupe();
        if (message.isEmpty()) {
            QVERIFY(script.transcript().isEmpty());
        } else {
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY2(script.last().text.contains(message), qPrintable(script.last().text));
        }
        QCOMPARE(m_service->bookingRequests, sampleCase ? 0 : 1);
        QCOMPARE(plugin()->countBookings(), stored);
    }

    // Logged out, and the log-in dialog closed: the refresh ends quietly.
    void refreshNeedsTheLogIn()
    {
        RecordingWindow window;
        // No answer is queued for the log-in dialog. Its entry must be the only one, so no error
        // message may follow when it is closed.
        ScriptedUserInteraction script;
        window.getBookingsFromKontolupe();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Dialog);
        QCOMPARE(m_service->bookingRequests, 0);
    }

    // The booking button: hidden without a case, the set-up without chosen
    // accounts, else the count of bookings not used in the case.
    void bookingButton()
    {
        RecordingWindow window;
        window.setCaseOpen(false);
        auto* button = window.findChild<vnBookingButton*>(QStringLiteral("bookingButton"));
        QVERIFY(button);
        // isHidden() tells whether the button itself was hidden. isVisible() would be false in
        // either case here, since the window has not been shown yet.
        QVERIFY(button->isHidden());
        window.setCaseOpen(true);
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("tolm:Banking einrichten"));
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(plugin()->setBookings(threeBookings, Source, a, b, c));
        KVO::BookingAccounts chosen;
        chosen.appendAccount(account(QStringLiteral("giro"), QStringLiteral("Spreebank")));
        QVERIFY(plugin()->setVisibleBookingAccounts(chosen));
        // The bookings and the choice went straight into the plugin, so the window is told to
        // count again. Of the three bookings g1 and g2 belong to the chosen giro; s1 belongs to
        // spar and is left out, which gives 2.
        window.updateNumberOfUnassigendBookings();
        QCOMPARE(button->text(), QStringLiteral("2 Buchungen offen"));

        // It lies below the work area, never over a form's buttons.
        window.setCentralWidget(new QWidget);
        window.resize(900, 600);
        window.show();
        // The positions compared below are meaningful only once the window is on screen and its
        // layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Maps the button into window coordinates, the same ones the central widget's geometry
        // uses. At a width of 900 its right edge must lie beyond 450, in the right half.
        const QRect buttonRect(button->mapTo(&window, QPoint()), button->size());
        QVERIFY(!window.centralWidget()->geometry().intersects(buttonRect));
        QVERIFY(buttonRect.right() > window.width() / 2);
    }
};

// The include below brings in the generated meta-object code, needed because the Q_OBJECT class is
// defined in this source file and not in a header.
FENU_TEST_MAIN(BankingSetupTest)
#include "tst_bankingsetup.moc"
