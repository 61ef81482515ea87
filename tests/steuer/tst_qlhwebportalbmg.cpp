// The membership-fee basis of the association's web portal and its printout.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "taxcases.h"

#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalbmg.h"
#include "steuer/qlhwebportal/qlhwebportalbmgdruck.h"
#include "gui/viewer/formularapp.h"
#include "taxobjects/steuervariablenkatalog.h"

using namespace TaxCases;

// QTest carries the columns of a data table in QVariants, so the type needs this declaration
// before addColumn and QFETCH name it. The macro specialises a Qt template and therefore stands
// outside every namespace.
Q_DECLARE_METATYPE(TaxCases::Values)

namespace {

QString rentalObject(const char* person, const char* field)
{
    // Both placeholders are filled in one call, so text put in for %1 is not searched again for
    // %2. The person F and the field v1_AfA give V_[F]\V0000_\V0001_{1}\v1_AfA; the braces around
    // the 1 stay as they are.
    return QStringLiteral("V_[%1]\\V0000_\\V0001_{1}\\%2").arg(QLatin1String(person), QLatin1String(field));
}

// "form|text|amount" of each line.
QStringList described(const QList<KVO_QlhWebPortalBmgZeile>& lines)
{
    // The amount is written with two decimals, a comma and neither thousands separator nor
    // currency sign, as in "Anlage N|Bruttoarbeitslohn|30000,00". The printout formats the same
    // amounts differently, so its expected texts can't be shared with these.
    QStringList texts;
    for (const KVO_QlhWebPortalBmgZeile& line : lines)
        texts << line.anlage + QLatin1Char('|') + line.bezeichnung + QLatin1Char('|') + line.betrag.getText(2);
    return texts;
}

// The prefix that a couple's lines carry in front of the description, with the comma and the
// space. The macro is resolved at the call, that is while the data function runs and before the
// row's case is entered.
QString taxpayer() { return vn_replaceMacroText(QStringLiteral("$STEUERPFLICHTIGER")) + QStringLiteral(", "); }
QString spouse() { return vn_replaceMacroText(QStringLiteral("$EHEPARTNER")) + QStringLiteral(", "); }

} // namespace

