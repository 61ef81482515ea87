/*
 * Tests how a tax notice is checked against the program's own calculation, from the notice's
 * records through the comparison page to the printout, the objection texts and the form pages. A
 * typical test reads records into a Check, puts a small XML definition in place and then builds a
 * BescheidpruefungPruefwidget, which turns definition and variables into rows and print lines. The
 * variables live in the Check and are shared: tests change them through entry(), and the page
 * changes the same ones, for instance when a row is opened. State that a page should start from is
 * therefore set before the page is built.
 */
#include "bescheidfixture.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "definitionfolder.h"
#include "elster/notices/bds003.h"
#include "elster/notices/bescheidvariablen.h"
#include "interview/formularinhalt.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "services/bescheidpruefung/steps/bescheidpruefungdefinition.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/steps/bescheidpruefungvergleichdruck.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/overview/overviewbutton.h"

#include <QAbstractButton>
#include <QDialog>

#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace KVO;

namespace {

// Wage 30.000 and work expenses 430 by the office; the program has no
// wage, so both deviate. Church tax 0 on both sides: no deviation.
const QString kRecords = QStringLiteral("0400000001|B|30000,00\n0400000002|B|430,00\n0400000003|B|29570,00\n"
                                        "0502000001|B|29570,00\n0602000005|B|0,00\n0802000002|T|Grundtabelle\n");

// The check definition of a test, with these children of the root.
class DefinitionFolder
{
public:
    // The body is only the inner XML; the root element is added here. The declaration says UTF-8,
    // so umlauts in a test's literals have to arrive as UTF-8 bytes.
    explicit DefinitionFolder(const QByteArray& body)
    {
        m_folder.write(BescheidpruefungDefinition::kName, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                          "<steuerbescheidpruefung>" + body + "</steuerbescheidpruefung>\n");
    }

private:
    // The page is not handed this folder, so a test creates it before the page and keeps it as a
    // local variable until the page has done its reading.
    FenuTest::DefinitionFolder m_folder;
};

// A case with the notice read into its record, checked for the owner.
struct Check
{
    BescheidFixture fixture;
    // Declared after the fixture, so it is constructed after it and destroyed before it.
    BescheidpruefungWizardData data{QStringLiteral("test")};

    // Runs the whole chain from record text to evaluated variables. The load and process calls
    // take no arguments, so the notice has to be filed and the owner set before them. Owner 1 is
    // the taxpayer and 2 the spouse.
    explicit Check(const QString& records = kRecords, int owner = 1)
    {
        // The second person has to exist in the case before a notice can be filed for her.
        if (owner == 2)
            fixture.addSpouse(QStringLiteral("Erika"), QString());
        fixture.addNotice(BescheidFixture::notice(records), owner);
        data.setBesitzer(owner);
        data.loadBescheidDaten();
        data.processBescheidDaten();
    }
    // The pointer refers to the variable inside data, not to a copy. That is why a test can set
    // the read flag or the status here and find it again in the page, and can look here for what
    // the page did.
    BescheidVariable* entry(const QString& name) const { return data.getBescheidDatenBase()->entry(name); }
};

// Shortens print lines to "kind:variable", or "kind:text" where the line names no variable. A
// deviating row such as Werbungskosten_M gives "6:Werbungskosten_M", while the Kirchensteuer row
// without a deviation has no variable and gives "7:Erster".
QStringList printed(const BescheidpruefungPruefwidget& page)
{
    QStringList lines;
    for (const BescheidpruefungPrintLine& line : page.printLines())
        lines.append(QStringLiteral("%1:%2").arg(line.kind).arg(line.variable.isEmpty() ? line.text : line.variable));
    return lines;
}

// Collects the rows shown as plain labels, found by their object name, so a renamed label would
// make the tests count 0. The texts are what the labels hold, with markup still escaped.
QStringList labelTexts(const BescheidpruefungPruefwidget& page)
{
    QStringList texts;
    for (const Label* label : page.contentWidget()->findChildren<Label*>(QStringLiteral("bescheidpruefwidgetTitlegroupLabel")))
        texts.append(label->text());
    return texts;
}

} // namespace

