/*
 * Checks how a new logbook takes over the master data of last year's case file. A helper fills a
 * case by SQL, saves it to a file and gives its slot back; FabuUebernahme then loads that file
 * into a spare slot, judges its kind and year, counts what it offers and copies the chosen parts
 * into a target database. Slots are shared by the whole program, so the tests also check that the
 * spare one is occupied only as long as it has to be.
 */
#include "fenutest.h"
#include "fabuabfrage.h"

#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "logbook/fabuuebernahme.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/project/programmode.h"

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A logbook case of the year, written through the case store: driver 1,
// places 1 and 2 with a route, vehicle 1 (start 1000, holder 1) whose trips
// of the year end at 1570 and 1640 (a deleted one at 9000), a partner at
// place 2, a purpose, a cost kind, a running and an ended recurring cost.
void writeLogbook(const QString& path, quint32 mode, int year)
{
    // A case has to sit in a slot to be saved, so a free one is borrowed here and released before
    // the helper returns.
    const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(slot);
    // Mode and year are what FabuUebernahme later accepts or refuses the file by.
    steuer->setProgramMode(mode);
    steuer->setTaxYear(year);
    if (FabuGlobal* logbook = GetFabuGlobalExternal(slot.slot())) {
        FabuDB& db = *logbook->database();
        QSqlQuery query = db.query();
        // An INSERT without column names needs a value for each column, so a change to one of
        // these tables has to be carried over here. The statement itself is the failure message,
        // which shows the one that no longer fits.
        for (const char* sql : {
                 "INSERT INTO fabuFahrer VALUES(1, 'Vogt', 'Anna', '', '', '')",
                 "INSERT INTO fabuOrte VALUES(1, 'Leipzig', 1)",
                 "INSERT INTO fabuOrte VALUES(2, 'Halle', 0)",
                 "INSERT INTO fabuRouten VALUES(1, 1, 2, 'A 14', 42)",
                 "INSERT INTO fabuFahrzeuge VALUES(1, 'L-AV 1', 0, '', 0, 0, 0, '', 0, 0, 0, 1, 1, 1, 1000, 0, 0, 'Diesel', 'l', '', '')",
                 "INSERT INTO fabuFahrten VALUES(1, 1, 1, 0, 'Leipzig', 'Halle', '', '', '', '2016-03-01', '', 1000, '2016-03-01', '', "
                 "1570, '2016-03-01', 0, '2016-03-01')",
                 "INSERT INTO fabuFahrten VALUES(2, 1, 1, 0, 'Halle', 'Leipzig', '', '', '', '2016-12-30', '', 1570, '2016-12-30', '', "
                 "1640, '2016-12-30', 0, '2016-12-30')",
                 "INSERT INTO fabuFahrten VALUES(3, 1, 1, 3, 'A', 'B', '', '', '', '2016-12-31', '', 1640, '2016-12-31', '', "
                 "9000, '2016-12-31', 1, '2016-12-31')",
                 "INSERT INTO fabuGeschaeftspartner VALUES(1, 'Saale GmbH', 2)",
                 "INSERT INTO fabuZwecke VALUES(1, 'Abnahme')",
                 "INSERT INTO fabuKostenarten VALUES(1, 'Versicherung', 0, 5)",
                 "INSERT INTO fabuKosten VALUES(1, 1, '2016-05-02', 1, '', 'Versicherung', 8000, 0, 0, '')",
                 "INSERT INTO fabuRegelmaessig VALUES(1, 'Versicherung', 1, 1, 8000, 0, 1, '2017-01-15', '', 0)",
                 "INSERT INTO fabuRegelmaessig VALUES(2, 'Alt', 1, 1, 100, 0, 1, '', '2016-06-01', 0)",
             })
            QVERIFY2(db.exec(query, QLatin1String(sql)), sql);
    }
    // The result is kept until the slot has been released: QCOMPARE leaves the function on
    // failure, and the slot would stay occupied for whatever runs next.
    const int saved = CaseStore::save(path, slot);
    DeleteSteuerPtr(slot);
    QCOMPARE(saved, int(CaseFileOk));
}

} // namespace

class FabuUebernahmeTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void takesTheChosenPartsWithTheLastOdometer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vogt.fabu2016"));
        writeLogbook(path, quint32(PROGRAM_MODE::FAHRTENBUCH), 2016);
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        {
            // source occupies the slot for as long as it lives. The block around it ends that life
            // before the last check of this test.
            FabuUebernahme source(path, 2017, slot);
            QCOMPARE(source.fehler(), QString());
            const FabuUebernahme::Teile all;
            // The file has two recurring costs but only one is offered, because the other ended on
            // 2016-06-01, before the new year begins.
            QCOMPARE(source.vorhanden().text(all), QStringLiteral("1 Fahrzeug, 1 Fahrer, 1 Geschäftspartner, 2 Orte, 1 Route, 1 Zweck, "
                                                                  "1 Kostenart, 1 regelmäßige Kosten"));
            FabuDB target;
            QSqlQuery query = target.query();
            // An entry that is already in the target, to show that a take-over replaces a chosen
            // list: afterwards only the purpose from the file is left.
            QVERIFY(target.exec(query, QStringLiteral("INSERT INTO fabuZwecke VALUES(7, 'alt')")));
            FabuUebernahme::Anzahl taken;
            QVERIFY(source.uebernehmen(target, all, &taken));
            QCOMPARE(taken.fahrzeuge, 1);
            // The deleted trip does not count; trips and costs stay with their year.
            QCOMPARE(zeilen(target, QStringLiteral("SELECT Kennzeichen || ' ' || Anfangskilometerstand || ' ' || HalterID FROM fabuFahrzeuge")),
                     QStringLiteral("L-AV 1 1640 1"));
            QCOMPARE(zeilen(target, QStringLiteral("SELECT Zweck FROM fabuZwecke")), QStringLiteral("Abnahme"));
            QCOMPARE(zeilen(target, QStringLiteral("SELECT (SELECT COUNT(*) FROM fabuFahrten) + (SELECT COUNT(*) FROM fabuKosten)")),
                     QStringLiteral("0"));
            QCOMPARE(zeilen(target, QStringLiteral("SELECT Bezeichnung FROM fabuRegelmaessig")), QStringLiteral("Versicherung"));

            // Without drivers and places what names them names none or stays behind.
            FabuUebernahme::Teile some;
            some.fahrer = false;
            some.orte = false;
            // This goes into the target that the first call has filled, so the zeros expected
            // below also show that the earlier rows were replaced.
            QVERIFY(source.uebernehmen(target, some, &taken));
            QCOMPARE(zeilen(target, QStringLiteral("SELECT HalterID || ' ' || StandardFahrerID FROM fabuFahrzeuge")), QStringLiteral("0 0"));
            QCOMPARE(zeilen(target, QStringLiteral("SELECT OrtID FROM fabuGeschaeftspartner")), QStringLiteral("0"));
            // Routes are still chosen, but a route can't exist without its two places, so none is
            // taken. The text therefore says "0 Routen", whereas drivers and places, which weren't
            // chosen, don't appear in it at all.
            QCOMPARE(taken.routen, 0);
            QCOMPARE(taken.text(some), QStringLiteral("1 Fahrzeug, 1 Geschäftspartner, 0 Routen, 1 Zweck, 1 Kostenart, 1 regelmäßige Kosten"));
            QVERIFY(GetSteuerPtr(slot));
        }
        // The spare slot is free again.
        QVERIFY(!GetSteuerPtr(slot));
    }

    void refusesWhatIsNotLastYearsLogbook_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two years back") << quint32(PROGRAM_MODE::FAHRTENBUCH) << 2015
                                        << "Die Datei \"alt.fall\" ist das Fahrtenbuch 2015, nicht das des Vorjahres 2016.";
        // The year would be right here, so the kind of case alone is the reason for the refusal.
        QTest::newRow("a profit case") << quint32(PROGRAM_MODE::EUE) << 2016 << "Die Datei \"alt.fall\" ist kein Fahrtenbuch.";
        // Mode 0 tells the test to write a plain text file instead of a case; the year is not used
        // then.
        QTest::newRow("no case file") << quint32(0) << 0 << "Die Datei \"alt.fall\" ist kein Fall dieses Programms.";
    }

    void refusesWhatIsNotLastYearsLogbook()
    {
        QFETCH(quint32, mode);
        QFETCH(int, year);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The name gives away neither kind nor year, so the refusal has to come from the content
        // of the file.
        const QString path = dir.filePath(QStringLiteral("alt.fall"));
        if (mode != 0) {
            writeLogbook(path, mode, year);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kein Fall");
        }
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        FabuUebernahme source(path, 2017, slot);
        QCOMPARE(source.fehler(), reason);
        // After a refusal the slot must be free while source still exists, unlike after a
        // successful load, where it is held until the end.
        QVERIFY(!GetSteuerPtr(slot));
        FabuDB target;
        // A refused source has to decline the take-over as well; no counts are asked for here.
        QVERIFY(!source.uebernehmen(target, FabuUebernahme::Teile(), nullptr));
    }
};

FENU_TEST_MAIN(FabuUebernahmeTest)
#include "tst_fabuuebernahme.moc"
