#include "fenutest.h"

#include "logbook/fabudb.h"
#include "logbook/fabutabellen.h"

#include <QSqlQuery>

namespace {

const QDate kEntered(2017, 3, 1);

// A vehicle (start odometer 1000) of the given protection and driver 1; the
// vehicle's id.
qint64 fahrzeug(FabuDB& db, bool geschuetzt)
{
    FabuFahrerTabelle drivers(db);
    qint64 driver = 0;
    drivers.speichern(driver, {{QStringLiteral("Name"), QStringLiteral("Vogt")}});
    FabuFahrzeugeTabelle vehicles(db);
    DatenTabelle::Werte werte = vehicles.lesen(0);
    werte.insert(QStringLiteral("Kennzeichen"), geschuetzt ? QStringLiteral("B-XY 1") : QStringLiteral("B-Q 2"));
    werte.insert(QStringLiteral("Anfangskilometerstand"), QStringLiteral("1000"));
    werte.insert(QStringLiteral("geschuetzt"), geschuetzt ? QStringLiteral("1") : QStringLiteral("0"));
    qint64 id = 0;
    const FeldFehler fehler = vehicles.speichern(id, werte);
    return fehler.isEmpty() ? id : 0;
}

// A trip of the vehicle by driver 1.
DatenTabelle::Werte fahrt(qint64 vehicle)
{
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

class FabuTabellenTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void newVehicleIsProtectedAndNeedsAPlate()
    {
        FabuDB db;
        FabuFahrzeugeTabelle vehicles(db);
        QCOMPARE(vehicles.lesen(0).value(QStringLiteral("geschuetzt")), QStringLiteral("1"));
        qint64 id = 0;
        QVERIFY(vehicles.speichern(id, vehicles.lesen(0)).contains(QStringLiteral("Kennzeichen")));
        QCOMPARE(id, qint64(0));
        const qint64 stored = fahrzeug(db, true);
        QVERIFY(stored > 0);
        QCOMPARE(vehicles.lesen(stored).value(QStringLiteral("Kennzeichen")), QStringLiteral("B-XY 1"));
    }

    void tripRefusedAtItsField_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("refusedAt");
        QTest::newRow("fine") << "Zweck" << "Kunde" << "";
        QTest::newRow("arrives the day before") << "DatumAnkunft" << "28.02.2017" << "DatumAnkunft";
        QTest::newRow("arrives earlier that day") << "ZeitAnkunft" << "07:59" << "ZeitAnkunft";
        QTest::newRow("below the start odometer") << "KilometerstandAbfahrt" << "999" << "KilometerstandAbfahrt";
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
        FabuFahrtenTabelle trips(db, kEntered);
        qint64 id = 0;
        const FeldFehler fehler = trips.speichern(id, werte);
        QCOMPARE(fehler.keys(), refusedAt.isEmpty() ? QStringList() : QStringList{refusedAt});
        QCOMPARE(id > 0, refusedAt.isEmpty());
        QCOMPARE(trips.zeilen().size(), refusedAt.isEmpty() ? 1 : 0);
    }

    void enteredOnceChangedEveryTime()
    {
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, true);
        qint64 id = 0;
        QVERIFY(FabuFahrtenTabelle(db, kEntered).speichern(id, fahrt(vehicle)).isEmpty());
        QCOMPARE(row(db, id), (QVariantList{"2017-03-01", "2017-03-01", 0}));
        // A new trip starts where the vehicle's last one ended.
        QCOMPARE(FabuFahrtenTabelle(db, kEntered).lesen(0).value(QStringLiteral("KilometerstandAbfahrt")), QStringLiteral("1570"));

        FabuFahrtenTabelle later(db, QDate(2017, 4, 2));
        DatenTabelle::Werte werte = later.lesen(id);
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

    void deleteMarksTripsOfProtectedVehicles()
    {
        QFETCH(bool, geschuetzt);
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, geschuetzt);
        qint64 id = 0;
        QVERIFY(FabuFahrtenTabelle(db, kEntered).speichern(id, fahrt(vehicle)).isEmpty());
        FabuFahrtenTabelle trips(db, QDate(2017, 5, 5));
        QCOMPARE(trips.loeschen(id), QString());
        QVERIFY(trips.zeilen().isEmpty());
        QCOMPARE(row(db, id), geschuetzt ? (QVariantList{"2017-03-01", "2017-05-05", 1}) : QVariantList());
        // The vehicle and the driver of the trip stay while the marked trip is kept.
        QCOMPARE(FabuFahrzeugeTabelle(db).loeschen(vehicle).isEmpty(), !geschuetzt);
        QCOMPARE(FabuFahrerTabelle(db).loeschen(1).isEmpty(), !geschuetzt);
    }

    void tripsFillTheLists()
    {
        FabuDB db;
        const qint64 vehicle = fahrzeug(db, true);
        FabuFahrtenTabelle trips(db, kEntered);
        DatenTabelle::Werte werte = fahrt(vehicle);
        werte.insert(QStringLiteral("Ueber"), QStringLiteral("Hannover"));
        werte.insert(QStringLiteral("Geschaeftspartner"), QStringLiteral("Kunde \"A\"; GmbH"));
        werte.insert(QStringLiteral("Zweck"), QStringLiteral("Messe"));
        for (int i = 0; i < 2; ++i) {
            qint64 id = 0;
            QVERIFY(trips.speichern(id, werte).isEmpty());
        }
        const auto column = [&db](const QString& sql) {
            QStringList texts;
            QSqlQuery query = db.query();
            if (db.exec(query, sql))
                while (query.next())
                    texts.append(query.value(0).toString());
            return texts;
        };
        QCOMPARE(column(QStringLiteral("SELECT Bezeichnung FROM fabuOrte ORDER BY OrtID")),
                 (QStringList{"Berlin", "Köln", "Hannover"}));
        QCOMPARE(column(QStringLiteral("SELECT Name || '@' || OrtID FROM fabuGeschaeftspartner")), QStringList{"Kunde \"A\"; GmbH@2"});
        QCOMPARE(column(QStringLiteral("SELECT Zweck FROM fabuZwecke")), QStringList{"Messe"});
        QCOMPARE(column(QStringLiteral("SELECT Start || '-' || Ziel || ' ' || Ueber || ' ' || Entfernung FROM fabuRouten")),
                 QStringList{"1-2 Hannover 570"});
    }
};

FENU_TEST_MAIN(FabuTabellenTest)
#include "tst_fabutabellen.moc"
