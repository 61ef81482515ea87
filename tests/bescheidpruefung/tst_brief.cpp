/*
 * Tests how an objection letter to a tax notice is put together, from the paragraph list to the
 * finished PDF and DOCX. Most tests build a Check, which puts a case with one notice into the
 * active slot and lets the wizard data load and process it; the test then marks variables for
 * objection, names them as points and asks the wizard data for paragraphs, placeholders, file
 * names or the electronic objection. Marking and naming are separate steps, and the tests with
 * points do both. The last test instead loads a sample case and reads its written files back.
 */
#include "bescheidfixture.h"

#include "core/case/casestore.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/notices/bds003.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungeinspruchdokument.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace KVO;

namespace {

const QString kLaptop = QStringLiteral("<p>Der Laptop wird ausschließlich beruflich genutzt.</p>");

// A case with a notice read into its record, checked for the taxpayer.
struct Check
{
    // Must stay declared before data: members are constructed in this order, so the global state
    // is reset and the case stands in its slot before the wizard data come to life. On destruction
    // the wizard data go first, while the case fixture still exists.
    BescheidFixture fixture;
    BescheidpruefungWizardData data{QStringLiteral("test")};

    // Runs the order the tests rely on: add the notice, load it, process it, then create the
    // record's views. The default is the bare notice with number, date and time; passing other
    // records replaces these completely, so a test can leave the date out. An empty text adds no
    // notice at all.
    explicit Check(const QString& records = BescheidFixture::notice())
    {
        if (!records.isEmpty())
            fixture.addNotice(records);
        data.loadBescheidDaten();
        data.processBescheidDaten();
        // processBescheidDaten gives every notice variable its entry.
        if (Bds003_* record = data.getBescheidDatenBase())
            record->CreateViews(1);
    }
    // Asks for the record anew on each call, so after a second notice has been processed a test
    // reads the present entry and not a pointer kept from before. Gives null when there is no
    // record.
    BescheidVariable* entry(const QString& name) const
    {
        Bds003_* record = data.getBescheidDatenBase();
        return record ? record->entry(name) : nullptr;
    }
    // Sets the text, its place in the letter and the marked status together. It does not make the
    // variable a point of the letter; that takes setEinspruchPunkte with the same name. The check
    // for null guards the lines below it, and its failure leaves only this method, not the calling
    // test.
    void markForObjection(const QString& name, const QString& text, int index)
    {
        BescheidVariable* variable = entry(name);
        QVERIFY(variable);
        variable->setEinspruchText(text);
        variable->setEinspruchTextIndex(index);
        variable->setStatus(BescheidVariable::EinspruchVorgemerkt);
    }
};

// Reduces a letter to its paragraph types, so that one comparison covers both the number and the
// order of paragraphs. In the lists below, 0 is the head or the request for suspension, 1 the
// opening or closing, 2 a text block of a point and 3 the focused entry.
QVector<int> typesOf(const QVector<BescheidpruefungEinspruchAbsatz>& letter)
{
    QVector<int> types;
    for (const auto& paragraph : letter)
        types.append(paragraph.type);
    return types;
}

// A DOCX is a ZIP archive whose main text lies in word/document.xml. The archive must be open and
// the entry selected before QuaZipFile can read it. When either fails the result is empty, so the
// caller's searches for text fail instead of passing by accident.
QByteArray documentXmlOf(const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("word/document.xml")))
        return QByteArray();
    QuaZipFile file(&zip);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. As the class is declared in a source file, the .moc file has to be