// Checks the table of positions against the catalogues, then the amounts berechneBMG draws from an
// entered case, and last the print operations and the preview made from them. The tests work on
// global state, namely the active case and the options store, so they depend on the reset in init.
class QlhWebPortalBmgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FormCatalog::instance(); }

    // QTest calls this before every test function and again before each data row, not once for the
    // class, so that a row does not depend on the ones run ahead of it.
    void init() { FenuTest::resetGlobalState(); }

    // A misspelt field or variable would count 0 without a word.
    void everyLineReadsWhatTheCaseAndTheComputationHold()
    {
        // Pins the number of positions. Whoever adds or removes a position has to change the
        // figure here; the loop then covers the fields of a new one by itself.
        QCOMPARE(vn_qlhBmgPosten().size(), 31);
        for (const KVO_QlhWebPortalBmgPosten& posten : vn_qlhBmgPosten()) {
            for (const QString& field : posten.fields) {
                for (const char* person : {"M", "F"}) {
                    // Works on a copy, as replace changes the string in place. A field path holds
                    // {P} where the person's letter goes, so each one has to exist for M as well
                    // as for F.
                    const QString path = QString(field).replace(QLatin1String("{P}"), QLatin1String(person));
                    QVERIFY2(FormCatalog::instance().field(path), qPrintable(path));
                }
            }
            if (!posten.computation.isEmpty()) {
                // The name of a computed variable holds {p} in lower case and takes a number, not
                // the person's letter; the replacement is case-sensitive, so the two placeholders
                // don't mix. Positions without a computation have no name to look up and are
                // skipped.
                const QString name = QString(posten.computation).replace(QLatin1String("{p}"), QLatin1String("1"));
                QVERIFY2(SteuerVariablenKatalog::instance().find(name), qPrintable(name));
            }
        }
    }

    void theBasisCountsEachPersonsAmounts_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("total");
        // What berechneBMG has to leave in its first argument: true in the two rows that expect an
        // Anlage V line, false in the others.
        QTest::addColumn<bool>("rental");

        QTest::newRow("nothing counted") << Values{} << QStringList{} << "0,00" << false;
        QTest::newRow("single wages") << single(5) << QStringList{"Anlage N|Bruttoarbeitslohn|30000,00"} << "30000,00"
                                      << false;
        // Filed jointly, each spouse still gets a separate line with the prefix: 50,000 + 12,000 =
        // 62,000.
        QTest::newRow("couple, joint") << couple(2)
                                       << QStringList{"Anlage N|" + taxpayer() + "Bruttoarbeitslohn|50000,00",
                                                      "Anlage N|" + spouse() + "Bruttoarbeitslohn|12000,00"}
                                       << "62000,00" << false;
        // Each spouse from the own computation: the spouse's rental object
        // counts the expenses, the greater side.
        QTest::newRow("couple, individually")
            << couple(8) + Values{{rentalObject("F", "v1_Mieteinnahmen"), euro(6000)}, {rentalObject("F", "v1_AfA"), euro(9000)}}
            << QStringList{"Anlage N|" + taxpayer() + "Bruttoarbeitslohn|50000,00",
                           "Anlage N|" + spouse() + "Bruttoarbeitslohn|12000,00",
                           "Anlage V|" + spouse() + "Höherer Wert aus Einnahmen oder Werbungskosten|9000,00"}
            << "71000,00" << true;
        // Rent and expenses are not set off against each other. The interest of 8,000 exceeds the
        // rent of 5,000, so 8,000 counts as a positive amount and the total is 20,000 + 8,000 =
        // 28,000.
        QTest::newRow("rental loss") << wage(20000, 2000)
                                            + Values{{rentalObject("M", "v1_Mieteinnahmen"), euro(5000)},
                                                     {rentalObject("M", "v1_Schuldzinsen"), euro(8000)}}
                                     << QStringList{"Anlage N|Bruttoarbeitslohn|20000,00",
                                                    "Anlage V|Höherer Wert aus Einnahmen oder Werbungskosten|8000,00"}
                                     << "28000,00" << true;
        // The loss from private sales counts as its absolute value; a loss
        // from services on a line of positive amounts counts nothing.
        QTest::newRow("signs") << wage(20000, 2000)
                                      + Values{{QStringLiteral("So_[M]\\So0001_\\so1_Veraeusserungsgewinne"), euro(-2500)},
                                               {QStringLiteral("So_[M]\\So0001_\\so1_Leistungen"), euro(-300)}}
                               << QStringList{"Anlage N|Bruttoarbeitslohn|20000,00",
                                              "Anlage SO|Gewinn / Verlust aus anderen Wirtschaftsgütern|2500,00"}
                               << "22500,00" << false;
        // The fields are entered out of order, yet the lines are expected by form: KAP, N, R, SO.
        // Several fields may feed one line, as 1,000 + 200 = 1,200 for Kapitalerträge, 300 + 100 =
        // 400 for Lohnersatzleistungen and 400 + 100 = 500 for Fahrkostenersatz. Twelve amounts
        // thus become eight lines, which add up to 16,050.
        QTest::newRow("lines in order") << Values{
            {QStringLiteral("So_[M]\\So0001_\\so1_Leistungen"), euro(700)},
            {QStringLiteral("So_[M]\\So0001_\\so1_Unterhaltsleistungen"), euro(1000)},
            {QStringLiteral("So_[M]\\So0001_\\so1_Versorgungsleistungen"), euro(200)},
            {QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenbetrag"), euro(9000)},
            {QStringLiteral("N_[M]\\N0001_\\n1_SteuerfreieFahrtkosten"), euro(400)},
            {QStringLiteral("N_[M]\\N0001_\\n1_PauschalversteuerteFahrtkosten"), euro(100)},
            {QStringLiteral("Lea_[M]\\Lea0001_\\lea1_AuslaendischeEinkuenfte"), euro(50)},
            {QStringLiteral("N_[M]\\N0001_\\n1_ErmaessigtBesteuert"), euro(3000)},
            {QStringLiteral("Lea_[M]\\Lea0001_\\lea1_Elterngeld"), euro(300)},
            {QStringLiteral("N_[M]\\N0001_\\n1_Kurzarbeitergeld"), euro(100)},
            {QStringLiteral("Kap_[M]\\Kap0001_\\kap1_Kapitalertraege"), euro(1000)},
            {QStringLiteral("Kap_[M]\\Kap0001_\\kap1_ErtraegeOhneAbzug"), euro(200)},
        } << QStringList{"Anlage KAP|Kapitalerträge|1200,00",
                         "Anlage N|Andere Lohnersatzleistungen|400,00",
                         "Anlage N|Entschädigung / Arbeitslohn für mehrere Jahre|3000,00",
                         "Anlage N|Steuerfreie Einkünfte nach DBA / ATE|50,00",
                         "Anlage N|Vom Arbeitgeber gezahlter Fahrkostenersatz|500,00",
                         "Anlage R|Einnahmen aus Leibrenten|9000,00",
                         "Anlage SO|Andere wiederkehrende Bezüge / Unterhaltsleistungen|1200,00",
                         "Anlage SO|Leistungen|700,00"}
          << "16050,00" << false;
    }

    void theBasisCountsEachPersonsAmounts()
    {
        QFETCH(Values, values);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        QFETCH(bool, rental);
        CaseFixture fall;
        enter(fall, values);
        // The flag starts with the opposite of the expected value, so the comparison fails if
        // berechneBMG leaves it alone in either case.
        bool counted = !rental;
        // The list starts with a stale line. It must be gone afterwards, which shows that the
        // lines are replaced and not appended.
        QList<KVO_QlhWebPortalBmgZeile> found{{QStringLiteral("alt"), QString(), EuroType(1)}};
        QCOMPARE(KVO_QlhWebPortal::berechneBMG(counted, found).getText(2), total);
        QCOMPARE(described(found), lines);
        QCOMPARE(counted, rental);
    }

    void theBasisNeedsACase()
    {
        DeleteSteuerPtr(ProjektIndex::activeIndex());
        // Starts as true to prove that the flag is written even when there is no case to read.
        bool rental = true;
        QList<KVO_QlhWebPortalBmgZeile> lines;
        QVERIFY(KVO_QlhWebPortal::berechneBMG(rental, lines).isZero());
        QVERIFY(!rental);
    }

    // The page as it prints: title and date above the rule, the member, then
    // the table with its striped lines and the sum.
    void thePrintout()
    {
        HortelPersonInfo member;
        member.vorname = QStringLiteral("Hans");
        // The braces in the name must come out unchanged, although braces also delimit the header
        // block among the print operations.
        member.name = QStringLiteral("Müller {x}");
        member.mitgliedsnummer = QStringLiteral("100001");
        const QList<KVO_QlhWebPortalBmgZeile> lines{
            {QStringLiteral("Anlage N"), QStringLiteral("Bruttoarbeitslohn"), EuroType(30000)},
            {QStringLiteral("Anlage KAP"), QStringLiteral("Kapitalerträge"), EuroType(1234.5)},
            {QStringLiteral("Anlage R"), QStringLiteral("Einnahmen aus Leibrenten"), EuroType(10)},
        };
        // The total is handed in beside the lines: 30,000 + 1,234.50 + 10 = 31,244.50. The date is
        // a parameter too, which keeps the expected text independent of the day the test runs.
        const zPrintString text =
            KVO_QlhWebPortalBmgDruck::build(lines, EuroType(31244.5), member, QDate(2026, 3, 4));
        QCOMPARE(text.title(), QStringLiteral("Bemessungsgrundlage für 2018"));
        // The operations are compared as one sequence, because tabs and fonts act on what follows
        // them. The columns of a table line are 40 + 90 + 40 = 170 wide, as wide as the heading;
        // the sum line gets there with 130 + 40. The grey background falls on the first and third
        // lines, the second has none.
        QCOMPARE(text.operations(),
                 (QStringList{
                     "doctitle Bemessungsgrundlage für 2018", "append \\header {", "resetPar", "setTab 2 0",
                     "setTab 40 0", "setTab 170 1", "font 16 0", "text Datum: 04.03.2026", "tab 3", "linefeed 2",
                     "font 16 0", "starthline 1", "tab 3", "endline 1 -1 -1", "linefeed 1", "append }", "font 16 0",
                     "resetPar", "setTab 40 0", "setTab 170 1", "bold on", "text Mitglied: ", "bold off", "tab 1",
                     "text Hans Müller {x}", "linefeed 1", "bold on", "text Mitgliedsnummer: ", "bold off", "tab 1",
                     "text 100001", "linefeed 2",
                     "table L40,L90,R40 [L170|180,180,180,255|2|1|Bemessungsgrundlage für 2018]"
                     " [L40,L90,R40|230,230,230,255|0|0|Anlage N|Bruttoarbeitslohn|30.000,00 €]"
                     " [L40,L90,R40|none|0|0|Anlage KAP|Kapitalerträge|1.234,50 €]"
                     " [L40,L90,R40|230,230,230,255|0|0|Anlage R|Einnahmen aus Leibrenten|10,00 €]"
                     " [L130,R40|180,180,180,255|1|1|Bemessungsgrundlage:|31.244,50 €]"}));
    }

    void thePrintoutOpensAPreviewOrSaysThereIsNothing()
    {
        CaseFixture fall;
        // Takes the place of the user for as long as it lives: the message is recorded in the
        // transcript, where the test can read it, and does not wait for a click.
        KvoServices::ScriptedUserInteraction script;
        QCOMPARE(KVO_QlhWebPortalBmgDruck::show(), nullptr);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QVERIFY(script.last().text.contains(QStringLiteral("keine relevanten Daten")));

        enter(fall, single(5));
        vnFormularPreview* preview = KVO_QlhWebPortalBmgDruck::show();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Bemessungsgrundlage für 2018"));
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->isModal());
        // The preview is not modal, so show has already returned while the window is open. The
        // test ends it here; the transcript must still hold just the one message from the empty
        // case.
        delete preview;
        QCOMPARE(script.transcript().size(), 1);
        // The print job is named for this session only.
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("GlobalPrintJobName"), QStringLiteral("Printer")).toQString(),
                 QStringLiteral("Bemessungsgrundlage für 2018"));
        // Dropping the store and reading again tells a value held for the session from a saved
        // one: a saved name would come back.
        vnOptionsGlobal::releaseStore();
        QVERIFY(vnOptionsGlobal::getOptionData(QStringLiteral("GlobalPrintJobName"), QStringLiteral("Printer"))
                    .toQString()
                    .isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included below it,
// where the class is complete.
FENU_TEST_MAIN(QlhWebPortalBmgTest)
#include "tst_qlhwebportalbmg.moc"
