/*
 * Checks how the wizard data object turns a tax notice and the user's own return into amounts,
 * deadlines, deviations, objection texts and form jumps. Each test builds a fixture first and
 * fills it as needed with return fields or notices; the data object is never handed that fixture,
 * so it reaches the case through global state. loadBescheidDaten reads the notice's own values,
 * updateProgrammwerte computes the program's result, and processBescheidDaten fills the Bds003_
 * record, whose entries hold both sides for comparison. The reason text and jump tests can replace
 * the product tables with a few rows of their own.
 */
#include "bescheidfixture.h"

#include "core/case/casestore.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/notices/bds003.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using KVO::BescheidpruefungWizardData;

namespace {

// The reason texts and jumps of a test's own database.
QStringList ownTables(const QStringList& texts, const QStringList& jumps)
{
    // Rows arrive as ready SQL value lists with their quotes, so a text row must supply five
    // values and a jump row four, in the column order given here. Both tables are created even
    // when a list is empty, so a lookup then finds no row instead of a missing table.
    QStringList statements = {
        QStringLiteral("CREATE TABLE Bescheidpruefungstexte(var TEXT, condition TEXT, text TEXT, schlagwort TEXT, mbid TEXT)"),
        QStringLiteral("CREATE TABLE DialogEinsprung_Steuerbescheid(steuervariable TEXT, pfad TEXT, titel TEXT, condition TEXT)")};
    for (const QString& row : texts)
        statements.append(QStringLiteral("INSERT INTO Bescheidpruefungstexte VALUES (%1)").arg(row));
    for (const QString& row : jumps)
        statements.append(QStringLiteral("INSERT INTO DialogEinsprung_Steuerbescheid VALUES (%1)").arg(row));
    // Table creation comes before the inserts, and rows keep the order of the caller's list.
    // formJumps depends on that order, since two of its rows share one variable.
    return statements;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for the slot of the same name without the suffix. Renaming one of such a pair means
// renaming the other.
class TestBescheidDaten : public QObject
{
    Q_OBJECT

private slots:
    void noticeAmounts_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("isNull");
        // In the notice a minus sign means a refund. The amount is exposed without its sign and
        // the direction separately, so -1234,56 becomes 123456 cents with refund true. The rows
        // also cover both decimal separators, comma here and point in the next row.
        QTest::newRow("refund") << "0100000004|B|-1234,56\n" << qint64(123456) << true << false;
        QTest::newRow("back payment") << "0100000004|B|500.00\n" << qint64(50000) << false << false;
        // An amount of 0 and a missing amount record must look the same to callers: null, and not
        // a refund.
        QTest::newRow("nothing") << "0100000004|B|0\n" << qint64(0) << false << true;
        QTest::newRow("no amount") << "" << qint64(0) << false << true;
    }
    void noticeAmounts()
    {
        QFETCH(QString, record);
        QFETCH(qint64, cents);
        QFETCH(bool, refund);
        QFETCH(bool, isNull);
        BescheidFixture fixture;
        fixture.addNotice(BescheidFixture::notice(record));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.loadBescheidDaten();
        QCOMPARE(data.getFinanzamtBetrag().cents(), cents);
        QCOMPARE(data.isFinanzamtErstattung(), refund);
        QCOMPARE(data.getFinanzamtBetrag().isNull(), isNull);
        // The records passed in hold at most an amount, so the date and tax number checked from
        // here on come from the fixture's standard notice.
        QCOMPARE(data.getBescheiddatum(), QDate(2018, 5, 17));
        // 17.05.2018 (Thursday): delivered on Monday 21.05. (Whit Monday) -> Tuesday 22.05.
        QCOMPARE(data.getEinspruchsfrist(), QDate(2018, 6, 22));
        // The paper form is cut out of the 13-digit number: 9146021840573 loses the leading 9 and
        // the 0 after 146, which leaves 146, 218 and 40573.
        QCOMPARE(data.getSteuernummer(), QStringLiteral("146/218/40573"));
        QCOMPARE(data.getElsterSteuernummer(), QStringLiteral("9146021840573"));
    }

    void taxNumberWithoutPaperFormStaysElster()
    {
        BescheidFixture fixture;
        // Here a 2 follows 9146 where the standard notice has a 0, so the number cannot be split
        // into the paper form and is passed through unchanged. The notice is written out in full
        // because the standard one brings its own tax number.
        fixture.addNotice(QStringLiteral("0100000001|T|9146218040573\n0100000002|D|17.05.2018\n"));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.loadBescheidDaten();
        QCOMPARE(data.getSteuernummer(), QStringLiteral("9146218040573"));
    }

    void noticeWithoutDataLeavesClearedValues()
    {
        BescheidFixture fixture;
        // The notice exists but carries neither date, tax number nor amount. Loading it must still
        // leave defined values: invalid dates, a null amount and an empty number.
        fixture.addNotice(QStringLiteral("0200000010|T|nur ein Wert\n"));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.loadBescheidDaten();
        QVERIFY(!data.getBescheiddatum().isValid());
        QVERIFY(!data.getEinspruchsfrist().isValid());
        QVERIFY(data.getFinanzamtBetrag().isNull());
        // Without a valid deadline the day count is 0, the same number a deadline falling today
        // would suggest, so callers have to check the date's validity first.
        QCOMPARE(data.getTageBisEinspruchsfrist(), 0);
        QVERIFY(data.getElsterSteuernummer().isEmpty());
    }

    void changedNotice_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("changed");
        // The numeric code decides: 3 is not a changed notice, 4 and 12 are. The two-digit row
        // makes sure the whole number is read and not just a digit, and the text x must count as
        // unchanged instead of failing.
        QTest::newRow("3") << "0680000853|G|3\n" << false;
        QTest::newRow("4") << "0680000853|G|4\n" << true;
        QTest::newRow("12") << "0680000853|G|12\n" << true;
        QTest::newRow("x") << "0680000853|T|x\n" << false;
    }
    void changedNotice()
    {
        QFETCH(QString, record);
        QFETCH(bool, changed);
        BescheidFixture fixture;
        fixture.addNotice(BescheidFixture::notice(record));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.loadBescheidDaten();
        QCOMPARE(data.isGeaenderterBescheid(), changed);
    }