// included at the end, or the Q_OBJECT members would have no definition.
class TestEinspruchBrief : public QObject
{
    Q_OBJECT

private slots:
    void paragraphLists()
    {
        Check check;
        // No point, no suspension: head, "Begin", "End".
        QVector<BescheidpruefungEinspruchAbsatz> letter = check.data.buildEinspruchText(QString(), QString(), nullptr);
        QCOMPARE(typesOf(letter), QVector<int>({0, 1, 1}));
        QCOMPARE(letter.at(1).key, QStringLiteral("Begin"));
        QCOMPARE(letter.at(2).editorTitle, QStringLiteral("Grußformel"));
        QVERIFY(letter.at(1).text.contains(QStringLiteral("Steuernummer: 146/218/40573")));
        QVERIFY2(letter.at(1).text.contains(QStringLiteral("vom 17.05.2018 lege ich Einspruch ein")), qPrintable(letter.at(1).text));

        // Two parts give two text blocks of the point; a blank part none.
        check.markForObjection(QStringLiteral("Werbungskosten_M"),
                               kLaptop + BescheidpruefungWizardData::kEinspruchSeparator + QStringLiteral("<p>Belege</p>")
                                   + BescheidpruefungWizardData::kEinspruchSeparator + QStringLiteral("  "),
                               0);
        check.data.setEinspruchPunkte({{QStringLiteral("Werbungskosten_M"), QStringLiteral("Werbungskosten")}});
        check.data.setAussetzungDerVollziehung(true);
        letter = check.data.buildEinspruchText(QString(), QString(), nullptr);
        // Read in order: head, opening, request for suspension, two blocks of the one point,
        // closing. The text held three parts, but the third was only blanks and gives no
        // paragraph. The suspension comes before the points.
        QCOMPARE(typesOf(letter), QVector<int>({0, 1, 0, 2, 2, 1}));
        QVERIFY(letter.at(2).text.contains(QStringLiteral("beantrage ich die Aussetzung")));
        QCOMPARE(letter.at(4).text, QStringLiteral("<p>Belege</p>"));
        QVERIFY(!letter.at(3).templates.isEmpty());

        // A focus that is no point and has no reason yet: a type-3 paragraph
        // before "End", and its entry.
        BescheidVariable* focus = nullptr;
        // The third argument is an output: it receives the entry of the focused variable. The
        // variable was never marked or named as a point, so it is appended after the two blocks of
        // the real point, at index 5.
        letter = check.data.buildEinspruchText(QStringLiteral("Einkommen"), QStringLiteral("Einkommen"), &focus);
        QCOMPARE(typesOf(letter), QVector<int>({0, 1, 0, 2, 2, 3, 1}));
        QCOMPARE(focus, check.entry(QStringLiteral("Einkommen")));
        QCOMPARE(letter.at(5).heading, QStringLiteral("Einkommen"));
    }

