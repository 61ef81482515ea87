/*
 * Drives the logbook's table classes against a new FabuDB in each test and compares what they hand
 * out with what raw SQL finds in the same database. Values travel as maps of German-format text:
 * lesen gives a record, a test alters it, speichern checks and stores it, and the errors come back
 * keyed by field. Stored trips also fill the lists of places, routes, partners and purposes, from
 * which the next trip takes its choices. The helpers create driver, vehicle and trip in that
 * order, since a trip refers to the other two by id. Trip tables are given their day as an
 * argument, so the expected dates don't depend on the clock.
 */
#include "fenutest.h"

#include "logbook/fabudb.h"
#include "logbook/fabulisten.h"
#include "logbook/fabutabellen.h"

#include <QSqlQuery>

namespace {

// Equal to the date of the trip that fahrt() builds, and earlier than the days used for later
// changes, so a moved date stands out in the comparisons.
const QDate kEntered(2017, 3, 1);

// A vehicle (start odometer 1000) of the given protection and driver 1; the
// vehicle's id.
qint64 fahrzeug(FabuDB& db, bool geschuetzt)
{
    // The driver goes in before the vehicle, so that in a new database it has id 1, which fahrt()
    // and the deletion test use as a literal.
    FabuTabelle drivers(FabuTabelle::Fahrer, db);
    qint64 driver = 0;
    drivers.speichern(driver, {{QStringLiteral("Name"), QStringLiteral("Vogt")}});
    FabuTabelle vehicles(FabuTabelle::Fahrzeuge, db);
    // Reading id 0 gives the defaults of a new record. Only what the tests depend on is
    // overwritten; the remaining fields keep values that speichern accepts.
    DatenTabelle::Werte werte = vehicles.lesen(0);
    werte.insert(QStringLiteral("Kennzeichen"), geschuetzt ? QStringLiteral("B-XY 1") : QStringLiteral("B-Q 2"));
    werte.insert(QStringLiteral("Anfangskilometerstand"), QStringLiteral("1000"));
    werte.insert(QStringLiteral("geschuetzt"), geschuetzt ? QStringLiteral("1") : QStringLiteral("0"));
    // An id of 0 makes speichern insert a record and write the new id back through the reference;
    // another id changes that record.
    qint64 id = 0;
    const FeldFehler fehler = vehicles.speichern(id, werte);
    // The errors are keyed by field name, so an empty result means stored. A refusal is turned
    // into 0, which is never a stored vehicle's id and which speichern later refuses as a trip's
    // FahrzeugID.
    return fehler.isEmpty() ? id : 0;
}

// A trip of the vehicle by driver 1.
DatenTabelle::Werte fahrt(qint64 vehicle)
{
    // The departure at 1000 equals the vehicle's start odometer, the lowest reading still
    // accepted, and the trip is 1570 - 1000 = 570 km long. Purpose, partner and stop are left out,
    // so the trip has the bare minimum and a test adds what it needs.
    return {{QStringLiteral("FahrzeugID"), QString::number(vehicle)},
            {QStringLiteral("FahrerID"), QStringLiteral("1")},
            {QStringLiteral("Start"), QStringLiteral("Berlin")},
            {QStringLiteral("Ziel"), QStringLiteral("Köln")},
            {QStringLiteral("DatumAbfahrt"), QStringLiteral("01.03.2017")},
            {QStringLiteral("ZeitAbfahrt"), QStringLiteral("08:00")},
            {QStringLiteral("KilometerstandAbfahrt"), QStringLiteral("1000")},
            {QStringLiteral("DatumAnkunft"), QStringLiteral("01.03.2017")},
            {QStringLiteral("ZeitAnkunft"), QStringLiteral("14:00")},
            {QStringLiteral("KilometerstandAnkunft"), QStringLiteral("1570")}};
}

// Reads the row past the table class, because a trip marked as deleted no longer appears in
// zeilen(). A missing row gives an empty list, which the deletion test expects for a trip that was
// really removed.
QVariantList row(FabuDB& db, qint64 trip)
{
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT Erfassungsdatum, LetzteAenderung, geloescht FROM fabuFahrten WHERE FahrtID = ?"),
                 {trip})
        || !query.next())
        return {};
    return {query.value(0), query.value(1), query.value(2)};
}

} // namespace

