/*
 * Checks the macros that put a person's data into texts: names, wording by gender and family
 * status, identification and tax numbers, filing times and letter directories. A test usually
 * creates a local CaseFixture, fills it, adjusts global state such as program mode, edition or
 * client, and compares the expanded macro with the expected text. The fixture dies when the test
 * function returns, while the global settings outlive it and are undone by cleanup(). Tests about
 * the person in view also pass a parseStruct, which tells the macro which form or data it is
 * expanded for.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "personcase.h"

#include "base/log/vnlog.h"
#include "core/global/mandantglobal.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "elster/history/prt.h"
#include "gui/letters/helpmbriefe.h"
#include "interview/formcatalog.h"
#include "interview/taxnumberformat.h"
#include "steuer/assfunc.h"

#include <QTemporaryDir>

using namespace PersonCase;

// Tests with a _data partner run once per row, with init() and cleanup() around each row. A row
// that changes the edition, the client or the mode therefore does not affect the next one.
class PersonMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered once for the whole run, because the factory is reached through a static
        // getter and is shared by the tests.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
        FormCatalog::instance();
    }

    // Income tax is the starting mode; tests for other modes switch after their data has been
    // entered.
    void init() { KVO::Project::setCurrentModi(PROGRAM_MODE::EST); }

    void cleanup()
    {
        // Takes back what a test may have changed: the program mode, the start parameters given to
        // HortelParameter::init and the client data changed through GetMandantGlobal(1).
        KVO::Project::reset();
        HortelParameter::release();
        GetMandantGlobal(-1);
    }

    // $PERSON by format: 1 first and last name, 2 the first name, others
    // both for the couple and the first name for children.
    void personNames_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const Values max = couple("Herr", "Frau", 1);
        QTest::newRow("format 1") << max << "$PERSON(0,1)" << "Max Muster";
        // The default format depends on the edition: here it gives both names, while
        // editionsWithFirstNames() expects the first name alone for the same call under HQ_STD.
        QTest::newRow("default format outside HQ_STD") << max << "$PERSON(0)" << "Max Muster";
        QTest::newRow("format 2") << max << "$PERSON(0,2)" << "Max";
        QTest::newRow("format 3") << max << "$PERSON(0,3)" << "Max Muster";
        QTest::newRow("spouse takes the family name") << max << "$PERSON(1,1)" << "Erika Muster";
        Values noFirstName = max;
        // The removals here and below go by position and so rely on the order in which couple()
        // lists its values: the first name goes first, then the entry that is second in the
        // shortened list, the salutation.
        noFirstName.removeFirst();
        QTest::newRow("no first name, format 2") << noFirstName << "$PERSON(0,2)" << "Herr Muster";
        Values noGender = noFirstName;
        noGender.removeAt(1);
        // With no salutation of his own, the taxpayer becomes "Herr" because the spouse is entered
        // as "Frau".
        QTest::newRow("salutation from the spouse") << noGender << "$PERSON(0,2)" << "Herr Muster";
        Values child = max;
        // Persons are counted 0 for the taxpayer, 1 for the spouse and from 2 on for the children,
        // so $PERSON(2,1) asks for the child stored under index {1}. Without a first name it is
        // called by its number.
        child.append({QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Name"), DatenTyp("Beispiel")});
        QTest::newRow("child without first name") << child << "$PERSON(2,1)" << "1. Kind Beispiel";
        QTest::newRow("missing child") << max << "$PERSON(5)" << "Kind Nr. -1";
        // With no data at all the macro falls back to a neutral word for the role, never to an
        // empty text.
        QTest::newRow("nobody named") << Values() << "$PERSON(0)" << "Steuerpflichtiger";
        QTest::newRow("nobody named, spouse") << Values() << "$PERSON(1)" << "Ehepartner";
        QTest::newRow("owner of the case, both") << max << "$OWNERNAME(1,sn)" << "Partner";
        // The second argument is left empty, which selects the person's name; the third is a
        // pattern whose %1 is replaced by that name.
        QTest::newRow("owner as person") << max << "$OWNERNAME(0,,an %1)" << "an Max Muster";
        QTest::newRow("owner as wording") << max << "$OWNERNAME(1,e)" << "Ehefrau";
        // The brackets show that the macro was replaced by nothing: the expected text is [] and
        // not an empty string, which could also come from a failed expansion.
        QTest::newRow("owner without a couple") << Values{{stpfl + "aa1_Vorname", DatenTyp("Max")}} << "[$OWNERNAME(1,sn)]" << "[]";
        // The second argument is a prefix that is put in front of the icon name unchanged; it may
        // be empty, as in the row with $PERSONICONNAME(1,).
        QTest::newRow("icon of two men") << couple("Herr", "Herr", 1) << "$PERSONICONNAME(BEIDE,pre_)" << "pre_MANNMANN";
        QTest::newRow("icon of the wife") << max << "$PERSONICONNAME(F,x)" << "xFRAU";
        QTest::newRow("icon of a woman") << couple("Frau", "Frau", 1) << "$PERSONICONNAME(1,)" << "FRAU2";
        // The place in the couple counts as well as the gender: a woman in the taxpayer's place
        // gets FRAU2, the wife in the spouse's place gets FRAU.
        QTest::newRow("header icon of a woman") << couple("Frau", "Herr", 1) << "$PERSONICON(M)" << "ICON_HEADERFRAU2";
        QTest::newRow("header icon of the spouse") << max << "$PERSONICON(F)" << "ICON_HEADERFRAU";
        QTest::newRow("header icon, other argument") << max << "[$PERSONICON(X)]" << "[]";
    }
    void personNames()
    {
        QFETCH(Values, values);
        QFETCH(QString, text);
        CaseFixture fixture;
        enter(fixture, values);
        QTEST(expand(text), "expected");
    }

    void editionsWithFirstNames()
    {
        CaseFixture fixture;
        enter(fixture, couple("Herr", "Frau", 1));
        // The edition is switched on for this test alone; cleanup() releases the parameters.
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=HQ_STD")});
        QCOMPARE(expand(QStringLiteral("$PERSON(0)")), QStringLiteral("Max"));
    }

    // $MANNFRAU names the person whose data the context shows.
    void personOfTheContext()
    {
        CaseFixture fixture;
        enter(fixture, couple("Herr", "Frau", 1));
        QObject spouseForm;
        // The form's property counts owners from 1, so 2 is the spouse, whereas the argument of
        // $PERSON counts from 0 and has the spouse at 1.
        spouseForm.setProperty("besitzer", 2);
        parseStruct onForm;
        // parseStruct is given a pointer to the form object, which is declared first and so
        // outlives it.
        onForm.setDialog(&spouseForm);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$MANNFRAU"), &onForm), QStringLiteral("Erika Muster"));
        // The second way to name the person: no form is set, and the spouse is recognised from the
        // data path and database of the context.
        parseStruct onData(gatte, fixture.steuer()->GetDB(QStringLiteral("Aa_[M]\\Aa0006_")));
        onData.setDeco(parseStruct::DecoPlain);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$MANNFRAU"), &onData), QStringLiteral("Erika Muster"));
        // Capturing starts only now, so the message found below belongs to the expansion without a
        // context and not to the two before it.
        KvoPlatformApi::LogCapture log;
        // Without a context the macro settles for the taxpayer and logs that the reference was
        // missing.
        QCOMPARE(expand(QStringLiteral("$MANNFRAU")), QStringLiteral("Max Muster"));
        QVERIFY(log.contains(QStringLiteral("Kontext fehlt MannFrau bezug")));
    }

    // A name is the user's: escaped for the output, never run.
    void namesAreLiterals_data()
    {
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("expected");
        const QString call = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Titel,Dr.))");
        // HTML output changes the ampersand and leaves braces and backslashes alone; RTF output
        // does the reverse. Plain output changes nothing.
        QTest::newRow("HTML") << int(parseStruct::DecoHtml) << "A &amp; {B} " + call;
        // replace() works in place and call is const, hence the copy. Each backslash of the data
        // path is doubled, as RTF needs.
        QTest::newRow("RTF") << int(parseStruct::DecoRtf) << "A & \\{B\\} " + QString(call).replace(QLatin1String("\\"), QLatin1String("\\\\"));
        QTest::newRow("plain") << int(parseStruct::DecoPlain) << "A & {B} " + call;
    }
    void namesAreLiterals()
    {
        QFETCH(int, deco);
        CaseFixture fixture;
        // The first name tests the escaping, the family name holds a macro call that would set the
        // title if the inserted name were expanded again.
        fixture.set(stpfl + "aa1_Vorname", DatenTyp("A & {B}"));
        fixture.set(stpfl + "aa1_Name", DatenTyp("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Titel,Dr.))"));
        QTEST(expand(QStringLiteral("$PERSON(0,1)"), deco), "expected");
        // An empty title proves that the call was inserted as text and not carried out.
        QVERIFY(fixture.value(stpfl + "aa1_Titel").isEmptyValue());
    }

    // The case forms by gender and family status.
    void caseForms_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const Values married = couple("Herr", "Frau", 1);
        QTest::newRow("married man") << married << "" << "$der_STEUERPFLICHTIGE" << "der Ehemann";
        // The word before the underscore is inflected for the person after it, and its first
        // letter keeps the case used in the macro name: $Sein gives "Ihr", $sein gives "ihr".
        QTest::newRow("his wife, capital") << married << "" << "$Sein_EHEPARTNER" << "Ihr";
        QTest::newRow("his wife") << married << "" << "$sein_EHEPARTNER" << "ihr";
        QTest::newRow("his own") << married << "" << "$sein_STEUERPFLICHTIGER" << "sein";
        QTest::newRow("the wife") << married << "" << "$EHEPARTNER" << "Ehefrau";
        QTest::newRow("of the wife") << married << "" << "$Des_EHEPARTNERS" << "Der Ehefrau";
        // The ending _UNBESTIMMT asks for the neutral word, so the wife entered in the case has no
        // influence.
        QTest::newRow("undetermined") << married << "" << "$EHEPARTNERS_UNBESTIMMT" << "Ehepartners";
        const Values single{{stpfl + "aa1_Anrede", DatenTyp("Frau")}, {stpfl + "aa1_Vorname", DatenTyp("Eva")}};
        QTest::newRow("single woman: she") << single << "" << "$Er_STEUERPFLICHTIGER" << "Sie";
        QTest::newRow("single woman: her") << single << "" << "$Sein_STEUERPFLICHTIGER" << "Ihr";
        QTest::newRow("single woman: taxpayer") << single << "" << "$Vom_STEUERPFLICHTIGEN" << "Von der Steuerpflichtigen";
        // Only the taxpayer is entered, so nothing is known about a spouse's gender and the
        // neutral word stays.
        QTest::newRow("single woman: spouse stays") << single << "" << "$EHEPARTNER" << "Ehepartner";
        // The last argument is the family status. With 7 the spouse is called "Lebenspartnerin";
        // the two men below have status 1 and get "Ehepartner".
        Values women = couple("Frau", "Frau", 7);
        women.append({stpfl + "aa1_GleichgeschlechtlicheEhe", DatenTyp(true)});
        QTest::newRow("two women, status 7") << women << "" << "$EHEPARTNER" << "Lebenspartnerin";
        QTest::newRow("two women, dative") << women << "" << "$dem_EHEPARTNER" << "der Lebenspartnerin";
        QTest::newRow("two women, taxpayer") << women << "" << "$Der_STEUERPFLICHTIGE" << "Die Steuerpflichtige";
        QTest::newRow("two women, pronoun stays") << women << "" << "$Er_EHEPARTNER" << "Sie";
        Values men = couple("Herr", "Herr", 1);
        men.append({stpfl + "aa1_GleichgeschlechtlicheEhe", DatenTyp(true)});
        // With the same-sex flag set the taxpayer is not called "Ehemann", although the status is
        // the one that gives "der Ehemann" for the couple in the first row.
        QTest::newRow("two men") << men << "" << "$der_STEUERPFLICHTIGE" << "der Steuerpflichtige";
        QTest::newRow("two men, spouse") << men << "" << "$EHEPARTNER" << "Ehepartner";
        QTest::newRow("nobody") << Values() << "" << "$Der_STEUERPFLICHTIGE" << "Der Steuerpflichtige";
        // In a client-management edition the client decides.
        QTest::newRow("client-management edition") << married << "NV_MV" << "$der_STEUERPFLICHTIGE" << "die Steuerpflichtige";
    }
    void caseForms()
    {
        QFETCH(Values, values);
        QFETCH(QString, edition);
        CaseFixture fixture;
        enter(fixture, values);
        // An empty edition column leaves the start parameters and the client untouched, so the
        // wording comes from the case alone.
        if (!edition.isEmpty()) {
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + edition});
            // Gender 2 stands for a woman and 1 for a man, as the expected wordings here and in
            // clientManagementMarriedClient() show.
            GetMandantGlobal(1)->setGeschlecht(2);
            GetMandantGlobal(1)->setVerheiratet(0);
        }
        QFETCH(QString, text);
        QTEST(expand(text), "expected");
    }

    // The client's status and gender replace the case's in client management.
    void clientManagementMarriedClient()
    {
        CaseFixture fixture;
        // The case contradicts the client on purpose: two women with status 0 against a married
        // man. The result "der Ehemann Ehefrau" can come from the client only.
        enter(fixture, couple("Frau", "Frau", 0));
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=NV_MV")});
        GetMandantGlobal(1)->setGeschlecht(1);
        GetMandantGlobal(1)->setVerheiratet(1);
        QCOMPARE(expand(QStringLiteral("$der_STEUERPFLICHTIGE $EHEPARTNER")), QStringLiteral("der Ehemann Ehefrau"));
    }

    // Outside the income-tax modes the name comes from the mode's own data.
    void fallbacksOfOtherModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("expected");
        // Each mode has a fallback or a field of its own; without a name the determination mode
        // answers "Gesellschaft".
        QTest::newRow("determination without name") << int(PROGRAM_MODE::GEF_ONLY) << Values() << "Gesellschaft";
        // The ampersand comes back unchanged, because expand() is called here without asking for
        // HTML output.
        QTest::newRow("determination") << int(PROGRAM_MODE::GEF_ONLY)
                                       << Values{{QStringLiteral("Gef_[M]\\Gef0001_\\gef1_Name1"),
                                                  DatenTyp("Erbengemeinschaft X & Y")}}
                                       << "Erbengemeinschaft X & Y";
        // Only the owner's surname is entered, so "Firma" is put in front of it to stand in for a
        // company name.
        QTest::newRow("VAT without company")
            << int(PROGRAM_MODE::UST)
            << Values{{QStringLiteral("Kont_[M]\\Stamm001_\\st1_NachnameUnternehmer"), DatenTyp("Muster")}}
            << "Firma Muster";
        QTest::newRow("mini-jobs") << int(PROGRAM_MODE::MINIJOB)
                                   << Values{{QStringLiteral("Zmm_[M]\\Zmm0001_(16)\\zmm1_Name"), DatenTyp("Haushalt")}}
                                   << "Haushalt";
    }
    void fallbacksOfOtherModes()
    {
        QFETCH(int, mode);
        QFETCH(Values, values);
        CaseFixture fixture;
        enter(fixture, values);
        // The values were entered while the mode from init() was still in force; the mode under
        // test is set just before the expansion. It travels through the data table as an int and
        // is cast back here.
        KVO::Project::setCurrentModi(unsigned(mode));
        QTEST(expand(QStringLiteral("$PERSON(0)")), "expected");
    }

    // The identification number of the context's owner, as written;
    // "nicht vorhanden" without one.
    void identificationNumbers()
    {
        CaseFixture fixture;
        enter(fixture, couple("Herr", "Frau", 1));
        KvoPlatformApi::LogCapture log;
        // Checked before any number is entered. With no context the macro takes the taxpayer, logs
        // the missing reference and reports that no number exists.
        QCOMPARE(expand(QStringLiteral("$IDENTIFIKATIONSNUMMER")), QStringLiteral("nicht vorhanden"));
        QVERIFY(log.contains(QStringLiteral("Kontext ohne MannFrau bezug")));
        // The value is no real number on purpose: the tags must come out escaped, and neither the
        // comma nor the macro call may be treated as macro syntax.
        fixture.set(stpfl + "aa1_IdentifikationsnummerString", DatenTyp("<b>12</b>, $VAL(1)"));
        fixture.set(gatte + "aa6_IdentifikationsnummerString", DatenTyp("41673011925"));
        QCOMPARE(expand(QStringLiteral("$IDENTIFIKATIONSNUMMER"), parseStruct::DecoHtml), QStringLiteral("&lt;b&gt;12&lt;/b&gt;, $VAL(1)"));
        QObject spouseForm;
        spouseForm.setProperty("besitzer", 2);
        parseStruct onForm;
        onForm.setDialog(&spouseForm);
        // The same macro now yields the spouse's number, because the form's owner is 2.
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$IDENTIFIKATIONSNUMMER"), &onForm), QStringLiteral("41673011925"));
    }

    // The kilometre allowance; the eTIN of a person as written, nothing for
    // an index other than 0 and 1 or outside the income-tax modes.
    void allowanceAndEtin()
    {
        CaseFixture fixture;
        enter(fixture, couple("Herr", "Frau", 1));
        QCOMPARE(expand(QStringLiteral("$GETKMPKWPAUSCHAL")), QStringLiteral("0,30"));
        // Only index 1 is filled. Index 0 below is a permitted index without a value, index 2 is
        // not permitted, and both expand to nothing.
        fixture.set(QStringLiteral("Aa_[M]\\aa_Abgabe_ETin[1]"), DatenTyp("<b>E1</b>,x"));
        QCOMPARE(expand(QStringLiteral("$GENERATEETIN(1)"), parseStruct::DecoHtml), QStringLiteral("&lt;b&gt;E1&lt;/b&gt;,x"));
        QCOMPARE(expand(QStringLiteral("[$GENERATEETIN(2)]")), QStringLiteral("[]"));
        QCOMPARE(expand(QStringLiteral("[$GENERATEETIN(0)]")), QStringLiteral("[]"));
        // The switch comes last because it silences the macro: index 1 gave a value above and
        // gives nothing in this mode.
        KVO::Project::setCurrentModi(PROGRAM_MODE::GEWST);
        QCOMPARE(expand(QStringLiteral("[$GENERATEETIN(1)]")), QStringLiteral("[]"));
    }

    // The tax number of the context's owner once its check found it valid:
    // the spouse's own number on the spouse's form, else the common one.
    void taxNumbers_data()
    {
        QTest::addColumn<QString>("common");
        QTest::addColumn<bool>("spouseHasOwn");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("expected");
        QTest::newRow("taxpayer") << "181/815/08155" << true << 1 << "181/815/08155";
        QTest::newRow("spouse's own number") << "181/815/08155" << true << 2 << "181/815/12345";
        // The spouse's number is stored in this row too; the flag alone decides that the common
        // number is used.
        QTest::newRow("spouse without own number") << "181/815/08155" << false << 2 << "181/815/08155";
        // The digits are grouped 2/3/5 here, while the accepted numbers are grouped 3/3/5. The
        // check fails, and the macro reports the number as absent instead of printing it.
        QTest::newRow("number of another layout") << "12/345/67890" << false << 1 << "nicht vorhanden";
        QTest::newRow("no number") << "" << false << 1 << "nicht vorhanden";
    }
    void taxNumbers()
    {
        QFETCH(QString, common);
        QFETCH(bool, spouseHasOwn);
        QFETCH(int, owner);
        CaseFixture fixture;
        enter(fixture, couple("Herr", "Frau", 1));
        const QString numbers = QStringLiteral("Ad_[M]\\Ad0031_\\");
        fixture.set(numbers + "ad31_Bundesland.Beide", DatenTyp(9));
        fixture.set(numbers + "ad31_Steuernummer.Beide", DatenTyp(common));
        // Entered in every row, so that the rows differ only in the flag, the common number and
        // the owner.
        fixture.set(numbers + "ad31_Steuernummer.Frau", DatenTyp("181/815/12345"));
        fixture.set(numbers + "ad31_hatAngabenGatte", DatenTyp(spouseHasOwn));
        // Has to run after the state and the numbers are set, because it judges them and stores
        // the result, and the macro prints a number only if it was found valid.
        TaxNumberFormat::writeValidity(fixture.steuer());
        QObject form;
        // 1 is the taxpayer, 2 the spouse.
        form.setProperty("besitzer", owner);
        parseStruct onForm;
        onForm.setDeco(parseStruct::DecoPlain);
        onForm.setDialog(&form);
        QTEST(vn_replaceMacroText(QStringLiteral("$STEUERNUMMER"), &onForm), "expected");
    }

    // The last print or send of the case, in the return modes only.
    void lastPrintTimestamps_data()
    {
        QTest::addColumn<bool>("filed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The first argument selects the kind: 1 for prints, 2 for sends, 3 for either. With 3 the
        // later of the two counts, so the send of 5 March wins over the print of 1 March.
        QTest::newRow("printed, then sent") << true << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP(3)" << "05.03.2018 14:30";
        QTest::newRow("no arguments: either") << true << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP" << "05.03.2018 14:30";
        // The second argument names the person and the third shortens the result to the date,
        // dropping the time 10:00.
        QTest::newRow("print, date only") << true << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP(1,M,DATE)" << "01.03.2018";
        // The filing exists, but not for the spouse, so the text is the same kind of "not yet"
        // answer as for a case never sent.
        QTest::newRow("spouse's send") << true << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP(2,F)" << "noch nicht gesendet";
        QTest::newRow("never") << false << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP(3)"
                               << "noch nicht gedruckt oder gesendet";
        // The wording follows the selection: "gedruckt", "gesendet" or both words joined by
        // "oder".
        QTest::newRow("never printed") << false << int(PROGRAM_MODE::EST) << "$LASTPRINTTIMESTAMP(1)" << "noch nicht gedruckt";
        QTest::newRow("VAT mode") << true << int(PROGRAM_MODE::UST) << "$LASTPRINTTIMESTAMP(2)" << "05.03.2018 14:30";
        QTest::newRow("outside the modes") << true << int(PROGRAM_MODE::GEF_ONLY) << "[$LASTPRINTTIMESTAMP(3)]" << "[]";
        // Selection 0 names neither kind and gives an empty text, not a "not yet" wording.
        QTest::newRow("selection 0") << true << int(PROGRAM_MODE::EST) << "[$LASTPRINTTIMESTAMP(0)]" << "[]";
    }
    void lastPrintTimestamps()
    {
        QFETCH(bool, filed);
        QFETCH(int, mode);
        CaseFixture fixture;
        if (filed) {
            // The print is saved first and is the older one.
            kvoAbgabeDaten print(kvoAbgabeDaten::Druck, 3);
            print.setZeitpunkt(QDateTime(QDate(2018, 3, 1), QTime(10, 0)));
            fixture.steuer()->Prt()->saveAbgabe(print);
            kvoAbgabeDaten send(kvoAbgabeDaten::ElsterVersand, 3);
            send.setZeitpunkt(QDateTime(QDate(2018, 3, 5), QTime(14, 30)));
            fixture.steuer()->Prt()->saveAbgabe(send);
        }
        // The filings are saved under the mode from init(); the VAT row shows that they are still
        // found after the switch.
        KVO::Project::setCurrentModi(unsigned(mode));
        QFETCH(QString, text);
        QTEST(expand(text), "expected");
    }

    // The wording of the assessment check's start button: the download is
    // offered unless the return went on paper and no notice comes back
    // electronically.
    void assessmentButtonTexts_data()
    {
        // Holds the name of the option that marks a paper filing, not a yes or no; an empty string
        // means that no option is set.
        QTest::addColumn<QString>("filedOnPaper");
        QTest::addColumn<bool>("noticeBack");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The part common to the variants. They differ only in whether "per ELSTER herunterladen
        // oder" stands between "Daten" and this text.
        const QString tail = QStringLiteral("eingeben, die Abweichungen prüfen und ggf. einen Einspruch mit Begründung erstellen.");
        QTest::newRow("nothing filed") << "" << false << "$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Mann)"
                                       << "Daten per ELSTER herunterladen oder " + tail;
        QTest::newRow("on paper") << "AbgabeArtCode" << false << "$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Mann)" << "Daten " + tail;
        // Filed on paper as in the row before, but a notice comes back electronically, so the
        // download is offered again.
        QTest::newRow("on paper, notice back") << "AbgabeArtCode" << true << "$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Mann)"
                                               << "Daten per ELSTER herunterladen oder " + tail;
        // Each person has an option of their own: the argument Frau looks at
        // AbgabeArtCodeEhegatte, Mann at AbgabeArtCode.
        QTest::newRow("spouse's key") << "AbgabeArtCodeEhegatte" << false << "$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Frau)"
                                      << "Daten " + tail;
        QTest::newRow("two arguments") << "" << false << "[$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Mann,Frau)]" << "[]";
        QTest::newRow("unknown argument") << "" << false << "[$BESCHEIDBUTTONTEXTSTARTASSIDESCRIPTION(Kind)]" << "[]";
    }
    void assessmentButtonTexts()
    {
        QFETCH(QString, filedOnPaper);
        QFETCH(bool, noticeBack);
        CaseFixture fixture;
        if (!filedOnPaper.isEmpty())
            vnOptionsGlobal::updateOptionData(DatenTyp(1), filedOnPaper, QStringLiteral("FileProperties"));
        if (noticeBack) {
            kvoAbgabeDaten send(kvoAbgabeDaten::ElsterVersand, 3);
            // This mark on a saved send is what tells the macro that the notice will come back
            // electronically.
            send.setElsterBescheidRueck(true);
            fixture.steuer()->Prt()->saveAbgabe(send);
        }
        QFETCH(QString, text);
        QTEST(expand(text), "expected");
        // The option is global and cleanup() has no call that clears it, so the test writes an
        // empty value back; otherwise the next rows would still count as filed on paper.
        if (!filedOnPaper.isEmpty())
            vnOptionsGlobal::updateOptionData(DatenTyp(), filedOnPaper, QStringLiteral("FileProperties"));
    }

    // The letter directories; in client management below the clients
    // directory, where a client folder that is no plain folder name is left
    // out.
    void letterDirectories_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<QString>("clientDir");
        // The part expected below the clients directory. It is empty for the single user and also
        // for the client folders that are refused.
        QTest::addColumn<QString>("clientPart");
        QTest::newRow("single user") << false << "" << "";
        QTest::newRow("client") << true << "Mandant 7" << "/Mandant 7";
        // The folder name would lead out of the clients directory; the separator and the single
        // dot in the next rows are refused as well.
        QTest::newRow("client folder above") << true << "../x" << "";
        QTest::newRow("client folder with separator") << true << "a\\b" << "";
        QTest::newRow("client folder dot") << true << "." << "";
    }
    void letterDirectories()
    {
        QFETCH(bool, clientManagement);
        QFETCH(QString, clientDir);
        QFETCH(QString, clientPart);
        // Declared before the fixture, so the directory still exists while the fixture is
        // destroyed; it removes itself at the end of the row.
        QTemporaryDir clients;
        CaseFixture fixture;
        QString base;
        QString templates;
        if (clientManagement) {
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
            GetMandantGlobal(1)->setMandantenDir(clients.path());
            GetMandantGlobal(1)->setMandantDir(clientDir);
            base = clients.path() + clientPart;
            // The templates lie directly below the clients directory and do not depend on the
            // client's own folder.
            templates = clients.path() + QStringLiteral("/Musterbriefvorlagen");
        }
        QString letters;
        QString adapted;
        // The expected paths come from the same helper that knows the directory layout, so this
        // test checks which base the macro uses and not the layout itself. For a single user both
        // base and templates stay empty.
        KVO::HelpMBriefe::getMusterbriefDirectory(letters, adapted, false, base, templates);
        KvoPlatformApi::LogCapture log;
        // The macros add a closing slash that the helper's paths do not have.
        QCOMPARE(expand(QStringLiteral("$GET_BRIEFE_DIRECTORY")), letters + QStringLiteral("/"));
        QCOMPARE(expand(QStringLiteral("$GET_ANGEPASSTEVORLAGEN_DIRECTORY")), adapted + QStringLiteral("/"));
        // A message is expected exactly when client management is on and the folder was left out.
        // The capture starts after the call of the helper, so only the two macros can have written
        // it.
        QCOMPARE(log.contains(QStringLiteral("kein einfacher Ordnername")), clientManagement && clientPart.isEmpty());
    }
};

// As the class is defined in this .cpp, the moc output for its Q_OBJECT follows at the end, after
// the full definition.
FENU_TEST_MAIN(PersonMacrosTest)
#include "tst_repdefperson.moc"