class TestBescheidPruefung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // entries logged by the one before it.
    void init() { KvoServices::vn_resetNotAvailableLog(); }

    // Each row holds the children of the definition's root, the print lines they should yield and
    // the message the widget should log. An empty message is a demand as well: the widget must
    // then log nothing under its class name.
    void definitionReading_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("diagnostic");
        // Names in var are alternatives tried from the left. Both have a value in the notice here,
        // so the first one wins.
        QTest::newRow("first alternative present")
            << QByteArray("<line var=\"Werbungskosten_M|Kirchensteuer\"><text>A</text></line>")
            << QStringList{"6:Werbungskosten_M"} << QString();
        // Steuerermaessigungen is a known variable but has no value in this notice, so the search
        // goes on to the next name without a message.
        QTest::newRow("first alternative not present")
            << QByteArray("<line var=\"Steuerermaessigungen|Werbungskosten_M\"><text>A</text></line>")
            << QStringList{"6:Werbungskosten_M"} << QString();
        // A name that is not known at all is an error in the definition. The search stops there,
        // although the second name would have a value, and the message quotes the whole var
        // attribute.
        QTest::newRow("unknown alternative ends the line")
            << QByteArray("<line var=\"Unbekannt|Werbungskosten_M\"><text>A</text></line>") << QStringList()
            << "getLineValues: var Unbekannt|Werbungskosten_M nicht vorhanden";
        // Several conditions in one element are joined by "or": 0 and 1 together show the line.
        QTest::newRow("conditions 0 or 1")
            << QByteArray("<line var=\"Werbungskosten_M\"><condition>0</condition><condition>1</condition><text>A</text></line>")
            << QStringList{"6:Werbungskosten_M"} << QString();
        // A condition has to come out as 0 or 1. The 2 is reported and does not count as true, so
        // the line is left out.
        QTest::newRow("conditions 0 or 2")
            << QByteArray("<line var=\"Werbungskosten_M\"><condition>0</condition><condition>2</condition><text>A</text></line>")
            << QStringList() << "readAndCheckCondition: Falsche Parser-condition '2'.";
        // A condition of blanks only counts as fulfilled and is not reported.
        QTest::newRow("empty condition")
            << QByteArray("<line var=\"Werbungskosten_M\"><condition> </condition><text>A</text></line>")
            << QStringList{"6:Werbungskosten_M"} << QString();
        // A group can itself belong to a group, and both have to hold. Group g is true by its own
        // condition 1, but its parent is 0, so the line disappears without a message.
        QTest::newRow("group of a false group")
            << QByteArray("<conditiongroups><conditiongroup name=\"nein\"><condition>0</condition></conditiongroup>"
                          "<conditiongroup name=\"g\" group=\"nein\"><condition>1</condition></conditiongroup></conditiongroups>"
                          "<line var=\"Werbungskosten_M\" group=\"g\"><text>A</text></line>")
            << QStringList() << QString();
        // The definition is read from top to bottom. A group defined below the line that uses it
        // is still unknown at that point, and the line is dropped with a message.
        QTest::newRow("group defined later")
            << QByteArray("<line var=\"Werbungskosten_M\" group=\"g\"><text>A</text></line>"
                          "<conditiongroups><conditiongroup name=\"g\"/></conditiongroups>")
            << QStringList() << "readAndCheckConditionGroup: Gruppe g nicht definiert";
        // The first definition of a name stays in force. Its condition 1 shows the line; had the
        // second replaced it, the 0 would have hidden it.
        QTest::newRow("group twice")
            << QByteArray("<conditiongroups><conditiongroup name=\"g\"><condition>1</condition></conditiongroup>"
                          "<conditiongroup name=\"g\"><condition>0</condition></conditiongroup></conditiongroups>"
                          "<line var=\"Werbungskosten_M\" group=\"g\"><text>A</text></line>")
            << QStringList{"6:Werbungskosten_M"} << "readConditionGroups: Es existiert bereits eine Gruppe mit dem Namen g";
        QTest::newRow("group without name")
            << QByteArray("<conditiongroups><conditiongroup/></conditiongroups>") << QStringList()
            << "readConditionGroups: keine name-Angabe enthalten";
        // Only the first text is used. Kirchensteuer is 0 on both sides, hence kind 7 instead of
        // 6, and the line is identified by its text.
        QTest::newRow("two texts")
            << QByteArray("<line var=\"Kirchensteuer\"><text>Erster</text><text>Zweiter</text></line>")
            << QStringList{"7:Erster"} << "readTextElem: mehr als ein text-Element enthalten";
        // Without a var the title group is dropped together with the lines in it, even though
        // Werbungskosten_M alone would be shown. The message goes on with the XML of the element,
        // its line break written as a backslash and an n.
        QTest::newRow("title group without var")
            << QByteArray("<titlegroup><text>G</text><lines><line var=\"Werbungskosten_M\"><text>A</text></line></lines>"
                          "</titlegroup>")
            << QStringList() << "getLineValues: keine var-Angabe enthalten:\\n<titlegroup>";
        // A false condition on the group outweighs the true condition of a line inside it.
        QTest::newRow("title group with false condition")
            << QByteArray("<titlegroup var=\"EinkuenfteNichtselbstaendig_M\"><condition>0</condition><text>G</text><lines>"
                          "<line var=\"Werbungskosten_M\"><condition>1</condition><text>A</text></line></lines></titlegroup>")
            << QStringList() << QString();
        // A title line needs its var only for the values beside the text. If the var is missing or
        // unknown, the title is still printed and the mistake is logged.
        QTest::newRow("title line without var")
            << QByteArray("<maintitlegroup><line style=\"title\"><text>T</text></line></maintitlegroup>")
            << QStringList{"1:T"} << "createTitle: keine var-Angabe enthalten";
        // The second line has no style and yields neither a print line nor a message that this row
        // would expect; only the title is left.
        QTest::newRow("title line of an unknown variable")
            << QByteArray("<maintitlegroup><line style=\"title\" var=\"X\"><text>T</text></line><line><text>ohne style</text></line>"
                          "</maintitlegroup>")
            << QStringList{"1:T"} << "createTitle: var X nicht vorhanden";
    }
    // The capture starts before the page is built so that messages from reading the definition are
    // caught. The print lines are compared first and the log afterwards, so messages raised while
    // the lines are being asked for count too.
    void definitionReading()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QStringList, lines);
        QFETCH(QString, diagnostic);
        Check check;
        DefinitionFolder folder(definition);
        KvoPlatformApi::LogCapture log;
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Alles, &check.data, false);
        QCOMPARE(printed(page), lines);
        if (!diagnostic.isEmpty())
            QVERIFY2(log.contains(QStringLiteral("BescheidpruefungPruefwidget::") + diagnostic), qPrintable(log.lines().join('\n')));
        else
            QVERIFY2(!log.contains(QStringLiteral("BescheidpruefungPruefwidget::")), qPrintable(log.lines().join('\n')));
    }

    void spouseVariableOnlyOnTheSpousesNotice_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("shown");
        QTest::newRow("taxpayer") << 1 << false;
        QTest::newRow("spouse") << 2 << true;
    }
    // Asks the definition directly, without a page. The return value says whether the condition
    // could be read, and result holds its outcome; the two are checked separately, so a parsing
    // failure cannot pass for a false condition. Mann0_Frau1 is 1 on the spouse's notice only.
    void spouseVariableOnlyOnTheSpousesNotice()
    {
        QFETCH(int, owner);
        QFETCH(bool, shown);
        Check check(kRecords, owner);
        QDomDocument document;
        document.setContent(QStringLiteral("<line><condition>Mann0_Frau1==1</condition></line>"));
        BescheidpruefungDefinition definition(&check.data);
        bool result = false;
        QVERIFY(definition.readAndCheckCondition(document.documentElement(), result));
        QCOMPARE(result, shown);
    }

    // Rows with a deviation become accordions, here Lohn, WK and SummeDerEinkuenfte, while KiSt,
    // Kirchensteuer and Tarif are plain labels that only the filter "all" shows. Reading WK
    // beforehand leaves 2 accordions visible under "unchecked" and 1 under "checked". The print
    // lines are the same for filters 0 to 2, so the read state does not thin them out.
    void pageFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("asLines");
        QTest::addColumn<int>("accordions");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("kinds");
        // Werbungskosten_M is read beforehand; Bruttoarbeitslohn_M is not.
        QTest::newRow("relevant") << 0 << false << 3 << 3 << 0 << "0 1 2 3 3 6";
        QTest::newRow("unchecked") << 1 << false << 3 << 2 << 0 << "0 1 2 3 3 6";
        QTest::newRow("checked") << 2 << false << 3 << 1 << 0 << "0 1 2 3 3 6";
        // Kinds 4 and 7 are the rows without a deviation, inside and outside a group, and 5 is the
        // group's sum, which the narrower filters leave out.
        QTest::newRow("all") << 3 << false << 3 << 3 << 3 << "0 1 2 3 3 4 5 6 7 7";
        // Shown as lines, deviating rows are labels too: no accordions, 3 + 3 = 6 labels, and the
        // kinds 3 and 6 turn into 4 and 7.
        QTest::newRow("all as lines") << 3 << true << 0 << 0 << 6 << "0 1 2 4 4 4 5 7 7 7";
    }
    void pageFilters()
    {
        QFETCH(int, filter);
        QFETCH(bool, asLines);
        QFETCH(int, accordions);
        QFETCH(int, visible);
        QFETCH(int, labels);
        QFETCH(QString, kinds);
        Check check;
        // Marked as read before the page exists, so the first filtering already takes it into
        // account.
        check.entry(QStringLiteral("Werbungskosten_M"))->setGelesen(true);
        DefinitionFolder folder(
            "<maintitlegroup><line style=\"maintitle\"><text>Bescheid</text><finanzamt>Finanzamt</finanzamt>"
            "<programm>Programm</programm><differenz>Differenz</differenz></line>"
            "<line style=\"title\" var=\"SummeDerEinkuenfte\"><text>Summe</text></line></maintitlegroup>"
            "<titlegroup var=\"EinkuenfteNichtselbstaendig_M\"><text>Arbeit</text><sumtext>Einkünfte</sumtext><lines>"
            "<line var=\"Bruttoarbeitslohn_M\"><text>Lohn</text></line><line var=\"Werbungskosten_M\"><text>WK</text></line>"
            "<line var=\"Kirchensteuer\"><text>KiSt</text></line></lines></titlegroup>"
            "<line var=\"SummeDerEinkuenfte\"><text>Summe der Einkünfte</text></line>"
            "<line var=\"Kirchensteuer\"><text>Kirchensteuer</text></line>"
            "<line var=\"Tarif_TXT\"><text>Tarif</text></line>");
        BescheidpruefungPruefwidget page(filter, &check.data, asLines);
        // isVisible() is true only if the parents are shown as well, so without this call the
        // count of visible accordions would be 0.
        page.show();
        int shown = 0;
        for (BescheidpruefungPruefAccordion* accordion : page.accordions())
            shown += accordion->isVisible() ? 1 : 0;
        QCOMPARE(page.accordions().size(), accordions);
        QCOMPARE(shown, visible);
        QCOMPARE(labelTexts(page).size(), labels);
        QStringList printedKinds;
        for (const BescheidpruefungPrintLine& line : page.printLines())
            printedKinds.append(QString::number(line.kind));
        QCOMPARE(printedKinds.join(' '), kinds);
    }

    // A page longer than the screen makes the rows below the first screen
    // after its first paint, a screenful a turn; the lists asked meanwhile
    // are whole. Once it settles, every row is there, in the definition's
    // order and where a page made whole at once has it.
    void rowsBelowTheFirstScreenAreMadeLater_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("relevant") << int(BescheidpruefungPruefwidget::Relevant);
        QTest::newRow("all") << int(BescheidpruefungPruefwidget::Alles);
    }
    // Builds the same definition twice, once in full and once in steps, and compares the two. Both
    // pages share one Check and have the same size, so a difference in the rows can only come from
    // the way they were made.
    void rowsBelowTheFirstScreenAreMadeLater()
    {
        QFETCH(int, filter);
        Check check;
        QByteArray body;
        // Each of the 60 lines deviates and becomes an accordion. The title group is added at i =
        // 10, 30 and 50 and brings one deviating row each, Lohn, which makes 60 + 3 = 63
        // accordions under both filters. KiSt does not deviate and is an extra label only under
        // "all".
        for (int i = 0; i < 60; ++i) {
            body += "<line var=\"Werbungskosten_M\"><text>WK " + QByteArray::number(i) + "</text></line>";
            if (i % 20 == 10)
                body += "<titlegroup var=\"EinkuenfteNichtselbstaendig_M\"><text>Arbeit</text><sumtext>Einkünfte</sumtext>"
                        "<lines><line var=\"Bruttoarbeitslohn_M\"><text>Lohn</text></line>"
                        "<line var=\"Kirchensteuer\"><text>KiSt</text></line></lines></titlegroup>";
        }
        DefinitionFolder folder(body);
        // Describes each row by its text, position and size, in the order of the widget tree.
        // Comparing the lists therefore finds missing rows, a wrong order and a shifted layout at
        // once. The y value is taken relative to the window, because y() alone refers to the
        // direct parent.
        const auto rows = [](const BescheidpruefungPruefwidget& page) {
            QStringList places;
            for (const QWidget* row : page.findChildren<QWidget*>()) {
                const auto* accordion = qobject_cast<const BescheidpruefungPruefAccordion*>(row);
                const auto* label = qobject_cast<const Label*>(row);
                if (accordion || (label && row->objectName().startsWith(QLatin1String("bescheidpruefwidget"))))
                    places.append(QStringLiteral("%1 %2,%3 %4x%5")
                                      .arg(accordion ? accordion->getText() : label->text())
                                      .arg(row->x())
                                      .arg(row->mapTo(row->window(), QPoint()).y())
                                      .arg(row->width())
                                      .arg(row->height()));
            }
            return places;
        };
        BescheidpruefungPruefwidget whole(filter, &check.data, false);
        whole.resize(900, 600);
        // Asking for the content widget makes the rows at once, without waiting for a paint. The
        // later page must not be asked for it, or it would be complete before the test begins.
        whole.contentWidget();
        whole.show();
        BescheidpruefungPruefwidget later(filter, &check.data, false);
        later.resize(900, 600);
        const int total = whole.findChildren<BescheidpruefungPruefAccordion*>().size();
        QCOMPARE(total, 63);
        QVERIFY(later.findChildren<BescheidpruefungPruefAccordion*>().size() < total);
        // Both lists have to be complete while rows are still missing. The count is checked again
        // afterwards, since the lists must not be obtained by making the remaining rows.
        QCOMPARE(later.getUngepruefteAbweichungen(), whole.getUngepruefteAbweichungen());
        QCOMPARE(later.printLines().size(), whole.printLines().size());
        QVERIFY(later.findChildren<BescheidpruefungPruefAccordion*>().size() < total);
        later.show();
        // The remaining rows are made in later turns of the event loop. This macro keeps the loop
        // running and calls rows() anew until both lists agree or its timeout ends the test.
        QTRY_COMPARE(rows(later), rows(whole));
    }

    // A notice that carries only its balance is compared as the settlement
    // (refunded 300,00: the office's settlement 300,00 against the
    // program's); a page without any value says why.
    void thinNotice_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("note"); // empty: the settlement is compared
        // The balance carries the sign of a payment due, so -300,00 is a refund and appears as
        // +300 in Erstattung.
        QTest::newRow("only the balance") << "0100000004|B|-300,00\n" << QString();
        QTest::newRow("nothing to compare")
            << QString() << "Der Bescheid enthält keinen Wert, den das Programm mit seiner Berechnung vergleichen kann.";
    }
    // A page with the note has no accordions, and a page with a row has no note. A missing label
    // is compared as an empty string, so the same line checks both cases.
    void thinNotice()
    {
        QFETCH(QString, records);
        QFETCH(QString, note);
        Check check(records);
        DefinitionFolder folder("<line var=\"Erstattung\"><text>Erstattung</text></line>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Relevant, &check.data, false);
        const auto* empty = page.contentWidget()->findChild<Label*>(QStringLiteral("bescheidpruefwidgetEmpty"));
        QCOMPARE(empty ? empty->text() : QString(), note);
        QCOMPARE(page.accordions().size(), note.isEmpty() ? 1 : 0);
        if (note.isEmpty())
            QCOMPARE(check.entry(QStringLiteral("Erstattung"))->getFinanzamtWert().toDouble(), 300.0);
    }

    // Follows one row through the states unread, read and unread again. Opening it marks the
    // variable as read, but the row stays in place until the filter is applied, so it does not
    // vanish while the user is reading it. Closing does not take the mark back; only toggling
    // does.
    void filterAfterReadingHidesTheGroupTitle()
    {
        Check check;
        DefinitionFolder folder("<titlegroup var=\"EinkuenfteNichtselbstaendig_M\"><text>Arbeit</text><lines>"
                                "<line var=\"Werbungskosten_M\"><text>WK</text></line></lines></titlegroup>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Ungeprueft, &check.data, false);
        page.show();
        auto* title = page.contentWidget()->findChild<BescheidpruefungPruefwidgetTitlegroupTitle*>();
        QVERIFY(title && title->isVisible());
        BescheidpruefungPruefAccordion* accordion = page.accordions().value(0);
        QVERIFY(accordion->header()->isColoredIndicatorHighlighted());
        QSignalSpy opened(accordion, &BescheidpruefungPruefAccordion::stateChanged);
        accordion->part()->setState(AccordionOpen);
        // takeFirst() also removes the signal from the spy, so the next call further down gets the
        // signal of the closing and not this one again.
        QCOMPARE(opened.takeFirst().at(0).toBool(), true);
        QVERIFY(check.entry(QStringLiteral("Werbungskosten_M"))->isGelesen());
        QVERIFY(!accordion->header()->isColoredIndicatorHighlighted());
        QVERIFY(accordion->isVisible());  // until the filter is applied again
        page.applyFilterModus();
        QVERIFY(!accordion->isVisible());
        // The title goes with the only row of its group; a title without visible rows would head
        // nothing.
        QVERIFY(!title->isVisible());
        accordion->part()->setState(AccordionClosed);
        QCOMPARE(opened.takeFirst().at(0).toBool(), false);
        QVERIFY(check.entry(QStringLiteral("Werbungskosten_M"))->isGelesen());
        accordion->toggleMarkAsRead();
        QVERIFY(!check.entry(QStringLiteral("Werbungskosten_M"))->isGelesen());
        QVERIFY(accordion->header()->isColoredIndicatorHighlighted());
    }

    // The lists are independent of each other. WK is read and marked for an objection, so it is
    // among the objection points and not among the unchecked deviations; for Lohn it is the other
    // way round. A point is a pair of variable name and row text. No program value changed, so the
    // last list is empty.
    void lists()
    {
        Check check;
        DefinitionFolder folder("<line var=\"Bruttoarbeitslohn_M\"><text>Lohn</text></line>"
                                "<line var=\"Werbungskosten_M\"><text>WK</text></line>");
        BescheidVariable* wk = check.entry(QStringLiteral("Werbungskosten_M"));
        wk->setGelesen(true);
        wk->setStatus(BescheidVariable::EinspruchVorgemerkt);
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Relevant, &check.data, false);
        const BescheidpruefungPunkte marked{{QStringLiteral("Werbungskosten_M"), QStringLiteral("WK")}};
        const BescheidpruefungPunkte unread{{QStringLiteral("Bruttoarbeitslohn_M"), QStringLiteral("Lohn")}};
        QCOMPARE(page.getEinspruchPunkte(), marked);
        QCOMPARE(page.getUngepruefteAbweichungen(), unread);
        QCOMPARE(page.getGeaenderteProgrammwerte(), BescheidpruefungPunkte());
    }

    // A deviation's header shows the office's value, the program's and the
    // difference in that order, as the printout has them.
    void deviationHeaderShowsTheValuesInColumnOrder()
    {
        Check check;
        DefinitionFolder folder("<line var=\"Werbungskosten_M\"><text>WK</text></line>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Relevant, &check.data, false);
        BescheidpruefungPruefAccordion* accordion = page.accordions().value(0);
        QVERIFY(accordion);
        QCOMPARE(page.printLines().size(), 1);
        const BescheidpruefungPrintLine& line = page.printLines().first();
        QCOMPARE(accordion->header()->values(), (QStringList{line.finanzamt, line.programm, line.differenz}));
        QVERIFY(!line.differenz.isEmpty());
    }

    // The text of a notice comes from outside and must be neither rendered nor evaluated. The
    // record holds a bold tag and an expression that would set the name in the case to X if it
    // were run. The label has to show both as characters, and the name in the case has to stay as
    // it was.
    void noticeTextIsShownAsWritten()
    {
        Check check(QStringLiteral("0802000002|T|<b>$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))</b>\n"));
        DefinitionFolder folder("<line var=\"Tarif_TXT\"><text>Tarif</text></line>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Alles, &check.data, false);
        const QStringList texts = labelTexts(page);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("&lt;b&gt;$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))&lt;/b&gt;")),
                 qPrintable(texts.first()));
        QCOMPARE(check.fixture.steuer()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString(),
                 QStringLiteral("Muster"));
    }

    // The reason of a deviation: the variable's own text, else the default
    // text of its evaluation; a keyword falls back to the model letters'.
    void reasonsByKind_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no deviation") << "0602000005|B|0,00\n" << "Kirchensteuer" << 0 << "";
        QTest::newRow("in favour") << "0400000002|B|430,00\n" << "Werbungskosten_M" << 1 << "gunst";
        QTest::newRow("disadvantage") << "0400000001|B|30000,00\n" << "Bruttoarbeitslohn_M" << 2 << "ungunst";
        QTest::newRow("small, in favour") << "0400000002|B|5,00\n" << "Werbungskosten_M" << 3 << "gering gunst";
        QTest::newRow("small, disadvantage") << "0400000001|B|5,00\n" << "Bruttoarbeitslohn_M" << 4 << "gering ungunst";
        QTest::newRow("own text") << "0602000004|B|500,00\n" << "Solidaritaetszuschlag" << 2 << "eigen";
    }
    void reasonsByKind()
    {
        QFETCH(QString, records);
        QFETCH(QString, variable);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        // Declared first so that it is destroyed last: the database in it is released before the
        // directory is removed.
        QTemporaryDir dir;
        Check check(records);
        // The columns are var, condition, text, schlagwort and mbid. Default_Musterbriefe has a
        // keyword but no text, and the other defaults have a text but no keyword, so the test can
        // tell the two fallbacks apart: "gunst" comes from its own row, its keyword from the model
        // letters' row.
        const QStringList rows{"'Default_ZuGunsten', '', 'gunst', '', ''", "'Default_ZuUnGunsten', '', 'ungunst', '', ''",
                               "'Default_ZuGunstenGering', '', 'gering gunst', '', ''",
                               "'Default_ZuUnGunstenGering', '', 'gering ungunst', '', ''",
                               "'Default_Musterbriefe', '', '', 'Musterbriefe', ''",
                               "'Solidaritaetszuschlag', '', 'eigen', 'Soli', ''"};
        QStringList statements{
            "CREATE TABLE Bescheidpruefungstexte(var TEXT, condition TEXT, text TEXT, schlagwort TEXT, mbid TEXT)",
            "CREATE TABLE DialogEinsprung_Steuerbescheid(steuervariable TEXT, pfad TEXT, titel TEXT, condition TEXT)"};
        for (const QString& row : rows)
            statements.append(QStringLiteral("INSERT INTO Bescheidpruefungstexte VALUES (%1)").arg(row));
        OwnProductDatabase own(dir.filePath(QStringLiteral("own.mdb")), statements);
        QCOMPARE(check.entry(variable)->getBewertung(), kind);
        // Created after the database, because the reason and the keyword come from the rows
        // inserted above.
        BescheidpruefungPruefAccordionContent content(variable, &check.data, QString());
        QCOMPARE(content.reasonText(), reason);
        QCOMPARE(content.keyword(), reason == QLatin1String("eigen") ? QStringLiteral("Soli") : QStringLiteral("Musterbriefe"));
    }

    // A section that holds only markup and blanks counts as empty and stores nothing. The index is
    // 1 with two stored paragraphs as well as with one, so it is not their number.
    void writeBack_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("index");
        QTest::newRow("markup only") << QStringList{"<p> </p>"} << QString() << 1 << -1;
        // Sections of the same variable are stored in one string, in their order, with the
        // separator between them and none at the ends.
        QTest::newRow("two sections joined") << QStringList{"<p>Eins</p>", "<p>Zwei</p>"}
                                             << "<p>Eins</p><EINSPRUCHSEPERATOR><p>Zwei</p>" << 3 << 1;
        QTest::newRow("blank one left out") << QStringList{"", "<p>Zwei</p>"} << "<p>Zwei</p>" << 3 << 1;
    }
    // Passes sections as the editor would return them and checks where each ends up: the one with
    // the key Begin in the data base's opening text, those of a variable in that variable. The
    // Sonderausgaben section has no text and must not disturb the others.
    void writeBack()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, stored);
        QFETCH(int, status);
        QFETCH(int, index);
        Check check;
        // An earlier point that the editor now leaves out is cleared.
        BescheidVariable* lohn = check.entry(QStringLiteral("Bruttoarbeitslohn_M"));
        lohn->setEinspruchText(QStringLiteral("<p>alt</p>"));
        lohn->setStatus(BescheidVariable::EinspruchVorgemerkt);
        // Lohn now has a text, a mark and a place among the points, but gets no section below. Its
        // absence from the sections is thus the only thing that can clear it.
        check.data.setEinspruchPunkte({{QStringLiteral("Bruttoarbeitslohn_M"), QStringLiteral("Lohn")}});
        QVector<BescheidpruefungEinspruchAbsatz> sections;
        BescheidpruefungEinspruchAbsatz begin;
        begin.key = QStringLiteral("Begin");
        begin.type = BescheidpruefungEinspruchAbsatz::Abschnitt;
        begin.text = QStringLiteral("<p>Hiermit</p>");
        sections.append(begin);
        BescheidpruefungEinspruchAbsatz other;
        other.key = QStringLiteral("Sonderausgaben");
        other.type = BescheidpruefungEinspruchAbsatz::Textbaustein;
        sections.append(other);
        for (const QString& text : texts) {
            BescheidpruefungEinspruchAbsatz section;
            section.key = QStringLiteral("Werbungskosten_M");
            section.type = BescheidpruefungEinspruchAbsatz::Textbaustein;
            section.text = text;
            sections.append(section);
        }
        writeEinspruchAbsaetze(check.data, sections);
        const BescheidVariable* wk = check.entry(QStringLiteral("Werbungskosten_M"));
        QCOMPARE(wk->getEinspruchText(), stored);
        QCOMPARE(wk->getStatus(), status);
        QCOMPARE(wk->getEinspruchTextIndex(), index);
        QCOMPARE(lohn->getStatus(), int(BescheidVariable::NichtVorgemerkt));
        QVERIFY(lohn->getEinspruchText().isEmpty());
        QCOMPARE(check.data.getBescheidDatenBase()->getBegin(), QStringLiteral("<p>Hiermit</p>"));
    }

    // "Abbrechen" in the editor leaves the point and the case as they were:
    // the letter's default paragraphs it showed are no change.
    void cancelledEditorChangesNothing()
    {
        Check check;
        // Resets the flag for unsaved changes after the set-up, so that the check at the end
        // measures the cancelled editor alone.
        check.fixture.steuer()->ClearSichernNoetig();
        DefinitionFolder folder("<line var=\"Werbungskosten_M\"><text>WK</text></line>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Relevant, &check.data, false);
        BescheidpruefungPruefAccordion* accordion = page.accordions().value(0);
        QVERIFY(accordion);
        QCOMPARE(accordion->content()->einspruchButton()->title(), QStringLiteral("Für Einspruch vormerken"));
        KvoServices::ScriptedUserInteraction script;
        QString title;
        // The answer has to be in place before doEinspruch() opens the dialog. Recording the
        // window title proves that the editor really appeared; without it the test would also pass
        // if nothing had opened.
        script.answerDialog([&title](QDialog& editor) {
            title = editor.windowTitle();
            return int(QDialog::Rejected);
        });
        QSignalSpy changed(&page, &BescheidpruefungPruefwidget::einspruchChanged);
        accordion->content()->doEinspruch();
        QCOMPARE(title, QStringLiteral("Einspruch"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(check.entry(QStringLiteral("Werbungskosten_M"))->getStatus(), int(BescheidVariable::NichtVorgemerkt));
        QCOMPARE(accordion->content()->einspruchButton()->title(), QStringLiteral("Für Einspruch vormerken"));
        QCOMPARE(check.fixture.steuer()->SichernNoetig(), 0);
    }

    // The call with false leaves the one open accordion open. Opening the second then closes the
    // first, which may take a few turns of the event loop, so that state is waited for.
    void closeOtherAccordions()
    {
        Check check;
        DefinitionFolder folder("<line var=\"Bruttoarbeitslohn_M\"><text>Lohn</text></line>"
                                "<line var=\"Werbungskosten_M\"><text>WK</text></line>");
        BescheidpruefungPruefwidget page(BescheidpruefungPruefwidget::Relevant, &check.data, false);
        const auto accordions = page.accordions();
        accordions.at(0)->part()->setState(AccordionOpen);
        page.closeOtherAccordions(false);
        QCOMPARE(accordions.at(0)->state(), AccordionOpen);
        accordions.at(1)->part()->setState(AccordionOpen);
        QTRY_COMPARE(accordions.at(0)->state(), AccordionClosed);
        QCOMPARE(accordions.at(1)->state(), AccordionOpen);
    }

    // The expected strings describe a table by its column widths and then its rows with widths,
    // shading, borders and cells. Rows in a group have their label in the first cell, others in
    // the second. The sign at the end is J for a deviation in favour and L for one to the
    // disadvantage; the row without a deviation and the sum have none.
    void printout_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("tables");
        // Werbungskosten_M (in the taxpayer's favour) is read, Bruttoarbeitslohn_M
        // (to the disadvantage) is not; the group holding only the read one
        // prints nothing in filter 1.
        QTest::newRow("unchecked") << 1
                                   << QStringList{"table L1,L81,R27,R27,R27,L8 [L1,L81,R27,R27,R27,L8|180,180,180,255|2|1|"
                                                  "|Bescheid|Finanzamt|Programm|Differenz|]",
                                                  "table L1,L81,R27,R27,R27,L8 [L1,L81,R27,R27,R27,L8|none|0|0||Lohn|"
                                                  "30.000,00 €|0,00 €|30.000,00 €|\\f4 L \\f0]"};
        QTest::newRow("all") << 3
                             << QStringList{"table L1,L81,R27,R27,R27,L8 [L1,L81,R27,R27,R27,L8|180,180,180,255|2|1|"
                                            "|Bescheid|Finanzamt|Programm|Differenz|]",
                                            "table L170 [L1,L169|230,230,230,255|2|1||Arbeit] "
                                            "[L1,L81,R27,R27,R27,L8|none|0|0|WK||430,00 €|0,00 €|430,00 €|\\f4 J \\f0] "
                                            "[L1,L81,R27,R27,R27,L8|none|0|0|KiSt||0,00 €|0,00 €|0,00 €|] "
                                            "[L1,L81,R27,R27,R27,L8|230,230,230,255|1|1|Einkünfte||29.570,00 €|0,00 €|"
                                            "29.570,00 €|]",
                                            "table L1,L81,R27,R27,R27,L8 [L1,L81,R27,R27,R27,L8|none|0|0||Lohn|"
                                            "30.000,00 €|0,00 €|30.000,00 €|\\f4 L \\f0]"};
    }
    // The page's print lines do not depend on the read state, so it is build() that applies the
    // filter and drops the group whose only deviation was read.
    void printout()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, tables);
        Check check;
        check.entry(QStringLiteral("Werbungskosten_M"))->setGelesen(true);
        DefinitionFolder folder(
            "<maintitlegroup><line style=\"maintitle\"><text>Bescheid</text><finanzamt>Finanzamt</finanzamt>"
            "<programm>Programm</programm><differenz>Differenz</differenz></line></maintitlegroup>"
            "<titlegroup var=\"EinkuenfteNichtselbstaendig_M\"><text>Arbeit</text><sumtext>Einkünfte</sumtext><lines>"
            "<line var=\"Werbungskosten_M\"><text>WK</text></line><line var=\"Kirchensteuer\"><text>KiSt</text></line>"
            "</lines></titlegroup>"
            "<line var=\"Bruttoarbeitslohn_M\"><text><b>Lohn</b></text></line>");
        BescheidpruefungPruefwidget page(filter, &check.data, false);
        const zPrintString text = BescheidpruefungVergleichDruck::build(page.printLines(), filter, &check.data);
        QStringList printedTables;
        // Only tables are compared; other print operations may change without affecting this test.
        for (const QString& operation : text.operations()) {
            if (operation.startsWith(QLatin1String("table ")))
                printedTables.append(operation);
        }
        QCOMPARE(printedTables, tables);
        QCOMPARE(text.title(), QStringLiteral("Bescheidprüfung"));
        QVERIFY2(text.headerLines().value(0).startsWith(QStringLiteral("Max Muster")), qPrintable(text.headerLines().join('|')));
        // The page number's placeholder must not be left in the header as text.
        QVERIFY(!text.headerLines().join(' ').contains(QStringLiteral("%pgn")));
        // U+2639 is the frowning face: in HTML the sign of the disadvantage has to be a real
        // character, since the font switch of the printout means nothing there. Both rows print
        // Lohn, so both have it.
        QVERIFY(text.toHtml().contains(QChar(0x2639)));
    }

    // The person's pages of the notice: the office's comments as written, the
    // compared values with their labels; a person without a notice has none.
    void noticePages()
    {
        const QString comment = QStringLiteral("<b>$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))</b>");
        // kRecords ends with a line break, so the comment record can simply be appended. The Check
        // comes before the form content, which is not given the case but finds it through the
        // default project index.
        Check check(kRecords + QStringLiteral("ES|") + comment + QStringLiteral("\n"));
        FormularType content(ProjektIndex::defaultIndex());
        const FormularSeite* comments = content.findPage(Identifikator(2567, 0, 1, 1, 0, 0));
        QVERIFY(comments);
        QCOMPARE(comments->title(), QStringLiteral("Kommentare des Finanzamtes"));
        QVERIFY2(comments->content().html.contains(comment.toHtmlEscaped()), qPrintable(comments->content().html));
        const FormularSeite* comparison = content.findPage(Identifikator(2566, 0, 1, 1, 0, 0));
        QVERIFY(comparison);
        QVERIFY(comparison->content().html.contains(QStringLiteral("<td>Werbungskosten</td><td align=\"right\">430,00 €</td>")));
        // The third number is the person. Only person 1 has a notice, so the same page must not
        // exist for person 2.
        QVERIFY(!content.findPage(Identifikator(2567, 0, 2, 1, 0, 0)));
        QCOMPARE(check.fixture.steuer()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString(),
                 QStringLiteral("Muster"));
    }

    // Puts no test definition in place and reads the program's own. The check runs both ways: a
    // misspelt name in the definition fails the first loop, and a variable added without a line in
    // the definition fails the second.
    void programDefinitionNamesKnownVariables()
    {
        QDomDocument document;
        const QDomElement root = BescheidpruefungDefinition::readRoot(document);
        QVERIFY(!root.isNull());
        const QHash<QString, QString> labels = BescheidpruefungDefinition::labels(root);
        for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
            QVERIFY2(BescheidVariablenDef::find(it.key()), qPrintable(it.key()));
        // Every notice variable has its line.
        for (const BescheidVariablenDef& variable : BescheidVariablenDef::all())
            QVERIFY2(labels.contains(variable.name), qPrintable(variable.name));
    }
};

// The moc file is included after this because the class with Q_OBJECT is declared in a source
// file; without it the class's meta-object code would be missing when linking.
FENU_TEST_MAIN(TestBescheidPruefung)
#include "tst_pruefung.moc"