// Qt Test runs each private slot as a test, apart from init and those ending in _data, which
// supply the rows for the test of the same name. Every test builds its own FabuDB, so no records
// pass from one row to another.
class FabuTabellenTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void newVehicleIsProtectedAndNeedsAPlate()
    {
        FabuDB db;
        FabuTabelle vehicles(FabuTabelle::Fahrzeuge, db);
        QCOMPARE(vehicles.lesen(0).value(QStringLiteral("geschuetzt")), QStringLiteral("1"));
        qint64 id = 0;
        // The defaults have no plate, so saving them unchanged must be refused at that field, and
        // id must stay 0 because nothing was inserted.
        QVERIFY(vehicles.speichern(id, vehicles.lesen(0)).contains(QStringLiteral("Kennzeichen")));
        QCOMPARE(id, qint64(0));
        const qint64 stored = fahrzeug(db, true);
        QVERIFY(stored > 0);
        QCOMPARE(vehicles.lesen(stored).value(QStringLiteral("Kennzeichen")), QStringLiteral("B-XY 1"));
    }

    // Each row replaces or adds one value in an otherwise valid trip. An empty refusedAt means
    // that the trip has to be stored.
    void tripRefusedAtItsField_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("refusedAt");
        QTest::newRow("fine") << "Zweck" << "Kunde" << "";
        // The arrival time 14:00 is later than the departure at 08:00, but a day earlier; the date
        // is to be blamed and not the time.
        QTest::newRow("arrives the day before") << "DatumAnkunft" << "28.02.2017" << "DatumAnkunft";
        // One minute before the departure at 08:00 on the same day, so here the dates agree and
        // the time is at fault.
        QTest::newRow("arrives earlier that day") << "ZeitAnkunft" << "07:59" << "ZeitAnkunft";
        QTest::newRow("below the start odometer") << "KilometerstandAbfahrt" << "999" << "KilometerstandAbfahrt";
        // 990 is less than the departure's 1000 and also less than the vehicle's start odometer,
        // yet a single error at the arrival is expected.
        QTest::newRow("arrival below departure") << "KilometerstandAnkunft" << "990" << "KilometerstandAnkunft";
        QTest::newRow("no vehicle") << "FahrzeugID" << "0" << "FahrzeugID";
        QTest::newRow("no date") << "DatumAbfahrt" << "" << "DatumAbfahrt";
        QTest::newRow("bad time") << "ZeitAbfahrt" << "25:00" << "ZeitAbfahrt";
    }

    void tripRefusedAtItsField()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(QString, refusedAt);
        FabuDB db;
        DatenTabelle::Werte werte = fahrt(fahrzeug(db, true));
        werte.insert(feld, wert);
        FabuTabelle trips(FabuTabelle::Fahrten, db, kEntered);
        qint64 id = 0;
        const FeldFehler fehler = trips.speichern(id, werte);
        // Comparing the complete key list also catches a second error that one wrong value might
        // raise at another field, for instance at the arrival when the departure date is empty.
        QCOMPARE(fehler.keys(), refusedAt.isEmpty() ? QStringList() : QStringList{refusedAt});
        QCOMPARE(id > 0, refusedAt.isEmpty());
        QCOMPARE(trips.zeilen().size(), refusedAt.isEmpty() ? 1 : 0);
    }

    // Two tables over the same database, created with different days, take the place of time
    // passing: the trip is entered on 1 March and changed on 2 April. The entry date must survive
    // the change while the date of the last change moves.
    void enteredOnceChangedEveryTime()
    {
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, true);
        qint64 id = 0;
        // The table object is a temporary and gone after this statement. The trip lives in db,
        // where the tables created later find it.
        QVERIFY(FabuTabelle(FabuTabelle::Fahrten, db, kEntered).speichern(id, fahrt(vehicle)).isEmpty());
        QCOMPARE(row(db, id), (QVariantList{"2017-03-01", "2017-03-01", 0}));
        // A new trip starts where the vehicle's last one ended.
        QCOMPARE(FabuTabelle(FabuTabelle::Fahrten, db, kEntered).lesen(0).value(QStringLiteral("KilometerstandAbfahrt")), QStringLiteral("1570"));

        FabuTabelle later(FabuTabelle::Fahrten, db, QDate(2017, 4, 2));
        DatenTabelle::Werte werte = later.lesen(id);
        // Dates are stored in ISO form, as row() shows, but lesen gives them in the German form
        // that speichern takes back.
        QCOMPARE(werte.value(QStringLiteral("DatumAbfahrt")), QStringLiteral("01.03.2017"));
        werte.insert(QStringLiteral("Zweck"), QStringLiteral("Messe"));
        QVERIFY(later.speichern(id, werte).isEmpty());
        QCOMPARE(row(db, id), (QVariantList{"2017-03-01", "2017-04-02", 0}));
    }

    void deleteMarksTripsOfProtectedVehicles_data()
    {
        QTest::addColumn<bool>("geschuetzt");
        QTest::newRow("protected: marked") << true;
        QTest::newRow("unprotected: removed") << false;
    }

    // A protected vehicle's trip keeps its row, with the mark at 1 and the day of deletion as its
    // last change; an unprotected vehicle's trip leaves no row, so row() is empty. Either way the
    // trip disappears from zeilen().
    void deleteMarksTripsOfProtectedVehicles()
    {
        QFETCH(bool, geschuetzt);
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, geschuetzt);
        qint64 id = 0;
        QVERIFY(FabuTabelle(FabuTabelle::Fahrten, db, kEntered).speichern(id, fahrt(vehicle)).isEmpty());
        FabuTabelle trips(FabuTabelle::Fahrten, db, QDate(2017, 5, 5));
        // loeschen answers with a text: empty when the record was deleted, otherwise not empty, as
        // the protected case below shows for vehicle and driver.
        QCOMPARE(trips.loeschen(id), QString());
        QVERIFY(trips.zeilen().isEmpty());
        QCOMPARE(row(db, id), geschuetzt ? (QVariantList{"2017-03-01", "2017-05-05", 1}) : QVariantList());
        // The vehicle and the driver of the trip stay while the marked trip is kept.
        QCOMPARE(FabuTabelle(FabuTabelle::Fahrzeuge, db).loeschen(vehicle).isEmpty(), !geschuetzt);
        QCOMPARE(FabuTabelle(FabuTabelle::Fahrer, db).loeschen(1).isEmpty(), !geschuetzt);
    }

    void tripsFillTheLists()
    {
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, true);
        FabuTabelle trips(FabuTabelle::Fahrten, db, kEntered);
        DatenTabelle::Werte werte = fahrt(vehicle);
        werte.insert(QStringLiteral("Ueber"), QStringLiteral("Hannover"));
        // Quotation marks and a semicolon would break a statement pieced together from text, so
        // this name also has to come through to the list unchanged.
        werte.insert(QStringLiteral("Geschaeftspartner"), QStringLiteral("Kunde \"A\"; GmbH"));
        werte.insert(QStringLiteral("Zweck"), QStringLiteral("Messe"));
        // The second trip is identical and must add nothing to the lists, which are expected to
        // hold each entry once. id starts at 0 in each pass, so both are inserts, and speichern
        // accepts that both cover 1000 to 1570.
        for (int i = 0; i < 2; ++i) {
            qint64 id = 0;
            QVERIFY(trips.speichern(id, werte).isEmpty());
        }
        // A failing query gives an empty list as well. That can't pass unnoticed, since each list
        // compared below has at least one entry.
        const auto column = [&db](const QString& sql) {
            QStringList texts;
            QSqlQuery query = db.query();
            if (db.exec(query, sql))
                while (query.next())
                    texts.append(query.value(0).toString());
            return texts;
        };
        // Ids are given in the order start, destination, stop, which makes Berlin 1, Köln 2 and
        // Hannover 3; the next checks use these numbers.
        QCOMPARE(column(QStringLiteral("SELECT Bezeichnung FROM fabuOrte ORDER BY OrtID")),
                 (QStringList{"Berlin", "Köln", "Hannover"}));
        // The partner is linked to place 2, Köln, the destination of the trip.
        QCOMPARE(column(QStringLiteral("SELECT Name || '@' || OrtID FROM fabuGeschaeftspartner")), QStringList{"Kunde \"A\"; GmbH@2"});
        QCOMPARE(column(QStringLiteral("SELECT Zweck FROM fabuZwecke")), QStringList{"Messe"});
        // A route holds its two ends as place ids but the stop as plain text. Its distance is the
        // difference of the odometer readings, 1570 - 1000 = 570.
        QCOMPARE(column(QStringLiteral("SELECT Start || '-' || Ziel || ' ' || Ueber || ' ' || Entfernung FROM fabuRouten")),
                 QStringList{"1-2 Hannover 570"});

        // The next trip is offered what the lists hold; a route chosen gives
        // its places and adds its distance to the departure's odometer.
        QStringList offered;
        for (const DatenTabelle::Feld& feld : trips.felder()) {
            if (feld.name == QLatin1String("Ziel") || feld.name == QLatin1String("Geschaeftspartner")
                || feld.name == QLatin1String("RouteID")) {
                for (const DatenTabelle::Auswahl& choice : feld.auswahl)
                    offered.append(feld.name + QLatin1Char('=') + choice.text);
            }
        }
        // Places are offered by name and not by id, so Hannover comes before Köln, and a place
        // known only as a stop can be chosen as a destination too. In this list only the routes
        // have an entry for no choice.
        QCOMPARE(offered, (QStringList{"RouteID=(keine)", "RouteID=Berlin – Köln über Hannover (570 km)", "Ziel=Berlin", "Ziel=Hannover",
                                       "Ziel=Köln", "Geschaeftspartner=Kunde \"A\"; GmbH"}));
        DatenTabelle::Werte next = trips.lesen(0);
        next.insert(QStringLiteral("RouteID"), QStringLiteral("1"));
        // Only the values that follow from the chosen route are returned, not the whole record.
        // The new trip departs at 1570, where the last one ended, so the arrival is 1570 + 570 =
        // 2140.
        QCOMPARE(trips.folgewerte(QStringLiteral("RouteID"), next),
                 (DatenTabelle::Werte{{"Start", "Berlin"}, {"Ziel", "Köln"}, {"Ueber", "Hannover"}, {"KilometerstandAnkunft", "2140"}}));
        QVERIFY(trips.folgewerte(QStringLiteral("Zweck"), next).isEmpty());
    }

    void listsFromTripsAnImportWrote()
    {
        FabuDB db;
        QSqlQuery query = db.query();
        QVERIFY(db.exec(query, QStringLiteral("INSERT INTO fabuFahrten VALUES(1, 1, 1, 0, 'Leipzig', 'Halle', '', 'Saale GmbH', "
                                              "'Abnahme', '2017-02-07', '', 100, '2017-02-07', '', 142, '2017-02-07', 0, '2017-02-07')")));
        // The trip was inserted by SQL and not through speichern, so its lists have yet to be
        // built. The second run must add nothing: there are still two places, and the one route
        // has 142 - 100 = 42 km.
        FabuListen(db).ausAllenFahrten();
        FabuListen(db).ausAllenFahrten();
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM fabuOrte")).toInt(), 2);
        QCOMPARE(db.value(QStringLiteral("SELECT Entfernung FROM fabuRouten")).toInt(), 42);
        QCOMPARE(db.value(QStringLiteral("SELECT Name FROM fabuGeschaeftspartner")).toString(), QStringLiteral("Saale GmbH"));
    }

    // heute is the day given to the table and jahr the year of the case, with 0 for none. While
    // today lies in that year it is proposed; otherwise the proposal has to stay within the year.
    void newTripFallsInTheCasesYear_data()
    {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<bool>("withTrip");
        QTest::addColumn<QString>("datum");
        QTest::newRow("today in the year") << QDate(2017, 8, 9) << 2017 << true << "09.08.2017";
        QTest::newRow("year over: after its last trip") << QDate(2018, 2, 3) << 2017 << true << "01.03.2017";
        QTest::newRow("year over, no trip: its first day") << QDate(2018, 2, 3) << 2017 << false << "01.01.2017";
        QTest::newRow("no year: today") << QDate(2018, 2, 3) << 0 << false << "03.02.2018";
    }

    void newTripFallsInTheCasesYear()
    {
        QFETCH(QDate, heute);
        QFETCH(int, jahr);
        QFETCH(bool, withTrip);
        QFETCH(QString, datum);
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, true);
        qint64 id = 0;
        if (withTrip)
            QVERIFY(FabuTabelle(FabuTabelle::Fahrten, db, kEntered).speichern(id, fahrt(vehicle)).isEmpty());
        const DatenTabelle::Werte werte = FabuTabelle(FabuTabelle::Fahrten, db, heute, jahr).lesen(0);
        QCOMPARE(werte.value(QStringLiteral("DatumAbfahrt")), datum);
        QCOMPARE(werte.value(QStringLiteral("DatumAnkunft")), datum);
    }

    void vehicleKeepsPriceLeasingHolderAndFuel()
    {
        FabuDB db;
        // Called for driver 1, whom HalterID names below; the vehicle it creates plays no part in
        // this test.
        fahrzeug(db, true);
        FabuTabelle vehicles(FabuTabelle::Fahrzeuge, db);
        DatenTabelle::Werte werte = vehicles.lesen(0);
        werte.insert(QStringLiteral("Kennzeichen"), QStringLiteral("L-AB 12"));
        werte.insert(QStringLiteral("Listenpreis"), QStringLiteral("34.500,50"));
        werte.insert(QStringLiteral("Anschaffungsart"), QStringLiteral("1"));
        werte.insert(QStringLiteral("Kosten"), QStringLiteral("2000"));
        werte.insert(QStringLiteral("Dauer"), QStringLiteral("36"));
        werte.insert(QStringLiteral("Rate"), QStringLiteral("299,90"));
        werte.insert(QStringLiteral("HalterID"), QStringLiteral("1"));
        werte.insert(QStringLiteral("Treibstoffart1"), QStringLiteral("Diesel"));
        qint64 id = 0;
        QVERIFY(vehicles.speichern(id, werte).isEmpty());
        // Amounts are stored in cents: 34.500,50 becomes 3450050, 2000 becomes 200000 and 299,90
        // becomes 29990, while the 36 of Dauer stays as it is. The fuel unit l is there although
        // the test never sets it. In SQL one NULL would make the whole joined text NULL, so each
        // column must be filled.
        QCOMPARE(db.value(QStringLiteral("SELECT Listenpreis || ' ' || Leasing || ' ' || Kosten || ' ' || Dauer || ' ' || Rate || ' ' "
                                         "|| HalterID || ' ' || Treibstoffart1 || ' ' || Treibstoffeinheit1 FROM fabuFahrzeuge "
                                         "WHERE FahrzeugID = ?"),
                          {id})
                     .toString(),
                 QStringLiteral("3450050 1 200000 36 29990 1 Diesel l"));
        const DatenTabelle::Werte stored = vehicles.lesen(id);
        // The amount comes back with a decimal comma but without the thousands separator it was
        // entered with.
        QCOMPARE(stored.value(QStringLiteral("Listenpreis")), QStringLiteral("34500,50"));
        QCOMPARE(stored.value(QStringLiteral("Rate")), QStringLiteral("299,90"));

        werte.insert(QStringLiteral("Listenpreis"), QStringLiteral("viel"));
        werte.insert(QStringLiteral("Dauer"), QStringLiteral("-3"));
        // id now belongs to a stored vehicle, so this is a refused change. Both bad fields are
        // reported together, in alphabetical order, and not just the first one found.
        QCOMPARE(vehicles.speichern(id, werte).keys(), (QStringList{"Dauer", "Listenpreis"}));
    }
};

FENU_TEST_MAIN(FabuTabellenTest)
#include "tst_fabutabellen.moc"
