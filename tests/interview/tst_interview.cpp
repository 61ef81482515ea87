/*
 * Checks the interview layer from the form catalogue up to the saved case. The first tests feed
 * catalogue text and dialog paths to FormCatalog and compare the bindings and error messages it
 * gives. The next ones check single entries with FieldCheck, tax numbers, postcodes and state
 * names without a case. The later ones put a CaseFixture into the active slot, write values
 * directly or through a FormEditor, and read them back from the case, the person list, a list
 * model or a saved file. The shared state is the shipped catalogue and that active slot, so a test
 * that needs a case creates its own fixture before it asks for an editor or a person list.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "core/case/casestore.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/formcatalogreader.h"
#include "interview/formeditor.h"
#include "interview/formlistmodel.h"
#include "interview/personenlist.h"
#include "interview/postleitzahl.h"
#include "interview/taxnumberformat.h"

#include <QSignalSpy>

namespace {


// Reads the text as a catalogue named "test.forms", so each expected message can begin with that
// name and a line counted from 1. Returns the messages; an empty list means the text was accepted.
QStringList readErrors(const QByteArray& text)
{
    QStringList errors;
    const FormCatalog catalog = FormCatalog::read({{QStringLiteral("test.forms"), text}}, &errors);
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a QStringList, hence the lambda. A failure is recorded, but only the lambda ends; the errors
    // are still returned to the caller.
    if (!errors.isEmpty())
        [&] { QVERIFY(catalog.isEmpty()); }();
    return errors;
}

// Gives the editor of a dialog path on the active case, or nullptr when the path does not bind.
// The parent takes the editor, so tests pass a local QObject declared after the fixture: locals go
// in reverse order, and the editor is gone before its case.
FormEditor* editorFor(const QString& dlgPath, QObject* parent)
{
    const FormBinding binding = FormCatalog::instance().bind(dlgPath);
    return binding.isValid() ? new FormEditor(binding, ProjektIndex::activeIndex(), parent) : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in "_data", which fill the table
// for the slot of the same name. Renaming one of a pair without the other leaves the test without
// its rows.
class InterviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots; if it fails, Qt Test runs none of them. An empty catalogue is
    // therefore reported once here and not as a long series of paths that do not resolve.
    void initTestCase() { QVERIFY(!FormCatalog::instance().isEmpty()); }

    // Every record, value and form the program's parts read is in the
    // shipped catalogue, among them every input of the tax computation.
    void dataPathsResolve_data()
    {
        QTest::addColumn<QString>("path");
        // The paths mix the kinds of address the catalogue must resolve: a bare record, a value in
        // it, an array element such as [0], a list entry such as {3}, and a sub-value such as
        // ".Frau". A part that starts to read a new path needs it added here.
        const char* const paths[] = {
            // Records whose operations other parts call.
            "Aa_[M]", "Aa_[M]\\Aa0001_", "Aa_[M]\\Aa0006_", "Ad_[M]\\Ad0020_", "Ad_[M]\\Ad0031_", "Ad_[M]\\Sks0001_",
            "Ad_[M]\\Sts0000_\\Sts0003_", "Ki_[M]\\Ki0000_", "Re_[M]\\Re0001_", "Re_[F]\\Re0001_", "Losst_[M]\\Bds003_[0]",
            "Losst_[M]\\Bds003_[1](1)", "Losst_[M]\\Bds003_[1](1)\\Bds008_", "Losst_[M]\\ElsterBDSListe_[1]", "Va_[M]\\Va0010_",
            "Va_[M]\\Va0020_", "Va_[M]\\Va0031_", "Va_[M]\\Va0040_", "Zmm_[M]\\Va0020_(16)", "Zmz_[M]\\Zmz0001_[0]",
            "Kont_[M]\\Stamm001_[0]", "Kont_[M]\\Ad0031_[0]", "Gef_[M]",
            // Values of person functions, names and case data.
            "Aa_[M]\\Aa0001_\\aa1_Geburtsdatum", "Aa_[M]\\Aa0001_\\aa1_Familienstand", "Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit",
            "Aa_[M]\\Aa0001_\\aa1_dauerndGetrenntSeit", "Aa_[M]\\Aa0001_\\aa1_dauerndGetrenntVorher",
            "Aa_[M]\\Aa0001_\\_aa1_EhefrauWiederVerheiratet", "Aa_[M]\\Aa0001_\\aa1_hatWohnsitzImAusland",
            "Aa_[M]\\Aa0001_\\aa1_IstZusammenveranlagungMoeglich", "Aa_[M]\\Aa0001_\\aa1_beideEintragen",
            "Aa_[M]\\Aa0001_\\aa1_Name", "Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString",
            "Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString", "Aa_[M]\\aa_Abgabe_ETin[0]", "Aa_[M]\\aa_Abgabe_ETin[1]",
            "Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide", "Ad_[M]\\Ad0031_\\ad31_Steuernummer.Frau",
            "Ad_[M]\\Ad0031_\\ad31_SteuernummerOk.Beide", "Ad_[M]\\Ad0031_\\ad31_SteuernummerOk.Frau",
            "Ad_[M]\\Ad0031_\\ad31_hatAngabenGatte", "Gef_[M]\\Gef0001_\\gef1_Name1", "Kont_[M]\\Stamm001_\\st1_Firma",
            "Kont_[M]\\Stamm001_\\st1_NachnameUnternehmer", "Zmz_[M]\\Zmz0001_\\zmz1_Name", "Zmm_[M]\\Zmm0001_(16)\\zmm1_Name",
            "Zmz_[M]\\Zmz0001_[0]\\zmz1_Geburtsdatum", "Zmz_[M]\\Zmz0001_[0]\\zmz1_beideEintragen",
            // Summaries of disabilities and children.
            "Aa_[M]\\Aa0002_\\aa2_AufteilungEhegattenAnteilPauschal[0]", "Aa_[F]\\Aa0002_\\aa2_HinterbliebendePauschale",
            "Ki_[M]\\Ki0000_\\Ki0001_{1}\\Ki0002_\\aa2_KindHinterbliebenenPauschbetrag[0]",
            "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_Vorname", "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_darfAusbildungsfreibetrag",
            "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_SonderbedarfBerufsausbildung", "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_Schulgeld",
            "Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_EntlastungsbetragBeruecksichtigungsmonate",
            // The member exchange and the client tables.
            "Aa_[M]\\Aa0001_\\aa1_QLHWebPortalReferenzID", "Aa_[M]\\Aa0001_\\aa1_Strasse_Zusammengesetzt",
            "Aa_[M]\\Aa0001_\\aa1_StrasseHausNr", "Aa_[M]\\Aa0001_\\_aa1_Bundesland", "Aa_[M]\\Aa0001_\\aa1_FamilienstandString",
            "Aa_[M]\\Aa0006_\\aa6_abweichenderFName", "Aa_[M]\\Aa0006_\\aa6_Strasse", "Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe",
            "Ad_[M]\\Ad0020_\\ad20_binSelberKontoinhaber", "Ad_[M]\\Ad0031_\\ad31_Finanzamt.Mann",
            "Ad_[M]\\Ad0031_\\ad31_Bundesland.Beide", "Ad_[M]\\Ad0030_\\ad30_AnderesBundesland", "Ad_[M]\\Bnr0001_\\bnr1_bundesland",
            // Inputs of the tax computation.
            "N_[M]\\N0001_\\n1_Bruttoarbeitslohn", "N_[F]\\N0001_\\n1_Lohnsteuer", "N_[M]\\N0001_\\n1_Versorgungsbezuege",
            "N_[M]\\N0001_\\n1_RVBeitragAN", "N_[M]\\N0001_\\n1_Kurzarbeitergeld", "N_[M]\\N0002_\\n2_Entfernungskm",
            "N_[M]\\N0002_\\n2_Arbeitstage", "Lea_[F]\\Lea0001_\\lea1_Elterngeld", "Re_[M]\\Re0001_\\re1_Rentenbetrag",
            "G_[M]\\G0001_\\g1_Gewinn", "S_[M]\\S0001_\\s1_Gewinn", "L_[M]\\L0001_\\l1_Gewinn",
            "V_[M]\\V0000_\\V0001_{2}\\v1_Mieteinnahmen", "So_[M]\\So0001_\\so1_Veraeusserungsgewinne",
            "Kap_[M]\\Kap0001_\\kap1_Kapitalertraege", "Vor_[M]\\Vor0001_\\vor1_KVBasisPrivat",
            "Sa_[M]\\Sa0001_\\sa1_KirchensteuerGezahlt", "Sa_[M]\\Sa0001_\\sa1_KirchensteuerErstattet",
            "Sa_[M]\\Sa0001_\\sa1_SpendenParteien", "Agb_[M]\\Agb0001_\\agb1_Krankheitskosten",
            "Hh_[M]\\Hh0001_\\hh1_Handwerkerleistungen", "Vz_[M]\\Vz0001_\\vz1_Einkommensteuer",
            "Aa_[M]\\Aa0001_\\aa1_Religion", "Aa_[M]\\Aa0001_\\aa1_Veranlagungsart", "Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Kindergeld",
        };
        // The path is also the name of its row, so a failure names the path that no longer
        // resolves.
        for (const char* path : paths)
            QTest::newRow(path) << QString::fromUtf8(path);
    }
    void dataPathsResolve()
    {
        QFETCH(QString, path);
        QVERIFY(FormCatalog::instance().hasPath(path));
    }

    // The counterpart to dataPathsResolve. The paths lie one step from ones that do resolve:
    // ad31_Steuernummer.Beide exists with its sub-value, aa_Abgabe_ETin has elements 0 and 1, and
    // Ki0001_ is reached as Ki0001_{1}. A lookup that merely ignored the odd part would fail here.
    void unknownPathsDoNotResolve()
    {
        QVERIFY(!FormCatalog::instance().hasPath(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Unbekannt")));
        QVERIFY(!FormCatalog::instance().hasPath(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer")));      // needs a sub-value
        QVERIFY(!FormCatalog::instance().hasPath(QStringLiteral("Aa_[M]\\aa_Abgabe_ETin[2]")));               // outside the array
        QVERIFY(!FormCatalog::instance().hasPath(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_\\ki1_Vorname")));   // a list needs its entry
    }

    // The dialog path of a form gives its owner, list entry and record.
    void binding_data()
    {
        // The columns hold what bind must return: the record path in the catalogue's own spelling,
        // the owner (1 for [M], 2 for the spouse), the list entry (0 outside a list) and the
        // form's childId.
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<QString>("recordPath");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("childId");
        QTest::newRow("personal data") << "AA[M]\\AA0001" << "Aa_[M]\\Aa0001_" << 1 << 0 << 1075;
        // Dialog paths match without regard to case, yet the record path comes back as the
        // catalogue writes it.
        QTest::newRow("other capitals") << "aa[m]\\aa0001" << "Aa_[M]\\Aa0001_" << 1 << 0 << 1075;
        // The owner cannot be read off the path alone: this form lies below [M] but belongs to the
        // spouse, so the expected owner is 2.
        QTest::newRow("spouse's record below [M]") << "AA[M]\\AA0006" << "Aa_[M]\\Aa0006_" << 2 << 0 << 1077;
        QTest::newRow("wages of the spouse") << "N[F]\\N0001" << "N_[F]\\N0001_" << 2 << 0 << 2001;
        // The record is named by the form and not derived from the dialog path: RE0002 edits
        // Re0001_.
        QTest::newRow("pensions") << "RE[M]\\RE0002" << "Re_[M]\\Re0001_" << 1 << 0 << 7534;
        QTest::newRow("children") << "AA[M]\\KI0000" << "Ki_[M]\\Ki0000_" << 1 << 0 << 1125;
        QTest::newRow("second child") << "AA[M]\\KI0000\\KI0001{2}" << "Ki_[M]\\Ki0000_\\Ki0001_{2}" << 1 << 2 << 1126;
        QTest::newRow("spouse's third property") << "V[F]\\V0000\\V0001{3}" << "V_[F]\\V0000_\\V0001_{3}" << 2 << 3 << 2402;
        // A form without a record is still a valid binding; only its record path is empty. Code
        // that wants to store something must look at the path too, not just at isValid.
        QTest::newRow("page without record") << "STEUER[M]\\Y400" << "" << 1 << 0 << 9500;
        QTest::newRow("the spouse's page of a tip") << "TRICKS[F]\\N\\WK" << "" << 2 << 0 << 9600;
    }
    void binding()
    {
        QFETCH(QString, dlgPath);
        const FormBinding binding = FormCatalog::instance().bind(dlgPath);
        QVERIFY(binding.isValid());
        QTEST(binding.recordPath, "recordPath");
        // The columns were declared as int, and QTEST needs the same type on both sides, hence the
        // cast.
        QTEST(int(binding.owner), "owner");
        QTEST(binding.entry, "entry");
        QTEST(binding.form->childId, "childId");
        // The path stored in the binding must itself bind to the same record, so that it can be
        // kept and used to open the form again, whatever capitals the caller first used.
        QCOMPARE(FormCatalog::instance().bind(binding.dlgPath).recordPath, binding.recordPath);
    }

    void noBindingForOtherPaths_data()
    {
        // Each row must give an invalid binding rather than a guess at the nearest form. Callers
        // such as editorFor rely on that to tell a wrong path from a right one.
        QTest::addColumn<QString>("dlgPath");
        QTest::newRow("unknown") << "XX[M]\\XX0001";
        QTest::newRow("list form without entry") << "AA[M]\\KI0000\\KI0001";
        // List entries count from 1, so {0} names no entry; 0 is what a binding reports for a form
        // outside a list.
        QTest::newRow("entry 0") << "AA[M]\\KI0000\\KI0001{0}";
        // "{n}" is how the catalogue itself writes the entry form of a list, as in the broken list
        // further down. It stands for a number and must not open a form.
        QTest::newRow("placeholder") << "AA[M]\\KI0000\\KI0001{n}";
        // Forms such as N[F]\N0001 exist for both persons, this one only for [M]; the spouse must
        // not be given the taxpayer's record by mistake.
        QTest::newRow("spouse of a form of one person") << "AA[F]\\AA0001";
        QTest::newRow("empty") << "";
    }
    void noBindingForOtherPaths()
    {
        QFETCH(QString, dlgPath);
        QVERIFY(!FormCatalog::instance().bind(dlgPath).isValid());
    }

    // A broken catalogue names file and line of each problem and gives no
    // catalogue at all.
    void brokenCatalogue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QByteArray record = "record A_[M]\\A0001_ class=A0001_\n  field a_Name text \"Name\"\n";
        QTest::newRow("unknown record") << record + "form A[M]\\A1 record=B_[M] title=T id=1 child=1\n"
                                        << "test.forms:3: form A[M]\\A1: unbekannter record B_[M]";
        QTest::newRow("unknown field") << record + "form A[M]\\A1 record=A_[M]\\A0001_ title=T id=1 child=1\n  input a_Nme\n"
                                       << "test.forms:4: form A[M]\\A1: unbekanntes Feld a_Nme";
        QTest::newRow("bad data path") << QByteArray("record A_[X] class=A\n") << "test.forms:1: Datenpfad \"A_[X]\" ungültig";
        // The doubled backslashes are C++ escapes: the catalogue text holds two backslashes in a
        // row, that is, an empty part in the middle of the dialog path.
        QTest::newRow("bad dialog path") << record + "form A[M]\\\\A1 record=A_[M]\\A0001_ title=T id=1 child=1\n"
                                         << "test.forms:3: Dialogpfad \"A[M]\\\\A1\" ungültig";
        QTest::newRow("duplicate record") << record + record << "test.forms:3: record A_[M]\\A0001_ doppelt (schon test.forms:1)";
        QTest::newRow("duplicate field") << record + "  field a_Name text \"Noch einmal\"\n"
                                         << "test.forms:3: field a_Name: doppelt";
        // The two forms differ only in capitals. As bind ignores capitals, both could not be told
        // apart, so the second is refused as a duplicate.
        QTest::newRow("duplicate form")
            << record + "form A[M]\\A1 title=T id=1 child=1\nform a[m]\\a1 title=T id=2 child=1\n"
            << "test.forms:4: form a[m]\\a1: doppelt (schon test.forms:3)";
        QTest::newRow("duplicate id") << record + "form A[M]\\A1 title=T id=7 child=1\nform A[M]\\A2 title=T id=7 child=1\n"
                                      << "test.forms:4: form A[M]\\A2: id 7 schon vergeben";
        QTest::newRow("unknown type") << QByteArray("record A_ class=A\n  field a_X money \"X\"\n") << "test.forms:2: field a_X: unbekannter Typ";
        QTest::newRow("bad choice") << QByteArray("record A_ class=A\n  field a_X int \"X\" choices=\"1:eins|zwei:2\"\n")
                                    << "test.forms:2: field a_X: Auswahl \"zwei:2\" passt nicht";
        // A start value is checked against the field's type while the catalogue is read, so a
        // default that cannot be stored is found before a form uses it.
        QTest::newRow("start value of another type") << QByteArray("record A_ class=A\n  field a_X date \"X\" default=morgen\n")
                                                     << "test.forms:2: field a_X: Startwert \"morgen\"";
        QTest::newRow("unclosed quote") << QByteArray("record A_ class=A\n  field a_X text \"X\n") << "test.forms:2: Anführungszeichen";
        QTest::newRow("unknown statement") << QByteArray("rekord A_ class=A\n") << "test.forms:1: unbekannte Anweisung \"rekord\"";
        QTest::newRow("field outside a record") << QByteArray("field a_X text \"X\"\n") << "test.forms:1: field ohne record";
        QTest::newRow("input outside a form") << record + "  input a_Name\n" << "test.forms:3: input: steht außerhalb eines form";
        QTest::newRow("link to an unknown form")
            << record + "form A[M]\\A1 record=A_[M]\\A0001_ title=T id=1 child=1\n  link B[M]\\B1 \"weiter\"\n"
            << "test.forms:4: form A[M]\\A1: unbekanntes Ziel B[M]\\B1";
        // The record of a list entry is built from the form's own record plus the name in the list
        // statement: A_[M]\A0001_ and Kind_ give A_[M]\A0001_\Kind_{n}, which must be defined in
        // the catalogue.
        QTest::newRow("list without its entry record")
            << record + "form A[M]\\A1 record=A_[M]\\A0001_ title=T id=1 child=1\n  list Kind_ form=A[M]\\A2{n} columns=a_Name\n"
            << "test.forms:4: form A[M]\\A1: unbekannter record A_[M]\\A0001_\\Kind_{n}";
        QTest::newRow("unknown attribute") << QByteArray("record A_ class=A\n  field a_X text \"X\" farbe=rot\n")
                                           << "test.forms:2: field: unbekanntes Attribut farbe";
        // A form for both persons needs a record that exists for both. The record at the top has
        // no persons=F, so there would be nothing for the spouse's form to bind to.
        QTest::newRow("per-person form of a single record")
            << record + "form A[M]\\A1 record=A_[M]\\A0001_ title=T id=1 child=1 persons=M,F\n"
            << "test.forms:3: form A[M]\\A1: persons=M,F verlangt einen record mit persons=F";
        QTest::newRow("missing child id") << QByteArray("form A[M]\\A1 title=T id=1\n") << "test.forms:1: form A[M]\\A1: child fehlt";
        // An html statement takes a bare page name. A path leading out of the pages is refused
        // while reading, before the name is used to load anything.
        QTest::newRow("page that is no file name") << QByteArray("form A[M]\\A1 title=T id=1 child=1\n  html ../x.html\n")
                                                   << "test.forms:2: html: ../x.html ist kein Seitenname";
        QTest::newRow("input without a record") << QByteArray("form A[M]\\A1 title=T id=1 child=1\n  html a.html\n  input a_Name\n")
                                                << "test.forms:1: form A[M]\\A1: record fehlt";
        // A table cannot be entered as text, so a field of that type must be marked derived.
        QTest::newRow("table typed in") << QByteArray("record A_ class=A\n  field a_X table \"X\"\n")
                                        << "test.forms:2: field a_X: eine Tabelle ist immer derived";
        QTest::newRow("unknown check") << QByteArray("record A_ class=A\n  field a_X text \"X\" check=konten\n")
                                       << "test.forms:2: field a_X: unbekannte Prüfung \"konten\"";
    }
    void brokenCatalogue()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const QStringList errors = readErrors(text);
        // The expected text only has to occur among the messages, since one mistake may lead to
        // further messages. On failure the whole list is printed.
        QVERIFY2(errors.join(QLatin1Char('\n')).contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // A page without record: read-only, its HTML from the program's pages.
    void readOnlyPage()
    {
        const FormDef* page = FormCatalog::instance().form(QStringLiteral("STEUER[M]\\Y400"));
        // The null check comes first because a missing form would otherwise crash the program
        // instead of failing this test.
        QVERIFY(page && page->isReadOnly() && page->recordPath.isEmpty());
        QCOMPARE(page->items.size(), 1);
        QCOMPARE(page->items.first().kind, FormItem::Html);
        // The page is expected with its placeholder still in it: pageText returns the raw page,
        // not the text with values filled in.
        QVERIFY(FormItem::pageText(page->items.first().name).contains(QStringLiteral("$GETERSTATTUNG")));
        // A missing page gives an empty text, not an error, so callers have to test for emptiness
        // themselves.
        QVERIFY(FormItem::pageText(QStringLiteral("fehlt.html")).isEmpty());
        QVERIFY(!FormCatalog::instance().form(QStringLiteral("N[M]\\N0001"))->isReadOnly());
    }

    void quotedTokens()
    {
        QStringList tokens;
        // Three rules in one line: a doubled quote inside quotes stands for one quote, a quoted
        // value stays joined to its name (x="a b" becomes the single token x=a b), and an unquoted
        // # ends the statement.
        QVERIFY(FormCatalogReader::tokenize(QStringLiteral(R"(field a "Ein ""Wort"" hier" x="a b" # Rest)"), &tokens));
        QCOMPARE(tokens, (QStringList{"field", "a", "Ein \"Wort\" hier", "x=a b"}));
    }

    // Entries are German; a failed check says why.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // The storage text a passed entry must give: dates as year-month-day, amounts with a
        // decimal point and no grouping. Rows that fail leave it empty, and it is not compared for
        // them.
        QTest::addColumn<QString>("stored");
        QTest::newRow("date") << "date" << "" << "23.11.1956" << true << "1956-11-23";
        QTest::newRow("short date") << "date" << "" << "1.2.2017" << true << "2017-02-01";
        QTest::newRow("impossible date") << "date" << "" << "31.02.2017" << false << "";
        QTest::newRow("date as text") << "date" << "" << "gestern" << false << "";
        QTest::newRow("amount with cents") << "amount" << "" << "1.234,56" << true << "1234.56";
        QTest::newRow("amount without groups") << "amount" << "" << "1234,5" << true << "1234.5";
        QTest::newRow("negative amount") << "amount" << "" << "-300" << true << "-300";
        QTest::newRow("letters in an amount") << "amount" << "" << "12a" << false << "";
        // The point only groups thousands. Taking "12.50" for either 1250 or 12.5 would silently
        // change the user's amount, so it is refused.
        QTest::newRow("point as decimal sign") << "amount" << "" << "12.50" << false << "";
        QTest::newRow("fractions of a cent") << "amount" << "" << "1,234" << false << "";
        QTest::newRow("whole number") << "int" << "" << "12" << true << "12";
        QTest::newRow("fraction for a whole number") << "int" << "" << "1,5" << false << "";
        // An empty entry passes even for an amount. The type check does not make a field
        // mandatory, and emptying a field is how a value is removed.
        QTest::newRow("empty amount") << "amount" << "" << "" << true << "";
        // The number is brought into one form before it is stored: digits without blanks and
        // digits in the 2-3-3-3 grouping of the next row give the same text. Code that compares
        // stored numbers can rely on it only for values that came through this check.
        QTest::newRow("identification number") << "text" << "idnr" << "86095742719" << true << "86 095 742 719";
        QTest::newRow("identification number with blanks") << "text" << "idnr" << "86 095 742 719" << true << "86 095 742 719";
        // Only the last digit differs from the valid number above (8 for 9), so the row fails
        // through the check digit alone.
        QTest::newRow("wrong check digit") << "text" << "idnr" << "86095742718" << false << "";
        QTest::newRow("ten digits") << "text" << "idnr" << "8609574271" << false << "";
        QTest::newRow("leading zero") << "text" << "idnr" << "06095742719" << false << "";
        // The check digit 3 is right for these first ten digits. The row fails because none of the
        // ten occurs twice, which a check of the last digit alone would miss.
        QTest::newRow("no repeated digit") << "text" << "idnr" << "12345678903" << false << "";
        QTest::newRow("IBAN") << "text" << "iban" << "DE89 3704 0044 0532 0130 00" << true << "DE89 3704 0044 0532 0130 00";
        QTest::newRow("IBAN with a wrong check") << "text" << "iban" << "DE88370400440532013000" << false << "";
        // One character short: 21 instead of the 22 of a German IBAN.
        QTest::newRow("IBAN too short") << "text" << "iban" << "DE8937040044053201300" << false << "";
        QTest::newRow("BIC") << "text" << "bic" << "COBADEFFXXX" << true << "COBADEFFXXX";
        QTest::newRow("bad BIC") << "text" << "bic" << "COBA" << false << "";
        QTest::newRow("postcode") << "text" << "plz" << "80331" << true << "80331";
        QTest::newRow("postcode with letters") << "text" << "plz" << "8033A" << false << "";
    }
    void fieldChecks()
    {
        QFETCH(QString, type);
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // Builds a catalogue with one record and one field for the row. Both texts go into a
        // single arg call, which replaces the markers in one pass; chained calls would also
        // replace a marker contained in an inserted text.
        const QByteArray line = QStringLiteral("record A_ class=A\n  field a_X %1 \"X\" %2\n")
                                    .arg(type, check.isEmpty() ? QString() : QStringLiteral("check=") + check)
                                    .toUtf8();
        QStringList errors;
        const FormCatalog catalog = FormCatalog::read({{QStringLiteral("t.forms"), line}}, &errors);
        QVERIFY(errors.isEmpty());
        // The record and field are reached through the local catalogue, which has to stay alive
        // until the check is done. The test above has made sure that both exist.
        const FieldCheck::Result result = FieldCheck::check(*catalog.record(QStringLiteral("A_"))->field(QStringLiteral("a_X")), text);
        QCOMPARE(result.ok, ok);
        // A hint is there exactly when the check fails, so a form may take an empty hint to mean a
        // good entry.
        QCOMPARE(result.hint.isEmpty(), ok);
        if (ok)
            QTEST(result.value.toStorageText(), "stored");
    }

    // Bad input of every field type: the hint at the field says what is
    // wrong; boundary values pass.
    void badInputHints_data()
    {
        QTest::addColumn<QString>("type");
        // Extra attributes for the field definition, written as they would stand in the catalogue.
        // They let a row narrow the range or add a check without a catalogue of its own.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        // Both bounds belong to the range: 31.12.2017 passes further down, while 01.05.2030 gets a
        // hint naming the two dates.
        const QString birth = QStringLiteral("min=01.01.1900 max=31.12.2017");
        // The hint works out the length of the month for the year entered. 2017 is no leap year,
        // so February has 28 days; the next row shows that the 29th passes for 2016.
        QTest::newRow("day the month lacks") << "date" << "" << "31.02.2017" << "Den 31.02.2017 gibt es nicht: der Februar 2017 hat 28 Tage.";
        QTest::newRow("leap day") << "date" << "" << "29.02.2016" << "";
        QTest::newRow("thirteenth month") << "date" << "" << "01.13.2017" << "Einen 13. Monat gibt es nicht. Bitte geben Sie das Datum im Format TT.MM.JJJJ ein.";
        // A date field without min and max still has limits, the years 1900 to 2099, and its own
        // wording for them.
        QTest::newRow("year before 1900") << "date" << "" << "01.01.1899" << "Bitte geben Sie ein Datum zwischen 1900 und 2099 ein.";
        QTest::newRow("date in words") << "date" << "" << "morgen" << "Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein.";
        QTest::newRow("birth after the tax year") << "date" << birth << "01.05.2030" << "Bitte geben Sie ein Datum vom 01.01.1900 bis zum 31.12.2017 ein.";
        QTest::newRow("birth on the last day") << "date" << birth << "31.12.2017" << "";
        QTest::newRow("ten-digit id") << "text" << "check=idnr" << "8609574271" << "Die Identifikationsnummer muss 11 Ziffern haben.";
        // The third character is the letter O, not a zero. The length is right at 11, so the hint
        // must speak of the letter and not of the number of digits.
        QTest::newRow("id with letters") << "text" << "check=idnr" << "86O95742719" << "Die Identifikationsnummer besteht nur aus Ziffern.";
        QTest::newRow("id with leading zero") << "text" << "check=idnr" << "06095742719" << "Die Identifikationsnummer beginnt nie mit 0.";
        QTest::newRow("id with wrong check digit") << "text" << "check=idnr" << "86095742718"
                                                  << "Diese Identifikationsnummer gibt es nicht (Prüfziffer oder Ziffernfolge stimmt nicht). Bitte vergleichen Sie sie mit Ihrer Lohnsteuerbescheinigung.";
        QTest::newRow("text too long") << "text" << "" << QString(256, QChar('x')) << "Die Eingabe ist zu lang: höchstens 255 Zeichen, hier sind es 256.";
        QTest::newRow("text of the longest length") << "text" << "" << QString(255, QChar('x')) << "";
        QTest::newRow("letters in an amount") << "amount" << "" << "12a" << "Bitte geben Sie einen Betrag in Euro ein, z. B. 1.234,56.";
        const QString beyond = QStringLiteral("Bitte geben Sie einen Betrag von -10.000.000.000,00 € bis 10.000.000.000,00 € "
                                              "ein: mit größeren Beträgen kann die Steuerberechnung nicht rechnen.");
        QTest::newRow("amount of 10^15 euros") << "amount" << "" << "1.000.000.000.000.000,00" << beyond;
        QTest::newRow("amount a cent beyond the computation") << "amount" << "" << "10.000.000.000,01" << beyond;
        QTest::newRow("negative amount beyond the computation") << "amount" << "" << "-10.000.000.001" << beyond;
        QTest::newRow("amount on the computation's bound") << "amount" << "" << "10.000.000.000,00" << "";
        // With min=0 the hint names only the upper limit, since a lower one of minus ten billion
        // would contradict the field's own range.
        QTest::newRow("amount of a field without negatives beyond the computation")
            << "amount" << "min=0" << "10.000.000.000,01"
            << "Bitte geben Sie einen Betrag bis 10.000.000.000,00 € ein: mit größeren Beträgen kann die Steuerberechnung "
               "nicht rechnen.";
        // The limit belongs to the type amount, not to the size of the number: the same 10^15
        // passes in a double field.
        QTest::newRow("number of 10^15 that is no amount") << "double" << "" << "1.000.000.000.000.000" << "";
        QTest::newRow("fraction for a whole number") << "int" << "" << "1,5" << "Bitte geben Sie eine ganze Zahl ein.";
        QTest::newRow("number above its range") << "int" << "min=0 max=100" << "101" << "Bitte geben Sie einen Wert von 0 bis 100 ein.";
        QTest::newRow("number on its bound") << "int" << "min=0 max=100" << "100" << "";
        QTest::newRow("choice not offered") << "int" << "choices=\"1:ja|2:nein\"" << "3" << "Bitte wählen Sie einen der angebotenen Werte.";
        QTest::newRow("short postcode") << "text" << "check=plz" << "8033" << "Die Postleitzahl hat 5 Ziffern.";
        QTest::newRow("short BIC") << "text" << "check=bic" << "COBA" << "Die BIC hat 8 oder 11 Zeichen, z. B. COBADEFFXXX.";
    }
    void badInputHints()
    {
        QFETCH(QString, type);
        QFETCH(QString, attributes);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        const QByteArray line = QStringLiteral("record A_ class=A\n  field a_X %1 \"X\" %2\n").arg(type, attributes).toUtf8();
        QStringList errors;
        const FormCatalog catalog = FormCatalog::read({{QStringLiteral("t.forms"), line}}, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QChar('\n'))));
        const FieldCheck::Result result = FieldCheck::check(*catalog.record(QStringLiteral("A_"))->field(QStringLiteral("a_X")), text);
        // Compared in full, not in part: the wording is what the user reads, and an empty expected
        // hint means that the entry must pass.
        QCOMPARE(result.hint, hint);
        QCOMPARE(result.ok, hint.isEmpty());
    }

    // The states' tax-number layouts: each state's example fits; wrong
    // length, first digit and grouping are named; the 13-digit form of the
    // electronic filing passes.
    void taxNumberFormats_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("problem");
        // Relies on the states being numbered without gaps from SCHLESWIGHOLSTEIN to THUERINGEN.
        // Each example is checked against its own state, so a layout and an example that drift
        // apart show up here.
        for (int state = SCHLESWIGHOLSTEIN; state <= THUERINGEN; ++state)
            QTest::addRow("example of %d", state) << state << TaxNumberFormat::example(bundeslandTYPE(state)) << "";
        // The digits of 181/815/08155 without separators. Grouping is only judged when the user
        // wrote some; otherwise the 11 digits are enough.
        QTest::newRow("Bavarian number without separators") << int(BAYERN) << "18181508155" << "";
        // 3 + 4 + 3 gives 10 digits, one too few for Bavaria. The length is reported before the
        // grouping, which is wrong too.
        QTest::newRow("NRW number in Bavaria") << int(BAYERN) << "133/8150/815"
                                              << "Eine Steuernummer aus Bayern hat 11 Ziffern in der Form FFF/BBB/UUUUP (z. B. 181/815/08155); hier sind es 10.";
        // The 11 digits are the right number for this state, but they are split 3/3/5 instead of
        // 3/4/4, so the hint concerns the layout only.
        QTest::newRow("Bavarian grouping in NRW") << int(NORDRHEINWESTFALEN) << "133/815/08159"
                                                 << "Die Steuernummer ist anders gegliedert als in Nordrhein-Westfalen: FFF/BBBB/UUUP (z. B. 133/8150/8159).";
        QTest::newRow("Hessian number without its 0") << int(HESSEN) << "113 815 08153"
                                                     << "Eine Steuernummer aus Hessen beginnt mit 0 (Form 0FF BBB UUUUP, z. B. 013 815 08153).";
        QTest::newRow("letters") << int(BERLIN) << "21/815/O8150" << "Die Steuernummer besteht aus Ziffern, getrennt durch / oder Leerzeichen.";
        // The same Bavarian number in its long form: a 9 in front and a 0 after the first three
        // digits turn 181/815/08155 into 9 181 0 815 08155.
        QTest::newRow("13 digits of Bavaria") << int(BAYERN) << "9181081508155" << "";
        QTest::newRow("13 digits of another state") << int(BAYERN) << "2613081508153"
                                                    << "Die 13-stellige Steuernummer passt nicht zu Bayern (sie beginnt dort mit 9).";
        // Without a state there is no layout to compare with, so even five digits are accepted;
        // the user may enter the number before choosing the state.
        QTest::newRow("no state: any digits") << int(KEINBUNDESLAND) << "12345" << "";
    }
    void taxNumberFormats()
    {
        QFETCH(int, state);
        QFETCH(QString, number);
        QTEST(TaxNumberFormat::problem(number, bundeslandTYPE(state)), "problem");
    }

    void rangesOfNumbers()
    {
        // Uses the field of the shipped catalogue, so this checks the range written there, 0 to
        // 366 days, along with the check itself.
        const FieldDef* days = FormCatalog::instance().record(QStringLiteral("N_[M]\\N0002_"))->field(QStringLiteral("n2_Arbeitstage"));
        QVERIFY(FieldCheck::check(*days, QStringLiteral("220")).ok);
        const FieldCheck::Result tooMany = FieldCheck::check(*days, QStringLiteral("400"));
        QVERIFY(!tooMany.ok);
        QCOMPARE(tooMany.hint, QStringLiteral("Bitte geben Sie einen Wert von 0 bis 366 ein."));
    }

    void postcodes_data()
    {
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("town");
        // The rows convert the state to int because the column is declared as int; Qt Test does
        // not accept a value of another type in a column.
        QTest::addColumn<int>("state");
        QTest::newRow("Munich") << "80331" << "München" << int(BAYERN);
        QTest::newRow("Berlin") << "10115" << "Berlin" << int(BERLIN);
        // Here and in the next row the state differs from that of the surrounding region, so a
        // lookup that goes by the first digits of the postcode alone would give the wrong state.
        QTest::newRow("Bremerhaven, a city of Bremen in Lower Saxony's region") << "27570" << "Bremerhaven" << int(BREMEN);
        QTest::newRow("Lampertheim, Hesse in Baden's region") << "68623" << "Lampertheim" << int(HESSEN);
        QTest::newRow("Neu-Ulm") << "89231" << "Neu-Ulm" << int(BAYERN);
        QTest::newRow("unknown") << "00000" << "" << int(KEINBUNDESLAND);
    }
    void postcodes()
    {
        QFETCH(QString, postcode);
        QFETCH(int, state);
        QString town;
        QString country;
        // Starts with a real state on purpose. The row for the unknown postcode expects
        // KEINBUNDESLAND, which shows that the function sets the result on failure too instead of
        // leaving the caller's old value.
        bundeslandTYPE found = BAYERN;
        QStringList towns;
        const bool known = GetOrtUndLandFromPostleitzahl(postcode, town, country, found, &towns, nullptr, nullptr);
        QCOMPARE(known, state != KEINBUNDESLAND);
        QCOMPARE(int(found), state);
        QTEST(town, "town");
        if (known) {
            QCOMPARE(country, QStringLiteral("D"));
            // The town is compared without regard to capitals, umlauts included: MÜNCHEN still
            // matches 80331.
            QCOMPARE(int(fillOrtWithPlz(postcode, nullptr, town.toUpper(), nullptr)), state);
            // A known postcode is not enough: if the town does not belong to it, no state is
            // given.
            QCOMPARE(int(fillOrtWithPlz(postcode, nullptr, QStringLiteral("Nirgendwo"), nullptr)), int(KEINBUNDESLAND));
        }
    }

    // The flag chooses between the full name and the abbreviation. Numbers without a state, here 0
    // and 17, give an empty name, and an unknown name gives KEINBUNDESLAND, so neither direction
    // needs a check beforehand.
    void stateNames()
    {
        QCOMPARE(MapBundeslandTypeToBundeslandName(NORDRHEINWESTFALEN, true), QStringLiteral("Nordrhein-Westfalen"));
        QCOMPARE(MapBundeslandTypeToBundeslandName(BADENWUERTTEMBERG, false), QStringLiteral("BW"));
        QVERIFY(MapBundeslandTypeToBundeslandName(17, true).isEmpty());
        QVERIFY(MapBundeslandTypeToBundeslandName(0, true).isEmpty());
        QCOMPARE(MapBundeslandNameToBundeslandType(QStringLiteral("thüringen"), true), THUERINGEN);
        QCOMPARE(MapBundeslandNameToBundeslandType(QStringLiteral("Atlantis"), true), KEINBUNDESLAND);
    }

    // The person list follows the records: family status, genders, children
    // in the order of the list, rebuilt after every change.
    void personListFromRecords()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max"));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Anrede"), DatenTyp("Herr"));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(FS_VERHEIRATET));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Erika"));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Anrede"), DatenTyp("Frau"));
        DatenBase* children = fixture.steuer()->GetDB(PersonPaths::kinder, true);
        // Only first names are set. The surname expected for Ben below must therefore come from
        // the taxpayer.
        for (const char* name : {"Anna", "Ben"})
            children->appendListEntry(PersonPaths::kindEintrag)->setValue(QStringLiteral("ki1_Vorname"), DatenTyp(name));

        PersonenList* list = PN(ProjektIndex::activeIndex(), 0);
        QCOMPARE(list->getFamilienstand(), int(FS_VERHEIRATET));
        // Married, but the spouse's data are not entered for the filing.
        QVERIFY(!list->getPerson(1));
        QCOMPARE(list->getVeranlagungsart(), int(GRUNDVERANLAGUNG));
        QCOMPARE(list->getPerson(2)->getVorname(), QStringLiteral("Anna"));
        QCOMPARE(list->getPerson(3)->getVorname(), QStringLiteral("Ben"));
        QCOMPARE(list->getPerson(3)->getNachname(), QStringLiteral("Muster"));
        // The null pointer after the last child marks the end of the list.
        QVERIFY(!list->getPerson(4));

        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true));
        // The list is rebuilt in place: the pointer fetched earlier stays the same. The Person
        // objects are asked for anew after each change and not kept, since they belong to the old
        // contents.
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0), list);
        QCOMPARE(list->getPerson(1)->getVorname(), QStringLiteral("Erika"));
        QCOMPARE(list->getPerson(1)->getNachname(), QStringLiteral("Muster"));
        // The gender follows from the form of address in the records: "Frau" gives 2, "Herr" gives
        // 1, and this couple has the combination 3.
        QCOMPARE(list->getPerson(1)->getGeschlecht(), 2);
        QCOMPARE(list->getPerson(0)->getGeschlecht(), 1);
        QCOMPARE(list->getGeschlechterKombination(), 3);
        // With both spouses entered and no kind chosen, joint assessment is the default; the next
        // step chooses separate assessment explicitly.
        QCOMPARE(list->getVeranlagungsart(), int(ZUSAMMENVERANLAGUNG));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart"), DatenTyp(int(GETRENNTEVERANLAGUNG)));
        QVERIFY(PN(ProjektIndex::activeIndex(), 0)->getBeideErklaerungenAbgabe());
        // Filing individually answers for both codes of the individual assessment.
        QVERIFY(list->isStpflVeranlagung_Abgabe(BESONDEREVERANLAGUNG) && list->isStpflVeranlagung_Abgabe(GETRENNTEVERANLAGUNG));
        QVERIFY(!list->isStpflVeranlagung_Abgabe(ZUSAMMENVERANLAGUNG));

        // Entries count from 1, so this removes Anna. Ben moves up to entry {1} and thereby to
        // place 2 in the person list.
        children->removeListEntry(PersonPaths::kindEintrag, 1);
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getPerson(2)->getVorname(), QStringLiteral("Ben"));
        QCOMPARE(list->getAnzahlKinder(), 1);

        // Repeated identification numbers.
        QMap<QString, QList<int>> used;
        // No identification number is set yet. Persons without one must not count as having the
        // same, or every new case would report duplicates.
        QVERIFY(!list->hasDoubleIDs(used));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString"), DatenTyp("86 095 742 719"));
        // One number is written with blanks, the other without. They must be found equal, and the
        // map then lists the places 0 (taxpayer) and 2 (first child) under the bare digits.
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_IdentifikationsnummerString"), DatenTyp("86095742719"));
        QVERIFY(PN(ProjektIndex::activeIndex(), 0)->hasDoubleIDs(used));
        QCOMPARE(used.value(QStringLiteral("86095742719")), (QList<int>{0, 2}));
    }

    // A new case in the slot is a new person list, even at the same address.
    void personListFollowsALoadedCase()
    {
        {
            // The inner block ends the first case before the second begins. In between, the slot
            // has no case, and the list must come back empty instead of still showing "Erste".
            CaseFixture first;
            first.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Erste"));
            QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getPerson(0)->getVorname(), QStringLiteral("Erste"));
        }
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->count(), 0);
        CaseFixture second;
        // A new case has a taxpayer at place 0 at once, just without a name. The old name
        // appearing here would mean that the list still belonged to the first case.
        QVERIFY(PN(ProjektIndex::activeIndex(), 0)->getPerson(0)->getVorname().isEmpty());
    }

    // §26 EStG: whether the spouses may choose joint or separate assessment
    // in 2017.
    void assessmentChoice_data()
    {
        // The codes as the rows use them: 0 single, 1 married, 2 widowed, 3 divorced, 4 separated,
        // 5 partnership. "allowed" is the answer expected from both ways of asking in the test.
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("marriedSince");
        QTest::addColumn<QDate>("otherDate");  // separated, widowed or divorced since
        QTest::addColumn<bool>("separatedBefore");
        QTest::addColumn<bool>("remarried");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("single") << 0 << QDate() << QDate() << false << false << false;
        QTest::newRow("married for years") << 1 << QDate(2001, 5, 4) << QDate() << false << false << true;
        // One day of marriage within the year is enough: 29 December 2017 allows the choice, while
        // 5 January 2018 in the next row comes too late.
        QTest::newRow("married in December") << 1 << QDate(2017, 12, 29) << QDate() << false << false << true;
        QTest::newRow("married next year") << 1 << QDate(2018, 1, 5) << QDate() << false << false << false;
        QTest::newRow("partnership") << 5 << QDate(2010, 1, 1) << QDate() << false << false << true;
        QTest::newRow("separated in the year") << 4 << QDate(2001, 5, 4) << QDate(2017, 3, 1) << false << false << true;
        QTest::newRow("separated before the year") << 4 << QDate(2001, 5, 4) << QDate(2016, 3, 1) << false << false << false;
        // The date alone would fall within the year and allow the choice. The separate mark for an
        // earlier separation takes precedence over it.
        QTest::newRow("separated, marked as before") << 4 << QDate() << QDate(2017, 3, 1) << true << false << false;
        QTest::newRow("widowed in the year") << 2 << QDate() << QDate(2017, 8, 1) << false << false << true;
        QTest::newRow("widowed the year before") << 2 << QDate() << QDate(2016, 8, 1) << false << false << false;
        QTest::newRow("divorced in the year") << 3 << QDate() << QDate(2017, 8, 1) << false << false << true;
        // Same dates as the row before; only the partner's new marriage changes the answer to no.
        QTest::newRow("divorced, partner married again") << 3 << QDate() << QDate(2017, 8, 1) << false << true << false;
        QTest::newRow("status 6") << 6 << QDate(2001, 5, 4) << QDate() << false << false << false;
    }
    void assessmentChoice()
    {
        QFETCH(int, status);
        QFETCH(QDate, marriedSince);
        QFETCH(QDate, otherDate);
        QFETCH(bool, separatedBefore);
        QFETCH(bool, remarried);
        QFETCH(bool, allowed);
        CaseFixture fixture;
        const QString record = QStringLiteral("Aa_[M]\\Aa0001_\\");
        fixture.set(record + QStringLiteral("aa1_Familienstand"), DatenTyp(status));
        // Both dates are written whatever the status is; only the one that fits the status may
        // count. A single person's row has neither.
        fixture.set(record + QStringLiteral("aa1_VerwitwetSeit"), DatenTyp(otherDate));
        fixture.set(record + QStringLiteral("aa1_GeschiedenSeit"), DatenTyp(otherDate));
        fixture.set(record + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        const PersonenList* list = PN(ProjektIndex::activeIndex(), 0);
        // First way of asking: status and dates are passed as arguments. Both kinds are requested
        // in one mask, and the result holds those that are allowed, here joint assessment or
        // nothing.
        const int kinds = list->DarfVeranlagung(ZUSAMMENVERANLAGUNG | BESONDEREVERANLAGUNG, status, marriedSince,
                                                separatedBefore, otherDate, remarried);
        // The special assessment of the year of marriage is gone since 2013.
        QCOMPARE(kinds, allowed ? int(ZUSAMMENVERANLAGUNG) : 0);
        // Second way of asking: the same facts are stored in the record and the list reads them
        // from there. A missing wedding date is left unset.
        if (marriedSince.isValid())
            fixture.set(record + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(marriedSince));
        fixture.set(record + QStringLiteral("aa1_dauerndGetrenntSeit"), DatenTyp(otherDate));
        fixture.set(record + QStringLiteral("aa1_dauerndGetrenntVorher"), DatenTyp(separatedBefore));
        fixture.set(record + QStringLiteral("_aa1_EhefrauWiederVerheiratet"), DatenTyp(remarried));
        // Fetched again because the records have changed since the first call, and the list has to
        // reflect them.
        const PersonenList* current = PN(ProjektIndex::activeIndex(), 0);
        QCOMPARE(current->DarfDatenDesEhegattenEintragen(), allowed);
        QCOMPARE(current->beideEintragenFuerAbgabe(), allowed);
        // The basic assessment is the counterpart of the couple's choice: exactly one of the two
        // is open to the calculation in each row.
        QCOMPARE(current->DarfRechnungVeranlagung(GRUNDVERANLAGUNG), !allowed);
        QCOMPARE(current->DarfRechnungVeranlagung(GETRENNTEVERANLAGUNG), allowed);
        QVERIFY(!current->DarfRechnungVeranlagung(BESONDEREVERANLAGUNG));
    }

    // Status 6 gets no choice in the table above but has its own function for this case. Setting
    // the first flag alone rules the assessment out; setting the second as well allows it again.
    void spouseAbroad()
    {
        const PersonenList list(ProjektIndex::activeIndex());
        QVERIFY(list.DarfVeranlagungFrauImAusland(6, false, false));
        QVERIFY(!list.DarfVeranlagungFrauImAusland(6, true, false));
        QVERIFY(list.DarfVeranlagungFrauImAusland(6, true, true));
    }

    // Entries reach the case only when all pass their checks; the form's
    // conditions follow the entries at once.
    void editorStoresOnlyCheckedEntries()
    {
        // The fixture comes before the owner so that the editor, a child of the owner, is
        // destroyed while its case still exists.
        CaseFixture fixture;
        QObject owner;
        FormEditor* editor = editorFor(QStringLiteral("AA[M]\\AA0001"), &owner);
        QVERIFY(editor);
        // Opening a form does not create its record; a case that is only looked at stays
        // unchanged.
        QVERIFY(!editor->record());
        QVERIFY(!editor->isVisible(QStringLiteral("aa1_VerheiratetSeit")));
        editor->setText(QStringLiteral("aa1_Familienstand"), QStringLiteral("1"));
        // Nothing has been stored so far: visibility follows the text just entered, not the value
        // in the case.
        QVERIFY(editor->isVisible(QStringLiteral("aa1_VerheiratetSeit")));
        QVERIFY(!editor->isVisible(QStringLiteral("aa1_VerwitwetSeit")));
        QVERIFY(!editor->isEnabled(QStringLiteral("aa1_HausnummerUndZusatz")));

        editor->setText(QStringLiteral("aa1_Vorname"), QStringLiteral("Max"));
        // Two faulty entries next to a good first name. 31.02.1980 does not exist, and the number
        // has a wrong check digit.
        editor->setText(QStringLiteral("aa1_Geburtsdatum"), QStringLiteral("31.02.1980"));
        editor->setText(QStringLiteral("aa1_IdentifikationsnummerString"), QStringLiteral("86095742718"));
        QVERIFY(editor->hasChanged());
        // Clears the mark for unsaved changes, so that the 0 below proves that the refused store
        // touched nothing.
        fixture.steuer()->ClearSichernNoetig();
        QVERIFY(!editor->store());
        QVERIFY(!editor->hint(QStringLiteral("aa1_Geburtsdatum")).isEmpty());
        QVERIFY(!editor->hint(QStringLiteral("aa1_IdentifikationsnummerString")).isEmpty());
        QVERIFY(editor->hint(QStringLiteral("aa1_Vorname")).isEmpty());
        // The first name was valid and has no hint, yet it is not stored either: store takes all
        // entries or none.
        QVERIFY(fixture.value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).isEmptyValue());
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);

        editor->setText(QStringLiteral("aa1_Geburtsdatum"), QStringLiteral("29.2.1980"));
        // Emptying the field clears its error, since an empty entry passes. 1980 was a leap year,
        // so the 29th is accepted too.
        editor->setText(QStringLiteral("aa1_IdentifikationsnummerString"), QString());
        QVERIFY(editor->store());
        QVERIFY(fixture.steuer()->SichernNoetig() != 0);
        QCOMPARE(fixture.value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum")).toDate(), QDate(1980, 2, 29));
        QCOMPARE(fixture.value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand")), DatenTyp(1));
        // After storing, the field shows the value as the case formats it, 29.02.1980, and no
        // longer the text typed in.
        QCOMPARE(editor->text(QStringLiteral("aa1_Geburtsdatum")), QStringLiteral("29.02.1980"));
        QVERIFY(!editor->hasChanged());
        // The person list was rebuilt with the stored values.
        QCOMPARE(PN(ProjektIndex::activeIndex(), 0)->getStpflGeburtsdatum(), QDate(1980, 2, 29));

        editor->setText(QStringLiteral("aa1_Vorname"), QStringLiteral("Moritz"));
        // Goes back to the stored value "Max", not to an empty field.
        editor->revert();
        QCOMPARE(editor->text(QStringLiteral("aa1_Vorname")), QStringLiteral("Max"));
    }

    // Entries the law rules out get a hint at the field and are not stored;
    // a rule that looks at other fields holds for their stored values too.
    void lawRefusesImpossibleEntries_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("stored");   // field=value pairs already in the case
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("hintPart");
        // The stored pairs set up the fields the rule looks at; the entry after them is the one
        // that must be refused.
        QTest::newRow("months above 12") << "N[M]\\N0001" << QStringList{"n1_Versorgungsbezuege=1000"} << "n1_VersorgungMonate" << "13"
                                         << "von 1 bis 12";
        QTest::newRow("single-parent months 0") << "AA[M]\\KI0000\\KI0001{1}" << QStringList() << "ki1_EntlastungsbetragBeruecksichtigungsmonate"
                                                << "0" << "von 1 bis 12";
        QTest::newRow("pension start after the tax year") << "RE[M]\\RE0002" << QStringList() << "re1_Rentenbeginn" << "1.1.2018"
                                                          << "nach dem Steuerjahr";
        // One cent above the stored pension of 1000, so a rule that compared only whole euros
        // would let it pass.
        QTest::newRow("adjustment above the pension") << "RE[M]\\RE0002" << QStringList{"re1_Rentenbetrag=1000"} << "re1_Rentenanpassungsbetrag"
                                                      << "1.000,01" << "nicht höher";
        QTest::newRow("negative trade-tax base amount") << "G[M]\\G0001" << QStringList() << "g1_Gewerbesteuermessbetrag" << "-5"
                                                        << "ab 0";
        // The tax limit applies after the saver's allowance: (1000 - 801) * 25 % = 49,75, and the
        // entry is one cent above that.
        QTest::newRow("capital tax above 25 %") << "KAP[M]\\KAP0001" << QStringList{"kap1_Kapitalertraege=1000", "kap1_SparerpauschbetragGenutzt=801"}
                                                << "kap1_Kapitalertragsteuer" << "49,76" << "höchstens 25 %";
        // § 10 Abs. 1 Nr. 5 EStG: 14 completed before the year (born 1.1.2003
        // at the end of 31.12.2016), and not disabled.
        QTest::newRow("childcare for a child of 15") << "AA[M]\\KI0000\\KI0001{1}" << QStringList{"ki1_Geburtsdatum=1.7.2002"}
                                                     << "ki1_Kinderbetreuungskosten" << "1000" << "unter 14 Jahren";
        QTest::newRow("childcare, 14 on 1 January") << "AA[M]\\KI0000\\KI0001{1}" << QStringList{"ki1_Geburtsdatum=1.1.2003"}
                                                    << "ki1_Kinderbetreuungskosten" << "1000" << "unter 14 Jahren";
        QTest::newRow("letters in the advance return's input tax") << "VA[M]\\VA0001" << QStringList{"va_Kz81=10000"} << "va_Kz66"
                                                                   << "neunhundert" << "Betrag in Euro";
    }

    void lawRefusesImpossibleEntries()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, stored);
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(QString, hintPart);
        CaseFixture fixture;
        QObject owner;
        FormEditor* editor = editorFor(form, &owner);
        QVERIFY(editor);
        // The pairs are entered as a user would, through the same editor, and have to pass its
        // checks. section splits at the first "=" only, so a value could itself contain one.
        for (const QString& pair : stored)
            editor->setText(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        // Must succeed before the bad entry is made; otherwise the refusal below could come from
        // the preparation. With no pairs this also shows that storing an untouched form works.
        QVERIFY(editor->store());
        editor->setText(field, entry);
        // Asked for the single field first: the hint has to appear when the field is checked, not
        // only when the whole form is stored.
        QVERIFY(!editor->checkEntry(field));
        QVERIFY2(editor->hint(field).contains(hintPart), qPrintable(editor->hint(field)));
        QVERIFY(!editor->store());
        // The record path comes from the binding, so this works for list entries as well, for
        // example below Ki0001_{1}.
        QVERIFY(fixture.value(editor->binding().recordPath + QLatin1Char('\\') + field).isEmptyValue());
    }

    // Childcare costs stand for a child under 14 at the beginning of the
    // year (in the year of the birthday: up to it), without a birth date,
    // and for a child disabled before 25 that cannot keep itself.
    void childcareAcceptedUnder14OrDisabled()
    {
        // The first child turns 14 on 2 January 2017, one day later than the one refused above,
        // and is still 13 when the year begins. The second turns 13 in the year, the third has no
        // birth date, and the last is 14 at the start of the year but disabled.
        const QList<QStringList> cases = {{QStringLiteral("ki1_Geburtsdatum=2.1.2003")},
                                          {QStringLiteral("ki1_Geburtsdatum=1.7.2004")},
                                          {},
                                          {QStringLiteral("ki1_Geburtsdatum=1.7.2002"), QStringLiteral("ki1_BehinderungVor25=1")}};
        for (const QStringList& stored : cases) {
            // A new case for each round, since all rounds use entry {1} and a birth date left over
            // from the previous one would affect the rule.
            CaseFixture fixture;
            QObject owner;
            FormEditor* editor = editorFor(QStringLiteral("AA[M]\\KI0000\\KI0001{1}"), &owner);
            QVERIFY(editor);
            for (const QString& pair : stored)
                editor->setText(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
            editor->setText(QStringLiteral("ki1_Kinderbetreuungskosten"), QStringLiteral("1000"));
            QVERIFY2(editor->store(), qPrintable(stored.join(QLatin1Char(' '))));
            QCOMPARE(fixture.value(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Kinderbetreuungskosten")).toDouble(), 1000.0);
        }
    }

    // The rule on the withheld tax follows the income it depends on.
    void ruleFollowsTheOtherField()
    {
        CaseFixture fixture;
        QObject owner;
        FormEditor* editor = editorFor(QStringLiteral("KAP[M]\\KAP0001"), &owner);
        editor->setText(QStringLiteral("kap1_Kapitalertraege"), QStringLiteral("1000"));
        // Exactly 25 % of 1000, which is still allowed.
        editor->setText(QStringLiteral("kap1_Kapitalertragsteuer"), QStringLiteral("250"));
        QVERIFY(editor->store());
        // Less income: the stored tax is now above 25 %; nothing is stored.
        editor->setText(QStringLiteral("kap1_Kapitalertraege"), QStringLiteral("900"));
        QVERIFY(!editor->store());
        // The hint appears at the tax, although only the income was changed: 25 % of 900 is 225,
        // less than the stored 250. store therefore has to check the untouched fields as well.
        QVERIFY(!editor->hint(QStringLiteral("kap1_Kapitalertragsteuer")).isEmpty());
        QCOMPARE(fixture.value(QStringLiteral("Kap_[M]\\Kap0001_\\kap1_Kapitalertraege")).toDouble(), 1000.0);
        // The lowered tax meets the new limit exactly, and both changes are stored together.
        editor->setText(QStringLiteral("kap1_Kapitalertragsteuer"), QStringLiteral("225"));
        QVERIFY(editor->store());
    }

    void postcodeProposesTownAndState()
    {
        CaseFixture fixture;
        QObject owner;
        FormEditor* editor = editorFor(QStringLiteral("AA[M]\\AA0001"), &owner);
        // Connected before the first entry, so that each signal is counted. Four digits must not
        // cause a proposal yet.
        QSignalSpy proposed(editor, &FormEditor::proposed);
        editor->setText(QStringLiteral("aa1_Postleitzahl"), QStringLiteral("8033"));
        QCOMPARE(proposed.count(), 0);
        editor->setText(QStringLiteral("aa1_Postleitzahl"), QStringLiteral("80331"));
        // One signal for the whole proposal, although it fills in both the town and the state.
        QCOMPARE(proposed.count(), 1);
        QCOMPARE(editor->text(QStringLiteral("aa1_Wohnort")), QStringLiteral("München"));
        QCOMPARE(editor->text(QStringLiteral("_aa1_Bundesland")), QString::number(BAYERN));
        // A town the user entered stays.
        editor->setText(QStringLiteral("aa1_Wohnort"), QStringLiteral("Unterhaching"));
        // 10115 belongs to Berlin. As the town is the user's own and does not match, the state is
        // left alone too, so the two fields are not pulled apart.
        editor->setText(QStringLiteral("aa1_Postleitzahl"), QStringLiteral("10115"));
        QCOMPARE(editor->text(QStringLiteral("aa1_Wohnort")), QStringLiteral("Unterhaching"));
        QCOMPARE(editor->text(QStringLiteral("_aa1_Bundesland")), QString::number(BAYERN));
    }

    // The list of a form adds and removes entries of the case.
    void listModel()
    {
        CaseFixture fixture;
        QObject owner;
        FormEditor* editor = editorFor(QStringLiteral("AA[M]\\KI0000"), &owner);
        // The test depends on the list being the second item of the shipped form; the kind is
        // checked first so that a rearranged form fails here with a clear reason.
        const FormItem& list = editor->form().items.at(1);
        QCOMPARE(list.kind, FormItem::List);
        FormListModel model(editor, list);
        QCOMPARE(model.rowCount(), 0);
        // Returns the number of the new entry, counted from 1, while the rows of the model count
        // from 0: entry {2} is row 1.
        QCOMPARE(model.addEntry(), 1);
        QCOMPARE(model.addEntry(), 2);
        // Written to the case directly, past the model. The model must show it all the same,
        // because it reads the case rather than a copy.
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Vorname"), DatenTyp("Ben"));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{2}\\ki1_Kindergeld"), DatenTyp::amount(2304));
        QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("Ben"));
        QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("2.304,00"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Vorname"));
        QCOMPARE(model.entryDialogPath(1), QStringLiteral("AA[M]\\KI0000\\KI0001{2}"));
        // Takes a row, not an entry number. After row 0 is removed, Ben's former entry {2} is
        // shown in row 0; a row that does not exist, such as 5 below, is refused.
        QVERIFY(model.removeEntry(0));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Ben"));
        QVERIFY(!model.removeEntry(5));
    }

    // Values reach the file with their types; values the catalogue does not
    // know come back unchanged.
    void valuesSurviveSaveAndLoad()
    {
        const QString file = FenuTest::homeDir() + QStringLiteral("/werte.tolm2017");
        {
            CaseFixture fixture;
            // The text is turned into the type the catalogue gives the field, here a date and an
            // amount. A result other than 0 means success.
            QVERIFY(vn_execute(QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,23.11.1956)")) != 0);
            QVERIFY(vn_execute(QStringLiteral("set(N_[M]\\N0001_\\n1_Bruttoarbeitslohn,42000)")) != 0);
            fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_NichtImKatalog"), DatenTyp("bleibt"));
            fixture.set(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Frau"), DatenTyp("181/815/08155"));
            // A text that is no date is refused with 0 and must leave the earlier value alone; the
            // date read back after loading confirms this.
            QCOMPARE(vn_execute(QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,kein Datum)")), 0);
            // For save and load, 0 means success, the reverse of vn_execute above.
            QCOMPARE(CaseStore::save(file, ProjektIndex::activeIndex()), 0);
        }
        // The first case has ended with its block, so the values below can only come from the
        // file.
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(file, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        const DatenTyp birth = steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"));
        // The type is compared as well as the value: a date that came back as text might look
        // right but would no longer work as a date.
        QCOMPARE(birth.getTyp(), char(DatenTyp::Date));
        QCOMPARE(birth.toDate(), QDate(1956, 11, 23));
        QCOMPARE(steuer->getValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn")), DatenTyp::amount(42000));
        QCOMPARE(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_NichtImKatalog")), DatenTyp("bleibt"));
        QCOMPARE(steuer->getValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Frau")), DatenTyp("181/815/08155"));
        // Relative names read the context's record.
        parseStruct context(QStringLiteral("Aa_[M]\\Aa0001_"));
        QCOMPARE(vn_executeStr(QStringLiteral("get(aa1_Geburtsdatum)"), &context), QStringLiteral("23.11.1956"));
    }
};

// A class with Q_OBJECT in a .cpp file needs the moc output included after its definition; without
// it, the meta-object through which Qt Test finds the slots is missing.
FENU_TEST_MAIN(InterviewTest)
#include "tst_interview.moc"