    // Owner 1 is the taxpayer alone, 3 the couple. With a shared surname the first names are
    // joined and the surname stands once. With two surnames the first-name placeholder takes the
    // whole name of the taxpayer, and the name placeholder takes the spouse's whole name after an
    // asterisk.
    void placeholdersByOwnerAndSurnames_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("spouseSurname");
        QTest::addColumn<QString>("firstNames");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wording");
        QTest::newRow("taxpayer") << 1 << QString() << "Max" << "Muster" << "lege ich";
        QTest::newRow("joint, one surname") << 3 << QString() << "Max und Erika" << "Muster" << "legen wir";
        QTest::newRow("joint, two surnames") << 3 << "Schulz" << "Max Muster" << "* Erika Schulz" << "legen wir";
    }
    void placeholdersByOwnerAndSurnames()
    {
        QFETCH(int, owner);
        QFETCH(QString, spouseSurname);
        QFETCH(QString, firstNames);
        QFETCH(QString, name);
        QFETCH(QString, wording);
        Check check;
        // The spouse has to be in the case before the placeholders are asked for. An empty surname
        // leaves the field for a differing name unset, which is what the row with one surname
        // needs.
        if (owner == 3)
            check.fixture.addSpouse(QStringLiteral("Erika"), spouseSurname);
        check.data.setBesitzer(owner);
        const QMap<QString, QString> map = check.data.getMusterbriefVariablen(owner == 3 ? 8 : 0, 0, {});
        QCOMPARE(map.value(QStringLiteral("{ABSENDER_VORNAME}")), firstNames);
        QCOMPARE(map.value(QStringLiteral("{ABSENDER_NAME}")), name);
        QCOMPARE(map.value(QStringLiteral("{ZUSAMMENEINZELN}")), wording);
        QCOMPARE(map.value(QStringLiteral("{ABSENDER_ORT}")), QStringLiteral("München"));
        QCOMPARE(map.value(QStringLiteral("{EMPFAENGER_NAME}")), QStringLiteral("Finanzamt Isartal"));
        // The top-level domain .invalid is reserved and never resolves, so a letter made from this
        // data cannot reach a real mailbox.
        QVERIFY(map.value(QStringLiteral("{EMPFAENGER_EMAIL}")).endsWith(QStringLiteral(".invalid")));
        QCOMPARE(map.value(QStringLiteral("{STEUERPFLICHTIGER}")), QStringLiteral("Max Muster"));
    }

    void missingNoticeDateLeavesABracketedPlaceholder()
    {
        // These records replace the default notice and carry no 0100000002 line, so the notice has
        // no date to put into the opening.
        Check check(QStringLiteral("0400000002|B|100.00\n"));
        BescheidpruefungVorlagen templates;
        const QString begin = check.data.getBetreffUndAnrede(templates);
        QVERIFY(begin.contains(QStringLiteral("vom [DATUM]")));
        check.markForObjection(QStringLiteral("Werbungskosten_M"),
                               QStringLiteral("<p>Bescheid vom [DATUM] und [D_BESCHEID]</p>"), 0);
        check.data.setEinspruchPunkte({{QStringLiteral("Werbungskosten_M"), QStringLiteral("Werbungskosten")}});
        // Both are found: the search goes on from the end of each match.
        QCOMPARE(check.data.getOffenePlatzhalter(0), QStringList({"[DATUM]", "[D_BESCHEID]"}));
        // The argument sets how much is shown: 0 gives the bare placeholder, 20 adds text around
        // it such as "vom ", and 4 is too short for [DATUM], whose middle is then cut to [D...M].
        const QStringList shown = check.data.getOffenePlatzhalter(20);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.first().contains(QStringLiteral("[DATUM]")));
        QVERIFY(shown.first().contains(QStringLiteral("vom ")));
        QVERIFY(check.data.getOffenePlatzhalter(4).first().contains(QStringLiteral("[D...M]")));
    }

    // A later notice (changed or sent back) is checked anew: no point of the
    // earlier check is marked, and the letter's opening names the later
    // notice.
    void laterNoticeStartsTheLetterAnew()
    {
        Check check(BescheidFixture::notice(QStringLiteral("0400000002|B|100.00\n")));
        BescheidpruefungVorlagen templates;
        QVERIFY(check.data.getBetreffUndAnrede(templates).contains(QStringLiteral("vom 17.05.2018")));
        check.markForObjection(QStringLiteral("Werbungskosten_M"), kLaptop, 0);

        check.fixture.addNotice(QStringLiteral("0100000001|T|9146021840573\n0100000002|D|20.08.2018\n"
                                               "0100000003|Z|21.08.2018 06:10:00\n0400000002|B|100.00\n"));
        check.data.loadBescheidDaten();
        check.data.processBescheidDaten();
        const QString begin = check.data.getBetreffUndAnrede(templates);
        QVERIFY2(begin.contains(QStringLiteral("vom 20.08.2018")), qPrintable(begin));
        QVERIFY(!begin.contains(QStringLiteral("17.05.2018")));
        QCOMPARE(check.entry(QStringLiteral("Werbungskosten_M"))->getStatus(), int(BescheidVariable::NichtVorgemerkt));

        // The same notice again keeps what the user wrote.
        check.data.getBescheidDatenBase()->setBegin(begin + QStringLiteral("Eigener Satz."));
        // Processes again without a new notice in between, so the opening set by hand must
        // survive. Together with the checks above this pins down that a different notice, and not
        // processing as such, discards the earlier text.
        check.data.processBescheidDaten();
        QVERIFY(check.data.getBetreffUndAnrede(templates).contains(QStringLiteral("Eigener Satz.")));
    }

    void pdfFileNames_data()
    {
        QTest::addColumn<int>("saveAs");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("name");
        // The counter 2 is appended as "-2", while 0 in the next row adds nothing. The date's
        // points become hyphens, so the only point left in the name is the one before the
        // extension.
        QTest::newRow("SaveAs 2") << 2 << 2 << "Max Muster - Einspruch gegen den Bescheid vom 17-05-2018-2.pdf";
        QTest::newRow("last name first") << 1 << 0 << "Muster, Max - Einspruch gegen den Bescheid vom 17-05-2018.pdf";
    }
    void pdfFileNames()
    {
        QFETCH(int, saveAs);
        QFETCH(int, counter);
        QFETCH(QString, name);
        Check check;
        vnOptionsGlobal::updateOptionData(DatenTyp(saveAs), OptionKey::SaveAs);
        QCOMPARE(check.data.getPdfDateiname(true, counter), name);
        // With false the name comes with its folder in front, in the separators of the platform;
        // only the end is compared because the folder depends on the machine.
        QVERIFY(check.data.getPdfDateiname(false, counter).endsWith(QDir::toNativeSeparators(QLatin1Char('/') + name)));
    }

    // Points of equal place in the letter all stay, in their order.
    void equalIndexesKeepEveryPoint()
    {
        Check check;
        check.markForObjection(QStringLiteral("Einkommen"), QStringLiteral("a"), 1);
        check.markForObjection(QStringLiteral("Sonderausgaben"), QStringLiteral("b"), 1);
        check.markForObjection(QStringLiteral("Werbungskosten_M"), QStringLiteral("c"), 0);
        check.markForObjection(QStringLiteral("Kirchensteuer"), QStringLiteral("d"), -1);
        // The list is deliberately out of order. Index 0 comes first, then the two with index 1 in
        // the order given here, and -1 goes last instead of before 0. The unknown name has no
        // entry and drops out, so five points give four.
        check.data.setEinspruchPunkte({{QStringLiteral("Kirchensteuer"), QString()},
                                       {QStringLiteral("Einkommen"), QString()},
                                       {QStringLiteral("Sonderausgaben"), QString()},
                                       {QStringLiteral("Werbungskosten_M"), QString()},
                                       {QStringLiteral("Unbekannt"), QString()}});
        QStringList order;
        for (const auto& point : check.data.getEinspruchPunkteSortiert())
            order.append(point.first);
        QCOMPARE(order, QStringList({"Werbungskosten_M", "Einkommen", "Sonderausgaben", "Kirchensteuer"}));
    }

    void modelLettersByDecimalIdOnly()
    {
        Check check;
        QString title;
        QVERIFY(check.data.getMusterbrief(QStringLiteral("10"), title).contains(QStringLiteral("Arbeitsmittel")));
        QCOMPARE(title, QStringLiteral("Begründung: Arbeitsmittel"));
        // A lenient number parser would read the first two as 10 and the last as hexadecimal ten,
        // and so find the letter from above. The title still holds that letter's title on the
        // first pass, so the loop also checks that a refused id clears it.
        for (const QString& hostile : {QStringLiteral("10 OR 1=1"), QStringLiteral("10;DROP TABLE MBriefe"),
                                       QStringLiteral("-1"), QStringLiteral("0x0A")}) {
            QVERIFY(check.data.getMusterbrief(hostile, title).isEmpty());
            QVERIFY(title.isEmpty());
        }
        QVERIFY(check.data.getMusterbrief(QStringLiteral("998"), title).isEmpty());
        // Joint filers get the letter's joint wording.
        check.fixture.addSpouse(QStringLiteral("Erika"), QString());
        check.data.setBesitzer(3);
        QVERIFY(!check.data.getMusterbrief(QStringLiteral("10"), title).isEmpty());
    }

    // Only the deviations' reasons count, so an objection without any can
    // be told apart.
    void elsterObjectionCountsTheReasons()
    {
        Check check;
        check.data.setEinspruchPunkte({{QStringLiteral("Werbungskosten_M"), QStringLiteral(" Werbungskosten ")}});
        // Starts at -1 so that the 0 expected below can only come from the call itself.
        int count = -1;
        kvoElsterEinspruchData objection = check.data.buildElsterEinspruchData(&count);
        QCOMPARE(count, 0);
        // The list has one entry more than there are points, and the point follows at index 1. Its
        // title comes back without the surrounding blanks.
        QCOMPARE(objection.getBegruendungen().size(), 2);
        check.markForObjection(QStringLiteral("Werbungskosten_M"),
                               kLaptop + BescheidpruefungWizardData::kEinspruchSeparator + QStringLiteral("<p> </p>"), 0);
        objection = check.data.buildElsterEinspruchData(&count);
        // Two parts were set, but the second is blank once its markup is gone, so one reason
        // counts.
        QCOMPARE(count, 1);
        QCOMPARE(objection.getBegruendungen().at(1).titel, QStringLiteral("Werbungskosten"));
        QCOMPARE(objection.getSteuernummer(), QStringLiteral("9146021840573"));
        QCOMPARE(objection.getBescheiddatum(), QDate(2018, 5, 17));
    }

    // Names with markup or macros go into the letter as written; the case
    // keeps its values.
    void hostileNamesStayText()
    {
        Check check;
        // If the letter evaluated this text, it would set the surname to X; the last comparison of
        // the test would then find the case changed.
        const QString macro = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))");
        check.fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), macro);
        check.fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), QStringLiteral("<b>Muster</b>"));
        const QString head = check.data.getBriefkopf(false, false);
        QVERIFY(head.contains(macro));
        QVERIFY2(head.contains(QStringLiteral("&lt;b&gt;Muster&lt;/b&gt;")), qPrintable(head));
        std::unique_ptr<QTextDocument> document =
            BescheidpruefungEinspruchDokument::build(check.data, BescheidpruefungEinspruchDokument::Brief);
        // The head holds the name escaped as HTML, and the document turns it back into the literal
        // characters. Finding the tags in the plain text shows that they were not taken as
        // formatting.
        QVERIFY(document->toPlainText().contains(macro + QStringLiteral(" <b>Muster</b>")));
        QCOMPARE(check.fixture.steuer()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString(),
                 QStringLiteral("<b>Muster</b>"));
    }

    // The sample case "Steuerbescheid prüfen": its notice holds the line
    // values, the work equipment is objected to, and the letter is written
    // as PDF and DOCX (into FENU_TEST_LETTER_DIR when set, to look at).
    void sampleCaseLetterAsPdfAndDocx()
    {
        // No BescheidFixture is used here, since the case comes from a file. The test therefore
        // resets the state, sets the product database and picks the active slot itself before
        // loading.
        FenuTest::resetGlobalState();
        BescheidFixture::useProductDatabase(QStringLiteral(FENU_PRODUCT_DATABASE));
        const QString sample = QFileInfo(QStringLiteral(FENU_PRODUCT_DATABASE)).absoluteDir()
                                   .filePath(QStringLiteral("konfigurator_bescheid.conf2017"));
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        QCOMPARE(vn_ladenDB(sample, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.updateProgrammwerte();
        data.loadBescheidDaten();
        QCOMPARE(data.getSteuernummer(), QStringLiteral("146/218/40573"));
        data.processBescheidDaten();
        BescheidVariable* wk = data.getBescheidDatenBase()->entry(QStringLiteral("Werbungskosten_M"));
        QVERIFY(wk && wk->isVorhanden());
        // Counted in cents, so this is a difference of -250.00.
        QCOMPARE(wk->getDifferenz().cents(), qint64(-25000));
        QCOMPARE(wk->getBewertung(), 2);
        BescheidpruefungVorlagen templates = data.getVorlagen(QStringLiteral("Werbungskosten_M"));
        QVERIFY(!templates.isEmpty());
        wk->setEinspruchText(templates.first().second);
        wk->setEinspruchTextIndex(0);
        wk->setStatus(BescheidVariable::EinspruchVorgemerkt);
        data.setEinspruchPunkte({{QStringLiteral("Werbungskosten_M"), QStringLiteral("Werbungskosten (Arbeitsmittel)")}});

        QTemporaryDir temporary;
        // The temporary folder vanishes with its object at the end of the test; only a folder
        // named in the environment keeps the letters.
        const QString folder = qEnvironmentVariableIsSet("FENU_TEST_LETTER_DIR")
                                   ? qEnvironmentVariable("FENU_TEST_LETTER_DIR")
                                   : temporary.path();
        QDir().mkpath(folder);
        std::unique_ptr<QTextDocument> letter =
            BescheidpruefungEinspruchDokument::build(data, BescheidpruefungEinspruchDokument::Brief);
        const QString pdf = QDir(folder).filePath(data.getPdfDateiname(true, 0));
        QVERIFY(BescheidpruefungEinspruchDokument::writePdf(*letter, pdf, QStringLiteral("Einspruch")));
        QProcess text;
        // Needs the pdftotext program on the path; "-" sends the text to standard output. If it
        // cannot start, the wait below fails.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        // Normal form KC undoes the ligatures the PDF draws ("ﬂ").
        const QString extracted =
            QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
        QVERIFY2(extracted.contains(QStringLiteral("Werbungskosten (Arbeitsmittel)")), qPrintable(extracted));
        QVERIFY(extracted.contains(QStringLiteral("beruflich genutzt")));
        QVERIFY(extracted.contains(QStringLiteral("Finanzamt Isartal")));
        QVERIFY(extracted.contains(QStringLiteral("Miriam Hoffmann")));

        const QString docx = QDir(folder).filePath(QStringLiteral("Einspruch.docx"));
        QString error;
        QVERIFY2(BescheidpruefungEinspruchDokument::writeDocx(*letter, docx, &error), qPrintable(error));
        const QString xml = QString::fromUtf8(documentXmlOf(docx));
        QVERIFY(xml.contains(QStringLiteral("beruflich genutzt")));
        // Compared as raw text, so another spelling of the same XML would fail too.
        QVERIFY(xml.contains(QStringLiteral("<w:b/>")));
        QVERIFY(xml.contains(QStringLiteral("w:left=\"1417\"")));

        // The e-mail form begins with the sender's address only.
        std::unique_ptr<QTextDocument> mail =
            BescheidpruefungEinspruchDokument::build(data, BescheidpruefungEinspruchDokument::EMail);
        QVERIFY(mail->toPlainText().startsWith(QStringLiteral("Miriam")));
        QVERIFY(!mail->toPlainText().contains(QStringLiteral("Finanzamt Isartal")));
        // This test loaded the case itself, so it also clears the slot.
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
    }
};

FENU_TEST_MAIN(TestEinspruchBrief)
#include "tst_brief.moc"
