/*
 * Writes a vehicle and some trips straight into the active case's logbook database, then reads
 * them back as a page of the case's form contents. The page's rows are flattened to strings, so a
 * whole page can be compared with a list in the test table. The case must be started before a test
 * asks for the database, which init() does for each data row.
 */
#include "fenutest.h"
#include "modefixture.h"

#include "core/case/projektindex.h"
#include "interview/formularinhalt.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"

#include <QSqlQuery>

namespace {

constexpr int kLogbookPage = 2691;

// VALUES without column names must supply a value for every column in table order, so a change to
// the table's columns has to be followed here and in the trip statement.
const char* const kVehicle = "INSERT INTO fabuFahrzeuge VALUES(1, 'L-AV 1', 0, '', 0, 0, 0, '', 0, 0, 0, 1, 1, %1, "
                             "1000, 0, 0, '', '', '', '')";
// FahrtID, Art, Start, Ziel, Ueber, Partner, Zweck, date, odometer before and after, deleted
const char* const kTrip = "INSERT INTO fabuFahrten VALUES(%1, 1, 1, %2, '%3', '%4', '', '%5', '%6', '%7', '08:00', %8, "
                          "'%7', '09:00', %9, '', %10, '')";

// A section becomes "# label" and another row "label = value", so a row without a value ends in "
// = ".
QStringList rowTexts(const FormDocumentForm& form)
{
    QStringList texts;
    for (const FormDocumentRow& row : form.rows)
        texts.append(row.isSection ? QStringLiteral("# ") + row.label : row.label + QStringLiteral(" = ") + row.value);
    return texts;
}

} // namespace

// The logbook's trips are a page of the case's form contents.
class FabuDruckseiteTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWithLogbookCase();
    }
    void cleanup() { ModeFixture::cleanUp(); }

    void tripsPage_data()
    {
        QTest::addColumn<QStringList>("trips");
        QTest::addColumn<QStringList>("rows");  // empty: no page content
        QTest::newRow("no trip") << QStringList() << QStringList();
        // Each arg() call fills the lowest placeholders still open, so the order of the calls
        // matters: the five strings go to %3 to %7, and %7, the date, is used twice. Trip 2 was
        // driven on 1 March, before trip 1, and is listed first. The distances are odometer
        // differences: 1100 - 1000 = 100 km and 1140 - 1100 = 40 km. The third trip has 1 in its
        // last value and is dropped.
        QTest::newRow("trips in the order driven, a deleted one left out")
            << QStringList{
                   QString::fromLatin1(kTrip).arg(1).arg(0).arg("Leipzig", "Halle", "Kunde Meier", "Wartung",
                                                                 "2017-03-02").arg(1100).arg(1140).arg(0),
                   QString::fromLatin1(kTrip).arg(2).arg(3).arg("Halle", "Leipzig", "", "", "2017-03-01").arg(1000).arg(1100).arg(0),
                   QString::fromLatin1(kTrip).arg(3).arg(0).arg("Leipzig", "Dresden", "", "", "2017-03-03").arg(1140).arg(1250).arg(1)}
            << QStringList{"# Fahrzeug L-AV 1", "01.03.2017 Halle – Leipzig = 100 km", "    Privatfahrt = ",
                           "02.03.2017 Leipzig – Halle = 40 km", "    Dienstreise, Kunde Meier, Wartung = "};
    }
    void tripsPage()
    {
        QFETCH(QStringList, trips);
        QFETCH(QStringList, rows);
        FabuDB* db = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())->database();
        QSqlQuery query = db->query();
        // The vehicle is there in both data rows, so "no trip" shows that a vehicle alone yields
        // no content.
        QVERIFY(db->exec(query, QString::fromLatin1(kVehicle).arg(1)));
        for (const QString& trip : trips)
            QVERIFY2(db->exec(query, trip), qPrintable(trip));
        const FormularType contents(ProjektIndex::activeIndex());
        const FormularSeite* page = contents.findPage(Identifikator(kLogbookPage, 0, 3, 1, 0, 0));
        // The page is found and keeps its title even without trips; just its rows are empty then.
        QVERIFY(page);
        QCOMPARE(rowTexts(page->content()), rows);
        QCOMPARE(page->title(), QStringLiteral("Fahrtenbuch"));
    }
};

FENU_TEST_MAIN(FabuDruckseiteTest)
#include "tst_fabudruckseite.moc"
