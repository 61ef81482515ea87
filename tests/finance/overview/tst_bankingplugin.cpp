/*
 * Tests the banking plug-in from its calls down to the case file. Before each test a new plug-in
 * is registered with the booking factory over a fresh case; bookings and the account choice go in
 * through the plug-in, land in the case's Sks0001_ record and are read back through the plug-in.
 * The later tests save that case, alter the file by SQL where needed, and load it again, comparing
 * lists taken before the save with those after the load. The tests share the active case and the
 * factory, so each depends on the reset that comes first. A recurring rule is that a load takes a
 * file whole or refuses it.
 */
#include "fenutest.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/sks0001.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "casefilefixture.h"
#include "core/case/casefileerror.h"
#include "core/case/caserecords.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/params/hortelparameter.h"
#include "core/project/programmode.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "services/finance/overview/tolmbankingplugin.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Must stay above threeBookings: that constant calls booking() while the globals are being
// initialised, and globals of one source file are initialised in the order they are defined.
const QString Source = QStringLiteral("KONTOLUPE");

// The category is fixed, and one test looks up the form for exactly this number. Payee and time
// stay unset; a test that needs them sets them afterwards.
KVO::Booking booking(const QString& id, const QString& account, const QString& amount, const QDate& date)
{
    KVO::Booking b;
    b.setID(id);
    b.setSource(Source);
    b.setAccountID(account);
    b.setAmount(EuroType::fromText(amount));
    b.setDate(date);
    b.setCategory(QStringLiteral("2010100"), QStringLiteral("Arbeitsmittel"));
    return b;
}

KVO::BookingAccount account(const QString& id)
{
    KVO::BookingAccount a;
    a.setAccountID(id);
    a.setSource(Source);
    a.setAccountName(QStringLiteral("Girokonto"));
    a.setBank(QStringLiteral("Spreebank"));
    // The account number is derived from the id, "giro" giving "GIRO", so two accounts with
    // different ids also differ here.
    a.setKonto(id.toUpper());
    return a;
}

KVO::BookingAccounts accounts(const QStringList& ids)
{
    KVO::BookingAccounts list;
    for (const QString& id : ids)
        list.appendAccount(account(id));
    return list;
}

// Listed oldest first on purpose: the plug-in answers newest first, so the expected b3, b2, b1
// shows that it sorts. Two bookings belong to giro and one to spar, which makes counts for the
// chosen accounts differ from counts over the whole list.
const QList<KVO::Booking> threeBookings = {
    booking(QStringLiteral("b1"), QStringLiteral("giro"), QStringLiteral("-49.90"), QDate(2017, 3, 1)),
    booking(QStringLiteral("b2"), QStringLiteral("giro"), QStringLiteral("1925.27"), QDate(2017, 5, 31)),
    booking(QStringLiteral("b3"), QStringLiteral("spar"), QStringLiteral("12.00"), QDate(2017, 12, 29)),
};

// Whether the bookings hold each text they repeat (payee, category, account)
// as one copy.
bool eachTextHeldOnce(const QList<KVO::Booking>& bookings)
{
    // Maps a text to the first copy met. A later equal text must share that copy's buffer, which
    // isSharedWith tests; comparing by value would prove nothing. Empty texts are exempt, as they
    // need no buffer to share. The three kinds of text go into one map, so a payee equal to an
    // account id would have to share with it too.
    QHash<QString, QString> first;
    for (const KVO::Booking& held : bookings) {
        for (const QString& text : {held.getPerson(), held.getCategoryName(), held.getAccountID()}) {
            const auto known = first.constFind(text);
            if (known == first.cend())
                first.insert(text, text);
            else if (!text.isEmpty() && !known->isSharedWith(text))
                return false;
        }
    }
    return true;
}

QStringList idsOf(const QList<KVO::Booking>& list)
{
    QStringList ids;
    for (const KVO::Booking& b : list)
        ids << b.getID();
    return ids;
}

Steuer* activeCase()
{
    // Looked up at each call and not kept, because the tests delete, renew and reload the case
    // between calls.
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

KontoDB* bookkeeping()
{
    return GetKontoGlobalExternal(ProjektIndex::activeIndex(), true)->bookkeeping();
}

FabuDB* logbook()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    // Null when the case has no logbook; libraryRows then leaves the trips out of its counts.
    return logbook ? logbook->database() : nullptr;
}