    // A 500 € refund and a 500 € back payment differ (they compare signed).
    void refundAndPaymentOfEqualAmountDeviate()
    {
        BescheidFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000));
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        // The program's result is computed before any notice is added, because the notice below is
        // built from that very amount.
        data.updateProgrammwerte();
        QVERIFY(data.isProgrammErstattung());
        const EuroType program = data.getProgrammBetrag();
        QVERIFY(program.cents() > 0);
        // The program's amount has no sign, so writing it into the notice as it stands turns the
        // program's refund into a back payment of equal size.
        fixture.addNotice(BescheidFixture::notice(QStringLiteral("0100000004|B|%1\n").arg(program.getText(2, EuroType::Plain))));
        data.loadBescheidDaten();
        QCOMPARE(data.getFinanzamtBetrag(), program);
        QVERIFY(!data.isFinanzamtErstattung());
        QVERIFY(data.isAktuellAbweichend());
        QVERIFY(data.isBescheidAbweichend());
        // The difference is the office's result minus the program's, with refunds counted as
        // positive. For a program refund of 500 and a back payment of 500 that is -500 - 500 =
        // -1000, twice the amount. Comparing bare amounts would give 0 and hide the deviation.
        QCOMPARE(data.getDifferenz().cents(), -2 * program.cents());
    }

    // The program's result is frozen with its sign at the first check and
    // kept until a download clears it, even when the return changes.
    void frozenProgramValue()
    {
        BescheidFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000));
        // With just 1000 withheld on a wage of 30000 the result is a back payment; raising the
        // withheld tax to 9000 further down turns it into a refund, so the frozen and the current
        // value differ in sign as well as size.
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(1000));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.updateProgrammwerte();
        QVERIFY(!data.isProgrammErstattung());
        const EuroType first = data.getGespeicherterProgrammwert();
        // The stored value counts a back payment as negative, whereas getProgrammBetrag gives the
        // bare amount, hence the minus.
        QCOMPARE(first.cents(), -data.getProgrammBetrag().cents());
        QCOMPARE(vnOptionsGlobal::getOptionData(BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger,
                                                OptionSection::FileProperties).toDouble(),
                 first.toDouble());
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
        data.updateProgrammwerte();
        QVERIFY(data.isProgrammErstattung());
        QCOMPARE(data.getGespeicherterProgrammwert(), first);
        // Writing an empty value to the option lifts the freeze, and the next update stores the
        // current result. That is now a refund, so it equals the bare amount without a minus.
        vnOptionsGlobal::updateOptionData(DatenTyp(), BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger,
                                          OptionSection::FileProperties);
        data.updateProgrammwerte();
        QCOMPARE(data.getGespeicherterProgrammwert().cents(), data.getProgrammBetrag().cents());
    }

    // The notice record: the office's values against the program's at
    // filing, judged by the variable's direction; the check's state is
    // kept in the case file.
    void noticeRecordComparesAndKeepsItsState()
    {
        BescheidFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(41000));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp::amount(2680));
        fixture.addNotice(BescheidFixture::notice(QStringLiteral("0400000001|B|41000.00\n0400000002|B|2430.00\n"
                                                                 "0800000002|T|Grundtarif\n")));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.processBescheidDaten();
        Bds003_* record = data.getBescheidDatenBase();
        QVERIFY(record);
        BescheidVariable* wk = record->entry(QStringLiteral("Werbungskosten_M"));
        QVERIFY(wk && wk->isVorhanden());
        QCOMPARE(wk->getProgrammwertAbgabe().toDouble(), 2680.0);
        // Office minus filing: 2430.00 - 2680.00 = -250.00, or -25000 cents. The office accepted
        // less expense than was claimed, which is to the taxpayer's disadvantage and rates 2; the
        // wage agrees on both sides and rates 0.
        QCOMPARE(wk->getDifferenz().cents(), qint64(-25000));
        QCOMPARE(wk->getBewertung(), 2);
        QCOMPARE(record->entry(QStringLiteral("Bruttoarbeitslohn_M"))->getBewertung(), 0);
        QCOMPARE(record->entry(QStringLiteral("Tarif_TXT"))->getTypName(), QStringLiteral("BDS_TXT"));
        QVERIFY(!record->entry(QStringLiteral("Kirchensteuer"))->isVorhanden());
        // The notice's values are the record's parts' values too.
        QCOMPARE(fixture.steuer()->getValue(QStringLiteral("Losst_[M]\\Bds003_[0]\\Bds004_\\Werbungskosten_M")).toDouble(),
                 2430.0);
        // The entry and the record's variable are one object, not two copies, so a change made
        // through either is seen through the other.
        QCOMPARE(dynamic_cast<Variable*>(wk), record->getVar(QStringLiteral("Werbungskosten_M"), QString(), false));

        wk->setStatus(BescheidVariable::EinspruchVorgemerkt);
        wk->setGelesen(true);
        // The text holds two parts joined by a separator tag. Saving has to keep that tag exactly,
        // or the parts could no longer be told apart.
        wk->setEinspruchText(QStringLiteral("<p>Laptop</p><EINSPRUCHSEPERATOR><p>Belege</p>"));
        wk->setEinspruchTextIndex(0);
        record->setBegin(QStringLiteral("Anfang"));
        data.setAussetzungDerVollziehung(true);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.steuer"));
        // Both calls return 0 on success. Loading puts a new record into the case, so pointers
        // fetched before it, such as record and wk, must not be used afterwards and are fetched
        // again.
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        Bds003_* loaded = data.getBescheidDatenBase();
        QVERIFY(loaded && loaded != record);
        BescheidVariable* back = loaded->entry(QStringLiteral("Werbungskosten_M"));
        QCOMPARE(back->getStatus(), int(BescheidVariable::EinspruchVorgemerkt));
        QVERIFY(back->isGelesen());
        QCOMPARE(back->getEinspruchText(), QStringLiteral("<p>Laptop</p><EINSPRUCHSEPERATOR><p>Belege</p>"));
        QCOMPARE(back->getBewertung(), 2);
        QCOMPARE(loaded->getBegin(), QStringLiteral("Anfang"));
        QVERIFY(data.isAussetzungDerVollziehung());

        // A new check after the return changed: the value at filing stays,
        // the current one follows the return.
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp::amount(2430));
        data.processBescheidDaten();
        bool read = false;
        // The return now says 2430, the same as the notice, so a deviation can only come from the
        // 2680 kept from filing. The second argument is an output: it reports that the entry had
        // been marked as read, a mark that has survived both loading and the new check.
        QVERIFY(data.isProgrammwertAbweichend(QStringLiteral("Werbungskosten_M"), read));
        QVERIFY(read);
        back = data.getBescheidDatenBase()->entry(QStringLiteral("Werbungskosten_M"));
        QCOMPARE(back->getProgrammwertAbgabe().toDouble(), 2680.0);
        QCOMPARE(back->getEinspruchTextIndex(), 0);
        QVERIFY(!data.isProgrammwertAbweichend(QStringLiteral("Bruttoarbeitslohn_M"), read));
    }

    // A newer notice with fewer values is the whole notice: the older
    // notice's values are gone from the record and its parts, and so is the
    // check of it (marks, letter, suspension request); the objections sent
    // and the values at filing stay. The record knows its notice across
    // saving; one of an older file, which does not, takes the notice it
    // meets as its own and keeps the work.
    void newerNoticeReplacesTheRecord_data()
    {
        QTest::addColumn<bool>("knowsNotice");
        QTest::newRow("stored with its notice") << true;
        QTest::newRow("older file") << false;
    }
    void newerNoticeReplacesTheRecord()
    {
        QFETCH(bool, knowsNotice);
        BescheidFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(41000));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp::amount(2680));
        fixture.addNotice(BescheidFixture::notice(QStringLiteral(
            "0400000001|B|41000.00\n0400000002|B|2430.00\n0502000004|B|1800.00\n0702000004|B|-950.00\n"
            "0802000001|G|1\n0802000002|T|Grundtarif\n")));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.processBescheidDaten();
        Bds003_* record = data.getBescheidDatenBase();
        QVERIFY(record);
        // One marked entry is missing from the later notice and the other comes back with a new
        // amount, so both outcomes can be checked.
        for (const QString& name : {QStringLiteral("Werbungskosten_M"), QStringLiteral("Erstattung")}) {
            BescheidVariable* marked = record->entry(name);
            QVERIFY2(marked->isVorhanden(), qPrintable(name));
            marked->setStatus(BescheidVariable::EinspruchVorgemerkt);
            marked->setGelesen(true);
            marked->setEinspruchText(QStringLiteral("<p>Laptop</p>"));
            marked->setEinspruchTextIndex(0);
        }
        record->setBegin(QStringLiteral("Anfang"));
        data.setAussetzungDerVollziehung(true);
        const QList<TBescheidEinspruch> sent = {
            {QDateTime(QDate(2018, 6, 1), QTime(9, 0)), 1, {QStringLiteral("Werbungskosten_M")}}};
        record->setEinsprueche(sent);
        const QList<TBescheidOrgWerte> initial = record->getOrgwerte();
        // One value at filing for each of the six records passed in above.
        QCOMPARE(initial.size(), 6);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.steuer"));
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        record = data.getBescheidDatenBase();
        if (!knowsNotice) {
            // A file from before the record knew its notice is imitated by taking the notice key
            // out of the stored form and reading the rest back. The check before the removal makes
            // sure the key exists, as removing an absent one would change nothing and leave both
            // rows testing the same case.
            QJsonObject stored = QJsonDocument::fromJson(record->toJson()).object();
            QVERIFY(stored.contains(QStringLiteral("bescheid")));
            stored.remove(QStringLiteral("bescheid"));
            QVERIFY(record->fromJson(QJsonDocument(stored).toJson()));
        }

        // Written out in full because it needs its own later date. Of the six earlier values it
        // repeats just the refund, now -300.00 instead of -950.00.
        fixture.addNotice(
            QStringLiteral("0100000001|T|9146021840573\n0100000002|D|01.12.2018\n0702000004|B|-300.00\n"));
        data.processBescheidDaten();
        record = data.getBescheidDatenBase();
        QStringList present;
        for (const BescheidVariable* entry : record->entries()) {
            if (entry->isVorhanden())
                present.append(entry->definition().name);
        }
        QCOMPARE(present, QStringList{QStringLiteral("Erstattung")});
        const BescheidVariable* refund = record->entry(QStringLiteral("Erstattung"));
        QCOMPARE(refund->getFinanzamtWert().toDouble(), -300.0);
        // The new amount arrives in both cases; what differs is the user's work. A record that
        // knows its notice sees a different one and drops status, read mark, text choice, letter
        // opening and suspension request, while one without that knowledge keeps them. An index of
        // -1 means that no text is chosen.
        QCOMPARE(refund->getStatus(), int(knowsNotice ? BescheidVariable::NichtVorgemerkt : BescheidVariable::EinspruchVorgemerkt));
        QCOMPARE(refund->isGelesen(), !knowsNotice);
        QCOMPARE(refund->getEinspruchTextIndex(), knowsNotice ? -1 : 0);
        QCOMPARE(record->getBegin().isEmpty(), knowsNotice);
        QCOMPARE(data.isAussetzungDerVollziehung(), !knowsNotice);
        const BescheidVariable* wk = record->entry(QStringLiteral("Werbungskosten_M"));
        QVERIFY(wk->isFinanzamtFehlt());
        // No case distinction here: once the office's value is gone, the entry's mark and text are
        // cleared even in a record that otherwise keeps its work.
        QCOMPARE(wk->getStatus(), int(BescheidVariable::NichtVorgemerkt));
        QVERIFY(wk->getEinspruchText().isEmpty());
        QCOMPARE(wk->getEinspruchTextIndex(), -1);
        const auto partValue = [&fixture](const QString& part) {
            return fixture.steuer()->getValue(Bds003_::path(1) + QLatin1Char('\\') + part);
        };
        // The parts hold the notice's values as well, so they must be emptied along with the
        // entries, or a lookup by path would still find the older notice's figures.
        for (const QString& part : {QStringLiteral("Bds004_\\Werbungskosten_M"), QStringLiteral("Bds005_\\Sonderausgaben"),
                                    QStringLiteral("Bds008_\\Tarif_TXT"), QStringLiteral("Bds008_\\Veranlagungsart_INT")})
            QVERIFY2(partValue(part).isEmptyValue(), qPrintable(part));
        QCOMPARE(partValue(QStringLiteral("Bds007_\\Erstattung")).toDouble(), -300.0);
        QCOMPARE(record->getEinsprueche(), sent);
        QCOMPARE(record->getOrgwerte(), initial);
    }

    // Stored entries that do not fit their kind are read as empty.
    void storedEntriesOfTheWrongKindAreEmpty()
    {
        BescheidFixture fixture;
        Bds003_* record = dynamic_cast<Bds003_*>(fixture.steuer()->GetDB(Bds003_::path(1), true));
        QVERIFY(record);
        // Each field is judged by itself: the office value is no number and reads as missing
        // although the entry says present, status 7 is unknown and falls back to not marked, yet
        // the filing value 100.5 is kept. An unknown name adds no entry.
        QVERIFY(record->fromJson(
            R"({"format":"fenu-bescheidpruefung","version":1,"entries":[{"name":"Einkommen","present":true,)"
            R"("office":"viel","filing":"100.5","status":7,"index":2},{"name":"Unbekannt"}]})"));
        BescheidVariable* entry = record->entry(QStringLiteral("Einkommen"));
        QVERIFY(entry->isFinanzamtFehlt());
        QCOMPARE(entry->getProgrammwertAbgabe().toDouble(), 100.5);
        QCOMPARE(entry->getStatus(), int(BescheidVariable::NichtVorgemerkt));
        QVERIFY(!record->entry(QStringLiteral("Unbekannt")));
        // Bad fields are tolerated, but a document that is an array instead of an object is
        // refused as a whole.
        QVERIFY(!record->fromJson("[]"));
    }

    void reasonTextsFollowReferencesAndStopAtCircles()
    {
        BescheidFixture fixture;
        fixture.addNotice(BescheidFixture::notice());
        QTemporaryDir dir;
        // Declared after dir and so destroyed before it, which means the folder is not removed
        // while this object still exists. It is not named again but has to live until the last
        // lookup.
        OwnProductDatabase own(
            dir.filePath(QStringLiteral("p.mdb")),
            ownTables({"'Default_Text', '', 'Grundtext', '', '7'", "'Einkommen', '', 'Default_Text', '', ''",
                       "'Einkommen', '1', 'Zweiter Satz.', 'Wort', '8,9'", "'Einkommen', '0', 'nie', 'Nie', '5'",
                       "'Kreis_A', '', 'Kreis_B', 'A', ''", "'Kreis_B', '', 'Kreis_A', '', ''"},
                      {}));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.processBescheidDaten();
        QString keyword;
        QStringList ids;
        // A text that names another variable is replaced by that variable's text, so Default_Text
        // becomes Grundtext. Matching rows are then joined without a space, and their ids gathered
        // in the same order: 7 from the reference, 8 and 9 from the second row. The row with
        // condition 0 adds neither text, keyword nor id.
        QCOMPARE(data.getBescheidpruefungstext(QStringLiteral("Einkommen"), keyword, ids, true),
                 QStringLiteral("GrundtextZweiter Satz."));
        QCOMPARE(keyword, QStringLiteral("Wort"));
        QCOMPARE(ids, QStringList({"7", "8", "9"}));
        // Without evaluation the condition 0 counts too.
        ids.clear();
        QVERIFY(data.getBescheidpruefungstext(QStringLiteral("Einkommen"), keyword, ids, false).endsWith("nie"));
        ids.clear();
        // Kreis_A leads to Kreis_B and back. On meeting a name already being followed, the lookup
        // leaves it as plain text, so the result is the name itself instead of an endless
        // recursion.
        QCOMPARE(data.getBescheidpruefungstext(QStringLiteral("Kreis_A"), keyword, ids, true), QStringLiteral("Kreis_A"));
        QCOMPARE(keyword, QStringLiteral("A"));
    }

    void formJumps()
    {
        BescheidFixture fixture;
        QTemporaryDir dir;
        OwnProductDatabase own(dir.filePath(QStringLiteral("p.mdb")),
                               ownTables({}, {"'A', 'N[M]\\N0002\\$FOCUS', 'Werbungskosten', ''",
                                              "'B', 'N[M]\\N0001', 'alt', ''", "'B', 'SA[M]\\SA0001', 'neu', ''",
                                              "'C', 'SA[M]\\SA0001', 'nie', '0'"}));
        BescheidpruefungWizardData data(QStringLiteral("test"));
        // The trailing $FOCUS belongs to the table's notation and is cut off, leaving the path of
        // the form.
        QCOMPARE(data.getDialogEinsprung(QStringLiteral("A")).getPfad(), QStringLiteral("N[M]\\N0002"));
        // Of two rows that apply to one variable, the later one wins. A row whose condition is 0
        // and a variable without any row both give an empty jump.
        QCOMPARE(data.getDialogEinsprung(QStringLiteral("B")).getTitel(), QStringLiteral("neu"));
        QVERIFY(data.getDialogEinsprung(QStringLiteral("C")).isEmpty());
        QVERIFY(data.getDialogEinsprung(QStringLiteral("D")).isEmpty());
    }

    // The shipped tables: every notice variable's text reads, and the
    // work-expense jump leads to its form.
    void shippedTables()
    {
        BescheidFixture fixture;
        fixture.addNotice(BescheidFixture::notice());
        BescheidpruefungWizardData data(QStringLiteral("test"));
        data.processBescheidDaten();
        QString keyword;
        QStringList ids;
        QVERIFY(!data.getBescheidpruefungstext(QStringLiteral("Werbungskosten_F"), keyword, ids, true).isEmpty());
        // These expectations are tied to the contents of the shipped tables, so editing the
        // keyword, the ids or the path there means changing them here too.
        QCOMPARE(keyword, QStringLiteral("Werbungskosten nicht anerkannt"));
        QCOMPARE(ids, QStringList({"10", "11"}));
        QCOMPARE(data.getDialogEinsprung(QStringLiteral("NichtselbstaendigeArbeit[0].AbziehbareWerbungskosten")).getPfad(),
                 QStringLiteral("N[M]\\N0002"));
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included here,
// after the class it refers to.
FENU_TEST_MAIN(TestBescheidDaten)
#include "tst_daten.moc"
