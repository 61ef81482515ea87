/*
 * Runs the logbook's tables for costs, refuelling and recurring costs against a database of their
 * own in each test. A test takes the values of a new entry from lesen(0), changes some as a user
 * would type them, and hands them to speichern(), which returns the refused fields, or nothing on
 * success, and sets the id. SQL queries then show what was really stored. Recurring entries go one
 * step further: they are turned into cost rows once their date has come.
 */
#include "fenutest.h"
#include "fabuabfrage.h"

#include "logbook/fabudb.h"
#include "logbook/fabutabellen.h"
#include "logbook/faburegelmaessig.h"

#include <QSqlQuery>

namespace {

// A fixed "today" keeps default dates and due dates independent of the clock.
const QDate kHeute(2017, 5, 1);

// A vehicle "L-AV 1" running on diesel and the cost kind "Versicherung" at 0 %.
void fixture(FabuDB& db)
{
    QSqlQuery query = db.query();
    db.exec(query, QStringLiteral("INSERT INTO fabuFahrzeuge VALUES(1, 'L-AV 1', 0, '', 0, 0, 0, '', 0, 0, 0, 0, 0, 1, 0, 0, 0, "
                                  "'Diesel', 'l', '', '')"));
    db.exec(query, QStringLiteral("INSERT INTO fabuKostenarten VALUES(1, 'Versicherung', 0, 5)"));
}

} // namespace

class FabuKostenTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void costTakesTheKindsRate()
    {
        FabuDB db;
        fixture(db);
        FabuTabelle costs(FabuTabelle::Kosten, db, kHeute);
        DatenTabelle::Werte werte = costs.lesen(0);
        QCOMPARE(werte.value(QStringLiteral("Steuersatz")), QStringLiteral("0"));
        QCOMPARE(werte.value(QStringLiteral("Datum")), QStringLiteral("01.05.2017"));
        // German notation with a thousands point and one decimal: "1.234,5" is stored as 123450
        // hundredths and listed as "1234,50", without the point.
        werte.insert(QStringLiteral("Betrag"), QStringLiteral("1.234,5"));
        // The semicolon and quotes must reach the database unchanged.
        werte.insert(QStringLiteral("Belegnummer"), QStringLiteral("R-7; \"A\""));
        qint64 id = 0;
        QVERIFY(costs.speichern(id, werte).isEmpty());
        QCOMPARE(zeilen(db, QStringLiteral("SELECT Datum || ' ' || Betrag || ' ' || Belegnummer FROM fabuKosten")),
                 QStringLiteral("2017-05-01 123450 R-7; \"A\""));
        QCOMPARE(costs.zeilen().first().werte.at(5), QStringLiteral("1234,50"));
        // A kind in use stays.
        QVERIFY(!FabuTabelle(FabuTabelle::Kostenarten, db).loeschen(1).isEmpty());
        // With the last cost gone the kind is no longer in use, so the same deletion that failed
        // above now succeeds.
        QVERIFY(costs.loeschen(id).isEmpty());
        QVERIFY(FabuTabelle(FabuTabelle::Kostenarten, db).loeschen(1).isEmpty());
    }

    void entriesRefusedAtTheirField_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::newRow("amount") << "Betrag" << "zwölf";
        QTest::newRow("negative amount") << "Betrag" << "-5";
        // The remaining rows are refused for their meaning: a rate of 119 is too high, February
        // has no 31st, the fixture has no vehicle 7, and the odometer takes whole numbers.
        QTest::newRow("rate") << "Steuersatz" << "119";
        QTest::newRow("date") << "Datum" << "31.02.2017";
        QTest::newRow("vehicle") << "FahrzeugID" << "7";
        QTest::newRow("odometer") << "Kilometerstand" << "12,5";
    }

    void entriesRefusedAtTheirField()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        FabuDB db;
        fixture(db);
        FabuTabelle costs(FabuTabelle::Kosten, db, kHeute);
        FabuTabelle fuel(FabuTabelle::Tanken, db, kHeute);
        // The casts give both pointers the same base type, without which the braced list has no
        // type for the loop. The fields tested must therefore exist in both tables.
        for (DatenTabelle* table : {static_cast<DatenTabelle*>(&costs), static_cast<DatenTabelle*>(&fuel)}) {
            DatenTabelle::Werte werte = table->lesen(0);
            werte.insert(feld, wert);
            qint64 id = 0;
            // Exactly the changed field is reported, which also shows that the other values from
            // lesen(0) are acceptable. The id stays 0 because nothing was stored.
            QCOMPARE(table->speichern(id, werte).keys(), QStringList{feld});
            QCOMPARE(id, qint64(0));
        }
        QCOMPARE(db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM fabuKosten) + (SELECT COUNT(*) FROM fabuTanken)")).toInt(), 0);
    }

    void refuellingTakesTheVehiclesFuel()
    {
        FabuDB db;
        fixture(db);
        FabuTabelle fuel(FabuTabelle::Tanken, db, kHeute);
        DatenTabelle::Werte werte = fuel.lesen(0);
        QCOMPARE(werte.value(QStringLiteral("Treibstoffart")), QStringLiteral("Diesel"));
        // After a change of the vehicle, folgewerte() returns the fields that follow from it, here
        // just the fuel.
        QCOMPARE(fuel.folgewerte(QStringLiteral("FahrzeugID"), werte), (DatenTabelle::Werte{{"Treibstoffart", "Diesel"}}));
        werte.insert(QStringLiteral("Menge"), QStringLiteral("45,12"));
        werte.insert(QStringLiteral("Betrag"), QStringLiteral("58,20"));
        werte.insert(QStringLiteral("Kilometerstand"), QStringLiteral("12040"));
        qint64 id = 0;
        QVERIFY(fuel.speichern(id, werte).isEmpty());
        // Quantity and amount are stored in hundredths, 45,12 as 4512 and 58,20 as 5820. The test
        // sets neither the 19 nor the 1; they come from the new entry's defaults.
        QCOMPARE(zeilen(db, QStringLiteral("SELECT Menge || ' ' || Betrag || ' ' || Steuersatz || ' ' || Vollgetankt || ' ' || "
                                         "Treibstoffart FROM fabuTanken")),
                 QStringLiteral("4512 5820 19 1 Diesel"));
        QCOMPARE(fuel.lesen(id).value(QStringLiteral("Menge")), QStringLiteral("45,12"));
    }

    void recurringCostsEnteredWhenDue()
    {
        FabuDB db;
        fixture(db);
        FabuTabelle recurring(FabuTabelle::Regelmaessig, db, kHeute);
        DatenTabelle::Werte werte = recurring.lesen(0);
        werte.insert(QStringLiteral("Bezeichnung"), QStringLiteral("Versicherung"));
        werte.insert(QStringLiteral("Betrag"), QStringLiteral("80"));
        werte.insert(QStringLiteral("Naechste"), QStringLiteral("15.01.2017"));
        werte.insert(QStringLiteral("Ende"), QStringLiteral("15.03.2017"));
        qint64 insurance = 0;
        QVERIFY(recurring.speichern(insurance, werte).isEmpty());
        // The second entry reuses the first one's values, so fields not set again here carry over.
        // The end is emptied for that reason, or 15.03.2017 would remain.
        werte.insert(QStringLiteral("Bezeichnung"), QStringLiteral("Steuer"));
        werte.insert(QStringLiteral("Betrag"), QStringLiteral("1250,99"));
        werte.insert(QStringLiteral("Intervall"), QStringLiteral("12"));
        werte.insert(QStringLiteral("Naechste"), QStringLiteral("20.04.2017"));
        werte.insert(QStringLiteral("Ende"), QString());
        werte.insert(QStringLiteral("Erinnern"), QStringLiteral("1"));
        qint64 tax = 0;
        QVERIFY(recurring.speichern(tax, werte).isEmpty());
        // An end before the next date, 01.01.2017 against 20.04.2017, is refused. The stored entry
        // is unaffected and still turns up as due below.
        werte.insert(QStringLiteral("Ende"), QStringLiteral("01.01.2017"));
        QCOMPARE(recurring.speichern(tax, werte).keys(), QStringList{"Ende"});

        // Nothing goes beyond the case's year.
        QCOMPARE(FabuRegelmaessig(db, 2016).eintragen(kHeute), 0);
        FabuRegelmaessig due(db, 2017);
        // The reminder is the one result here; the insurance, also due since January, is not among
        // them.
        QCOMPARE(due.faellig(kHeute, true).size(), 1);
        QCOMPARE(due.faellig(kHeute, true).first().text, QStringLiteral("20.04.2017: Steuer (1.250,99 €)"));
        // From 15.01. in steps of one month, the default interval, to 15.03.: three costs, as the
        // end date itself still counts.
        QCOMPARE(due.eintragen(kHeute), 3);
        QCOMPARE(zeilen(db, QStringLiteral("SELECT Datum || ' ' || Buchungstext || ' ' || Betrag || ' ' || KostenartID FROM fabuKosten "
                                         "ORDER BY Datum")),
                 QStringLiteral("2017-01-15 Versicherung 8000 1|2017-02-15 Versicherung 8000 1|2017-03-15 Versicherung 8000 1"));
        // Past its end the entry is over; the reminder is never entered.
        QCOMPARE(recurring.lesen(insurance).value(QStringLiteral("Naechste")), QString());
        // By June 2018 the yearly tax has passed both 20.04.2017 and 20.04.2018, yet the count
        // stays at three.
        QCOMPARE(FabuRegelmaessig(db).eintragen(QDate(2018, 6, 1)), 0);
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM fabuKosten")).toInt(), 3);
    }
};

FENU_TEST_MAIN(FabuKostenTest)
#include "tst_fabukosten.moc"