// A booking of the bookkeeping with its two lines, in one transaction.
bool addJournalBooking(int number)
{
    KontoDB* db = bookkeeping();
    CaseWorkingCopy::Transaction transaction(*db);
    QSqlQuery query = db->query();
    const QVariantList line{number, 1200, 4930, 0, 1190, 0, QStringLiteral("Papier")};
    // The chain stops at the first statement that fails, so commit is reached only when the
    // booking and both its lines are in.
    return db->exec(query, QStringLiteral("INSERT INTO eurVerbucht VALUES (?, '2017-03-01', '2017-03-01', 'RE-1', "
                                          "'Papier', 0, 0, 0, '', 0, '2017-03-02T10:00:00')"),
                    {number})
        && db->exec(query, QStringLiteral("INSERT INTO eurVerbuchtBuchungszeilen VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{2 * number} + line)
        && db->exec(query, QStringLiteral("INSERT INTO eurVerbuchtBuchungszeilen VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{2 * number + 1} + line)
        && transaction.commit();
}

bool addTrip(int number)
{
    // Needs a case with a logbook, since the database is used without a check for null. The
    // calling test therefore switches on the FAHRTENBUCH bit of the program mode first.
    FabuDB* db = logbook();
    CaseWorkingCopy::Transaction transaction(*db);
    QSqlQuery query = db->query();
    return db->exec(query, QStringLiteral("INSERT INTO fabuFahrten VALUES(?, 1, 1, 0, 'Leipzig', 'Halle', '', '', '', "
                                          "'2017-03-01', '', 1000, '2017-03-01', '', 1570, '2017-03-01', 0, '2017-03-01')"),
                    {number})
        && transaction.commit();
}

// The rows of the libraries' tables the case holds (none without them).
QString libraryRows()
{
    // The counts form one text that can be compared before and after a change. In a fresh
    // bookkeeping, the first journal booking gives "1 2" for these two tables, one booking and two
    // lines, and the second gives "2 4"; half a booking would show as an odd number of lines.
    QStringList counts;
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    if (accounts && accounts->hasDatabase()) {
        for (const char* table : {"eurVerbucht", "eurVerbuchtBuchungszeilen"})
            counts << accounts->GetDBConnectKonto_Ptr()->value(QStringLiteral("SELECT count(*) FROM ") + table).toString();
    }
    if (FabuDB* trips = logbook())
        counts << trips->value(QStringLiteral("SELECT count(*) FROM fabuFahrten")).toString();
    return counts.join(QLatin1Char(' '));
}

} // namespace

class BankingPluginTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the factory it is registered with. startEdition clears the factory and sets a new
    // plug-in here, so a pointer copied from this field must not be used past that call.
    KVO::TolmBankingPlugin* m_plugin = nullptr;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the bookings of the one before.
    void init() { startEdition(QStringLiteral("HQ_STD")); }

    // Although a private slot, this is not run as a test, because Qt Test calls only slots without
    // parameters. editionGate calls it a second time, which replaces the case and plug-in that
    // init() made.
    void startEdition(const QString& edition)
    {
        CaseFileFixture::startAfresh();
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + edition});
        KVO::BookingFactory::instance()->clear();
        m_plugin = new KVO::TolmBankingPlugin;
        KVO::BookingFactory::instance()->addPlugin(0, m_plugin);
    }

    // Without a case, and with a case that has no bookings record, every
    // operation answers neutrally; the reading ones make no record.
    void neutralWithoutCaseOrRecord_data()
    {
        QTest::addColumn<bool>("withCase");
        QTest::newRow("no case") << false;
        QTest::newRow("no record") << true;
    }
    void neutralWithoutCaseOrRecord()
    {
        QFETCH(bool, withCase);
        if (!withCase)
            DeleteSteuerPtr(ProjektIndex::activeIndex());
        // Starts at 7 so that the 0 below shows the refused update resetting the count; a start at
        // 0 would hide a count left untouched.
        qint32 count = 7;
        QVERIFY(!m_plugin->updateBookings(threeBookings, count));
        QCOMPARE(count, 0);
        QVERIFY(m_plugin->getBookings(true).isEmpty());
        QVERIFY(m_plugin->hasChangedBookings()); // no record read: still changed
        QVERIFY(m_plugin->getBookingsForDialog(QStringLiteral("N_[M]\\N0001_"), true).isEmpty());
        // Assigning and reassigning report success even with nothing to work on, while
        // updateBookings above reports failure. Callers can't take true here as proof that a
        // booking was changed.
        QVERIFY(m_plugin->assignBookings(threeBookings, QStringLiteral("N_[M]\\N0001_"), QStringLiteral("n1_X")));
        QVERIFY(m_plugin->reassignBookingsForDialog(QStringLiteral("a"), QStringLiteral("b")));
        QCOMPARE(m_plugin->countBookings(), 0);
        QCOMPARE(m_plugin->countAccounts(), 0);
        QCOMPARE(m_plugin->countUnassignedBookings(), 0);
        QCOMPARE(m_plugin->countBookingsForActiveAccounts(), 0);
        QVERIFY(m_plugin->getVisibleBookingAccounts().isEmpty());
        if (withCase) {
            // Without the second argument GetDB only looks the record up, so null shows that none
            // of the calls above made one. The case must also still count as saved.
            QVERIFY(!activeCase()->GetDB(Sks0001_::path()));
            QCOMPARE(activeCase()->SichernNoetig(), 0);
            QVERIFY(!m_plugin->getCategories().isEmpty());
        } else {
            QVERIFY(m_plugin->getCategories().isEmpty());
            // The storing calls are tried only without a case. With one they would succeed and
            // make the record whose absence the other branch checks.
            QVERIFY(!m_plugin->setVisibleBookingAccounts(accounts({QStringLiteral("giro")})));
            qint32 added = 1, changed = 1, unchanged = 1;
            QVERIFY(!m_plugin->setBookings(threeBookings, Source, added, changed, unchanged));
        }
    }

    void storesThroughTheRecordAndTracksChanges()
    {
        // The counters start at 9 so that the zeros below show the refused call writing them. A
        // delivery is refused when it names no source, and likewise when it has no bookings.
        qint32 added = 9, changed = 9, unchanged = 9;
        QVERIFY(!m_plugin->setBookings(threeBookings, QString(), added, changed, unchanged));
        QCOMPARE(QList<qint32>({added, changed, unchanged}), QList<qint32>({0, 0, 0}));
        QVERIFY(!m_plugin->setBookings({}, Source, added, changed, unchanged));

        QVERIFY(m_plugin->setBookings(threeBookings, Source, added, changed, unchanged));
        // A new booking counts as added and as changed, so three new ones give 3, 3, 0 and not 3,
        // 0, 0. The same delivery repeated further down gives 0, 0, 3.
        QCOMPARE(QList<qint32>({added, changed, unchanged}), QList<qint32>({3, 3, 0}));
        QVERIFY(activeCase()->SichernNoetig() != 0);
        QVERIFY(dynamic_cast<Sks0001_*>(activeCase()->GetDB(Sks0001_::path())));

        // Reading clears the changed flag; a second read still gives the list.
        QCOMPARE(idsOf(m_plugin->getBookings(true)), QStringList({"b3", "b2", "b1"}));
        const QVector<KVO::BookingPathFragments> forms = m_plugin->getDatapathFragmentListForTaxCategory(QStringLiteral("2010100"));
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms.first().getPathFragment(), QStringLiteral("N_[M]\\N0002_"));
        QVERIFY(!m_plugin->hasChangedBookings());
        QCOMPARE(m_plugin->getBookings(true).size(), 3);

        // No choice yet: the chosen accounts' bookings are none.
        QVERIFY(m_plugin->getBookings(false).isEmpty());
        // With only giro chosen, b3 of the account spar drops out. The count of unassigned
        // bookings follows the choice as well: it is 2 although three are stored without a use.
        QVERIFY(m_plugin->setVisibleBookingAccounts(accounts({QStringLiteral("giro")})));
        QVERIFY(m_plugin->hasChangedBookings());
        QCOMPARE(m_plugin->countAccounts(), 1);
        QCOMPARE(idsOf(m_plugin->getBookings(false)), QStringList({"b2", "b1"}));
        QCOMPARE(m_plugin->countBookingsForActiveAccounts(), 2);
        QCOMPARE(m_plugin->countUnassignedBookings(), 2);

        // The same delivery again changes nothing.
        QVERIFY(m_plugin->setBookings(threeBookings, Source, added, changed, unchanged));
        QCOMPARE(QList<qint32>({added, changed, unchanged}), QList<qint32>({0, 0, 3}));

        // An assignment that changes something sets the flag, one that does not leaves it.
        m_plugin->getBookings(true);
        const QString form = QStringLiteral("N_[M]\\N0001_");
        QVERIFY(m_plugin->assignBookings({threeBookings.at(0)}, form, QStringLiteral("n1_Arbeitsmittel")));
        QVERIFY(m_plugin->hasChangedBookings());
        QCOMPARE(m_plugin->countUnassignedBookings(), 1);
        QCOMPARE(idsOf(m_plugin->getBookingsForDialog(form, true)), QStringList({"b1"}));
        // Reading clears the flag, so that whatever it shows after the repeated assignment comes
        // from that assignment alone.
        m_plugin->getBookings(true);
        QVERIFY(m_plugin->assignBookings({threeBookings.at(0)}, form, QStringLiteral("n1_Arbeitsmittel")));
        QVERIFY(!m_plugin->hasChangedBookings());
        // A source form that no booking names is no error: the call succeeds, moves nothing and
        // leaves the flag clear.
        QVERIFY(m_plugin->reassignBookingsForDialog(QStringLiteral("nowhere"), form));
        QVERIFY(!m_plugin->hasChangedBookings());
        // An empty target releases the booking instead of moving it, so the count of unassigned
        // bookings returns from 1 to 2.
        QVERIFY(m_plugin->reassignBookingsForDialog(form, QString()));
        QVERIFY(m_plugin->hasChangedBookings());
        QCOMPARE(m_plugin->countUnassignedBookings(), 2);

        // The usage of a booking comes back through updateBookings.
        KVO::Booking used = threeBookings.at(1);
        // This works on a copy; the store learns of the use only when updateBookings hands the
        // copy back. Of giro's two bookings b2 is then in use, which leaves one unassigned.
        used.setAssigned(true);
        used.setUsage(form, QStringLiteral("n1_Arbeitslohn"));
        qint32 count = 0;
        m_plugin->getBookings(true);
        QVERIFY(m_plugin->updateBookings({used}, count));
        QCOMPARE(count, 1);
        QVERIFY(m_plugin->hasChangedBookings());
        QCOMPARE(m_plugin->countUnassignedBookings(), 1);
    }

    // Editions other than "HQ_*", and "*XKT*" ones, read no choice.
    void editionGate_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("accounts");
        QTest::newRow("standard") << "HQ_STD" << 1;
        QTest::newRow("XKT") << "HQ_XKT_STD" << 0;
        QTest::newRow("other line") << "KV_STD" << 0;
    }
    void editionGate()
    {
        QFETCH(QString, edition);
        QFETCH(int, accounts);
        startEdition(edition);
        // The leading :: is needed because the local variable accounts hides the function of that
        // name. Setting the choice succeeds in every edition tested here; the gate shows only when
        // the choice is read.
        QVERIFY(m_plugin->setVisibleBookingAccounts(::accounts({QStringLiteral("giro")})));
        QCOMPARE(m_plugin->getVisibleBookingAccounts().countAccounts(), accounts);
        QCOMPARE(m_plugin->countAccounts(), accounts);
        // Equals the plug-in's own count because startEdition left this plug-in as the only one in
        // the factory.
        QCOMPARE(KVO::BookingFactory::instance()->countActiveAccounts(), accounts);
    }

    // Bookings, their usage and the choice survive a save and a load; the
    // load leaves the case unchanged; rows of other kinds stay as they were.
    void savedAndReloaded()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bank.case"));
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(m_plugin->setBookings(threeBookings, Source, a, b, c));
        QVERIFY(m_plugin->setVisibleBookingAccounts(accounts({QStringLiteral("giro"), QStringLiteral("spar")})));
        // Both accounts are chosen and one booking, b3, is put to use, so two of three must still
        // count as unassigned after the load.
        QVERIFY(m_plugin->assignBookings({threeBookings.at(2)}, QStringLiteral("KAP_[M]\\KAP0001_"), QStringLiteral("kap1_Zinsen")));
        // A row of kind 40 belongs to neither the bookings nor the choice, which are kinds 1 and
        // 2. The load must leave it in the case's tables while it moves the others into the
        // record, which is why exactly one row remains there below.
        activeCase()->recordTables().append(CaseRecordTables::kBookings, {500, 1, 40, QStringLiteral("2018-01-01T00:00:00"), "kept"});
        const QList<KVO::Booking> before = m_plugin->getBookings(true);
        const QString choiceBefore = m_plugin->getVisibleBookingAccounts().toJSON();

        QCOMPARE(vn_sichernDB(file, ProjektIndex::activeIndex()), int(CaseFileOk));
        QCOMPARE(vn_sichernDB(file, ProjektIndex::activeIndex()), int(CaseFileOk)); // a second save writes no row twice
        // Empties the open case first; the count of 0 proves that what is compared after the load
        // came from the file.
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(m_plugin->countBookings(), 0);
        QCOMPARE(vn_ladenDB(file, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));

        QCOMPARE(m_plugin->getBookings(true), before);
        QCOMPARE(m_plugin->getVisibleBookingAccounts().toJSON(), choiceBefore);
        QCOMPARE(m_plugin->countUnassignedBookings(), 2);
        QCOMPARE(activeCase()->SichernNoetig(), 0);
        const CaseRecordRows rest = activeCase()->recordTables().rows(CaseRecordTables::kBookings);
        QCOMPARE(rest.size(), 1);
        QCOMPARE(rest.first().content, QByteArray("kept"));

        // Clearing away empty records keeps the bookings.
        activeCase()->killAllEmpty();
        QCOMPARE(m_plugin->countBookings(), 3);
    }

    // The save writes the bookings, the bookkeeping and the logbook as they
    // were when it began, while the case goes on changing before their rows
    // are made: the change is not in the file, whole or half, and stays
    // unsaved; the next save takes it.
    void aChangeDuringTheWriteStaysUnsaved_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a booking delivered") << 0;
        QTest::newRow("a booking used in a form") << 1;
        QTest::newRow("the account choice") << 2;
        QTest::newRow("a booking of the bookkeeping with its lines") << 3;
        QTest::newRow("a trip of the logbook") << 4;
    }
    void aChangeDuringTheWriteStaysUnsaved()
    {
        // The plug-in state, the choice and the library counts are taken before the save and again
        // after the change. The first file must then give back the earlier state and the second
        // file the later one.
        QFETCH(int, change);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bank.case"));
        const QString next = dir.filePath(QStringLiteral("next.case"));
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(m_plugin->setBookings(threeBookings, Source, a, b, c));
        QVERIFY(m_plugin->setVisibleBookingAccounts(accounts({QStringLiteral("giro")})));
        // Puts a first booking into the file's state, so the load has to bring back one booking
        // with its lines and not merely an empty bookkeeping.
        if (change == 3)
            QVERIFY(addJournalBooking(1));
        if (change == 4) {
            activeCase()->setProgramMode(activeCase()->programMode() | quint32(PROGRAM_MODE::FAHRTENBUCH));
            QVERIFY(addTrip(1));
        }
        const QList<KVO::Booking> before = m_plugin->getBookings(true);
        const QString choiceBefore = m_plugin->getVisibleBookingAccounts().toJSON();
        const QString rowsBefore = libraryRows();

        bool changed = false;
        // The callback runs once the save has begun, and write() does the writing. Making the
        // change before calling write() puts it exactly between the two, without a second thread
        // or any timing. Its result must be returned, as it becomes the result of the save.
        const CaseFileResult saved = CaseStore::saveCase(
            file, ProjektIndex::activeIndex(), CaseStore::Existing::Replace, [&](const CaseStore::Write& write) {
                if (change == 0)
                    changed = m_plugin->setBookings({booking(QStringLiteral("b4"), QStringLiteral("giro"),
                                                             QStringLiteral("7.00"), QDate(2017, 6, 1))},
                                                    Source, a, b, c);
                else if (change == 1)
                    changed = m_plugin->assignBookings({threeBookings.at(0)}, QStringLiteral("N_[M]\\N0001_"),
                                                       QStringLiteral("n1_Arbeitsmittel"));
                else if (change == 2)
                    changed = m_plugin->setVisibleBookingAccounts(
                        accounts({QStringLiteral("giro"), QStringLiteral("spar")}));
                else if (change == 3)
                    changed = addJournalBooking(2);
                else
                    changed = addTrip(2);
                return write();
            });
        // Checked outside the callback: had the change failed, both files would hold the same
        // state and the test would prove nothing.
        QVERIFY(changed);
        QCOMPARE(saved.code, int(CaseFileOk));
        QVERIFY(activeCase()->SichernNoetig() != 0);
        const QList<KVO::Booking> after = m_plugin->getBookings(true);
        const QString choiceAfter = m_plugin->getVisibleBookingAccounts().toJSON();
        const QString rowsAfter = libraryRows();
        // Each change shows in only some of the three views, so it is enough that one differs.
        // This guards against a change that reports success but leaves no trace.
        QVERIFY(after != before || choiceAfter != choiceBefore || rowsAfter != rowsBefore);
        QCOMPARE(vn_sichernDB(next, ProjektIndex::activeIndex()), int(CaseFileOk));
        QCOMPARE(activeCase()->SichernNoetig(), 0);

        QCOMPARE(vn_ladenDB(file, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(m_plugin->getBookings(true), before);
        QCOMPARE(m_plugin->getVisibleBookingAccounts().toJSON(), choiceBefore);
        QCOMPARE(libraryRows(), rowsBefore);
        QCOMPARE(vn_ladenDB(next, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(m_plugin->getBookings(true), after);
        QCOMPARE(m_plugin->getVisibleBookingAccounts().toJSON(), choiceAfter);
        QCOMPARE(libraryRows(), rowsAfter);
    }

    // A case with more bookings than one reader takes: they come in whole,
    // newest first whatever order the file holds (rowids in another order
    // or with gaps), whether the file was read ahead (as the case named on
    // the command line) or at the load; a row of another kind among them
    // stays in the case's tables; one malformed row in any piece refuses
    // the file and leaves the open case as it was.
    void manyBookingsLoadWholeOrNotAtAll_data()
    {
        // Negating the rowids turns the order of the rows around without touching their content.
        const QStringList oldestFirst = {QStringLiteral("UPDATE bookings SET rowid = -rowid")};
        // Multiplying by 7 leaves at least six free numbers between neighbours, so the rowid after
        // the one at offset 5000 is certain to be free for the added row. That row has kind 9 and
        // content that is not text.
        const QStringList gaps = {QStringLiteral("UPDATE bookings SET rowid = rowid * 7 + 100000"),
                                  QStringLiteral("INSERT INTO bookings VALUES ((SELECT rowid + 1 FROM bookings ORDER BY "
                                                 "rowid LIMIT 1 OFFSET 5000), 1, 9, '2018-01-02T03:04:05', x'00ff10')")};
        // damagedRow is an offset in rowid order, with -1 for an intact file. narrow chooses how
        // the read-ahead begins and has no effect when preload is false.
        QTest::addColumn<bool>("preload");
        QTest::addColumn<QStringList>("renumber");
        QTest::addColumn<int>("damagedRow");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("read ahead") << true << QStringList() << -1 << false;
        QTest::newRow("read at the load, file oldest first") << false << oldestFirst << -1 << false;
        QTest::newRow("read ahead, first piece damaged") << true << QStringList() << 2 << false;
        QTest::newRow("read at the load, last piece damaged") << false << QStringList() << 12000 << false;
        QTest::newRow("read ahead narrow, widened by the load") << true << QStringList() << -1 << true;
        QTest::newRow("read ahead narrow, rowids with gaps, another row among them") << true << gaps << -1 << true;
        QTest::newRow("read ahead narrow, a middle piece damaged") << true << gaps << 6000 << true;
    }
    void manyBookingsLoadWholeOrNotAtAll()
    {
        QFETCH(bool, preload);
        QFETCH(QStringList, renumber);
        QFETCH(int, damagedRow);
        QFETCH(bool, narrow);
        const int count = 12003;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bank.case"));
        QList<KVO::Booking> many;
        for (int i = 0; i < count; ++i) {
            // Days out of order; each at a time of its own, so the order is
            // the same whatever order the file holds.
            many.append(booking(QStringLiteral("b%1").arg(i), i % 2 ? QStringLiteral("giro") : QStringLiteral("spar"),
                                QStringLiteral("%1.00").arg(i), QDate(2017, 1, 1).addDays((i * 7) % 365)));
            // The days repeat: 7 * 365 is a multiple of 365, so bookings 0 and 365 both fall on 1
            // January, and only the time tells them apart. The largest offset, 12002 seconds, is
            // 03:20:02, so the time does not wrap past midnight.
            many.last().setTime(QTime(0, 0).addSecs(i));
            // Texts the load shares between bookings, in runs and alternating.
            many.last().setPerson(QStringLiteral("Zahler %1").arg(i / 3 % 4));
            // For i = 7 the payee is "Zahler 2", the category number 208021 and its name
            // "Kategorie 1". Number and name run in cycles of two and three, so one number appears
            // with different names, which are still to be shared.
            many.last().setCategory(QStringLiteral("20802%1").arg(i % 2), QStringLiteral("Kategorie %1").arg(i % 3));
        }
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(m_plugin->setBookings(many, Source, a, b, c));
        QVERIFY(m_plugin->setVisibleBookingAccounts(accounts({QStringLiteral("giro")})));
        const QList<KVO::Booking> saved = m_plugin->getBookings(true);
        const QStringList all = idsOf(saved);
        const QStringList chosen = idsOf(m_plugin->getBookings(false));
        QCOMPARE(vn_sichernDB(file, ProjektIndex::activeIndex()), int(CaseFileOk));
        if (!renumber.isEmpty())
            CaseFileFixture::runSql(file, renumber);
        if (damagedRow >= 0)
            CaseFileFixture::runSql(file, {QStringLiteral("UPDATE bookings SET content = '{\"id\": ' WHERE rowid = "
                                                          "(SELECT rowid FROM bookings ORDER BY rowid LIMIT 1 OFFSET %1)")
                                               .arg(damagedRow)});

        vn_neuesProjekt(ProjektIndex::activeIndex());
        // The open case gets a content of its own, so a refused load can be told from one that
        // emptied the case, and the save during the read-ahead has something recognisable to
        // write.
        QVERIFY(m_plugin->setBookings(threeBookings, Source, a, b, c));
        // A save while the file is read ahead saves the open case, whole.
        const QString other = dir.filePath(QStringLiteral("other.case"));
        if (preload) {
            CaseStore::preload(file, narrow ? CasePreloader::Begin::NowNarrow : CasePreloader::Begin::Now);
            QCOMPARE(vn_sichernDB(other, ProjektIndex::activeIndex()), int(CaseFileOk));
        }
        const int loaded = vn_ladenDB(file, ProjektIndex::activeIndex(), 0, nullptr, 0);
        if (damagedRow >= 0) {
            QCOMPARE(loaded, int(CaseFileDamaged));
            QCOMPARE(idsOf(m_plugin->getBookings(true)), QStringList({"b3", "b2", "b1"}));
            return;
        }
        QCOMPARE(loaded, int(CaseFileOk));
        const CaseRecordRows others = GetSteuerPtr(ProjektIndex::activeIndex())->recordTables().rows(CaseRecordTables::kBookings);
        // Only the list with two statements adds the row of another kind; the one that merely
        // reverses the order has a single statement.
        QCOMPARE(others.size(), renumber.size() > 1 ? 1 : 0);
        if (!others.isEmpty())
            QCOMPARE(others.first().content, QByteArray("\x00\xff\x10", 3));
        QCOMPARE(idsOf(m_plugin->getBookings(true)), all);
        QVERIFY(m_plugin->getBookings(true) == saved);
        QCOMPARE(idsOf(m_plugin->getBookings(false)), chosen);
        // No booking has been assigned, so the count equals the number in the chosen account: the
        // odd i from 0 to 12002, which is 6001.
        QCOMPARE(m_plugin->countUnassignedBookings(), chosen.size());
        // Each repeated text held once, across the pieces as within one; the
        // store goes on with that pool: a booking delivered later shares it.
        QVERIFY(eachTextHeldOnce(m_plugin->getBookings(true)));
        // Account and payee repeat texts already in the store but arrive in buffers of their own,
        // so they can be shared afterwards only if the store replaces them with its held copies.
        KVO::Booking later = booking(QStringLiteral("later"), QStringLiteral("giro"), QStringLiteral("1.00"), QDate(2017, 6, 1));
        later.setPerson(QStringLiteral("Zahler 1"));
        QVERIFY(m_plugin->setBookings({later}, Source, a, b, c));
        QCOMPARE(a, 1);
        QVERIFY(eachTextHeldOnce(m_plugin->getBookings(true)));
        if (preload) {
            // The file saved during the read-ahead must hold the three bookings open at that time,
            // and none of those being read.
            QCOMPARE(vn_ladenDB(other, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
            QCOMPARE(idsOf(m_plugin->getBookings(true)), QStringList({"b3", "b2", "b1"}));
        }
    }

    // A record made from the rows its case's tables hold (as in a copy of a
    // case) reads them in pieces side by side, as a load does: whole and in
    // order, or, at a malformed row in any piece, not at all, the rows left
    // where they were.
    void aRecordMadeFromItsRowsTakesThemWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("damagedRow");
        QTest::newRow("many rows") << -1;
        QTest::newRow("a later piece damaged") << 9000;
    }
    void aRecordMadeFromItsRowsTakesThemWholeOrNotAtAll()
    {
        QFETCH(int, damagedRow);
        QList<KVO::Booking> many;
        // No time is set, and up to 33 bookings fall on one day, so comparing the ids below also
        // covers the order among bookings of the same day.
        for (int i = 0; i < 12003; ++i)
            many.append(booking(QStringLiteral("b%1").arg(i), QStringLiteral("giro"), QStringLiteral("%1.00").arg(i),
                                QDate(2017, 1, 1).addDays(i % 365)));
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(m_plugin->setBookings(many, Source, a, b, c));
        const auto* record = dynamic_cast<const Sks0001_*>(activeCase()->GetDB(Sks0001_::path()));
        QVERIFY(record);
        CaseRecordTables tables;
        // rowsToWrite() returns a function that fills the tables it is given, so the rows are
        // obtained here without saving a file.
        record->rowsToWrite()(tables);
        CaseRecordRows rows = tables.rows(CaseRecordTables::kBookings);
        if (damagedRow >= 0) {
            rows[damagedRow].content = "{\"id\": ";
            tables.setRows(CaseRecordTables::kBookings, rows);
        }

        Steuer copy(activeCase()->programMode(), activeCase()->taxYear());
        copy.setRecordTables(tables);
        // With true as second argument GetDB makes the missing record, and making it is what reads
        // the rows set on the copy just before. The tables must therefore be in place first.
        const auto* made = dynamic_cast<const Sks0001_*>(copy.GetDB(Sks0001_::path(), true));
        QVERIFY(made);
        const CaseRecordRows left = copy.recordTables().rows(CaseRecordTables::kBookings);
        if (damagedRow >= 0) {
            // The record exists even after a malformed row, but it is empty, and the untouched
            // number of rows shows that none was taken out before the damage was found.
            QVERIFY(made->getBookings(true).isEmpty());
            QCOMPARE(left.size(), rows.size());
            return;
        }
        // On success the rows have moved into the record; left in the tables as well, they would
        // be held twice.
        QVERIFY(left.isEmpty());
        QCOMPARE(idsOf(made->getBookings(true)), idsOf(record->getBookings(true)));
        QVERIFY(made->getBookings(true) == record->getBookings(true));
        QVERIFY(eachTextHeldOnce(made->getBookings(true)));
    }

    void damagedRowIsRefused_data()
    {
        // Kind 1 is a booking and kind 2 the account choice. The contents fail at different
        // depths: broken JSON, valid JSON lacking a required field, a date in the wrong form, and
        // an object where a list is expected.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("content");
        QTest::newRow("booking not JSON") << 1 << "{\"id\": ";
        QTest::newRow("booking without id") << 1 << "{\"source\": \"KONTOLUPE\"}";
        QTest::newRow("booking with a bad date") << 1 << "{\"id\": \"x\", \"source\": \"KONTOLUPE\", \"date\": \"31.03.2017\"}";
        QTest::newRow("choice not a list") << 2 << "{\"id\": \"giro\"}";
    }
    void damagedRowIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, content);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bank.case"));
        qint32 a = 0, b = 0, c = 0;
        QVERIFY(m_plugin->setBookings(threeBookings, Source, a, b, c));
        QCOMPARE(vn_sichernDB(file, ProjektIndex::activeIndex()), int(CaseFileOk));
        // The bad row joins three good ones, so the refusal shows that one row is enough to reject
        // the file. Single quotes are doubled because the content stands inside an SQL text
        // literal.
        CaseFileFixture::runSql(file, {QStringLiteral("INSERT INTO bookings VALUES (99, 3, %1, '2018-01-01T00:00:00', '%2')")
                                           .arg(kind)
                                           .arg(QString(content).replace(QLatin1Char('\''), QLatin1String("''")))});
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(vn_ladenDB(file, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileDamaged));
    }
};

FENU_TEST_MAIN(BankingPluginTest)
#include "tst_bankingplugin.moc"
