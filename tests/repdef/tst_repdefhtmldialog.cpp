/*
 * Checks the macros that build the HTML summary tables of the tax forms, and two macros that
 * shorten text. The tables are tested at three depths: run calls the callback alone and compares
 * the unexpanded macro text with golden strings, vn_replaceMacroText expands it against a case,
 * and FormEditor shows it inside a form, also with entries not stored yet. The golden childcare
 * table doubles as the frame from which the expected tables of the other child summaries are
 * assembled. Tests that read record values need a CaseFixture first, because the paths are
 * resolved in the active project.
 */
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/script/parsestruct.h"
#include "inc/repdef/repstrfuncs.h"
#include "interview/formcatalog.h"
#include "interview/formeditor.h"

namespace {

// The summaries of the form as its page shows them.
QString formSummaries(const QString& dlgPath)
{
    // The editor works on the active project, so a CaseFixture must exist before this is called.
    // The expanded summaries are joined without a separator, which lets callers count a phrase
    // over the whole form.
    const FormBinding binding = FormCatalog::instance().bind(dlgPath);
    FormEditor editor(binding, ProjektIndex::activeIndex());
    QString text;
    for (const FormItem& item : binding.form->items) {
        if (item.kind == FormItem::Summary)
            text += editor.expandSummary(item.text, nullptr);
    }
    return text;
}

// The callback alone, so that the table is seen before the engine expands
// the macros in its cells.
QString run(const char* macro, const QString& args)
{
    // The definition is dereferenced at once, so the name must be that of a registered macro,
    // dollar sign included.
    const ReplaceDef* definition = MacroRegistry::findMacro(QString::fromLatin1(macro));
    RepNode node(*definition, nullptr);
    // The callback gets no macro name but the node, whose definition tells it which of the
    // summaries to build.
    RepStrFuncHtmlDialog(&node, args);
    return node.getDest();
}

// Golden texts: every line as it stands, with its leading blanks.
const char* const kDisabilityTaxpayer = R"(<table width="100%">
   <tr>
      <td width="85%">
         <b>Angaben zur Behinderung für Max</b>
      </td>
      <td width="15%">
      </td>
   </tr>
   <tr>
      <td width="85%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPauschal[0])!=0;
            Der Behinderten-Pauschbetrag beträgt;
            Es wird kein Behinderten-Pauschbetrag gewährt.
         )
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPauschal[0])!=0;
            $GET(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPauschal[0]) $CUR
         )
      </td>
   </tr>
   <tr>
      <td width="85%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilTatsaechlich[0])!=0;
            Die tatsächlichen Kosten der Behinderung betragen;
            Es wurden keine tatsächlichen Kosten der Behinderung erfasst.
         )
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilTatsaechlich[0])!=0;
            $GET(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilTatsaechlich[0]) $CUR
         )
      </td>
   </tr>
   <tr>
      <td width="85%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPrivatfahrten[0])!=0;
            Die Aufwendungen für Privatfahrten bei Behinderung betragen;
            Es wurden keine Privatfahrten bei Behinderung erfasst.
         )
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPrivatfahrten[0])!=0;
            $GET(Aa_[M]\Aa0002_\aa2_AufteilungEhegattenAnteilPrivatfahrten[0]) $CUR
         )
      </td>
   </tr>
   <tr>
      <td width="85%">
         $IF(get(Aa_[M]\Aa0002_\aa2_HinterbliebendePauschale)!=0;
            Es wird eine Hinterbliebenenpauschale gewährt in Höhe von;
            Es wird keine Hinterbliebenenpauschale berücksichtigt.
         )
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Aa_[M]\Aa0002_\aa2_HinterbliebendePauschale)!=0;
            $GET(Aa_[M]\Aa0002_\aa2_HinterbliebendePauschale) $CUR
         )
      </td>
   </tr>
   <tr>
      <td colspan="2" align="right">
         $DLGSUB(AA[M]\AA0001,<span style="white-space:nowrap">         zu den persönlichen Daten $des_STEUERPFLICHTIGEN         </span>)
      </td>
   </tr>
</table>
)";

// The table for argument 3. The number appears in the record paths, in the words "das 3. Kind"
// shown when no first name is stored, and in the key of the link. childSummaries cuts this text
// open at its cells, so a change of its blanks or line ends affects the expected text of the other
// child summaries too.
const char* const kChildcareThree = R"(<table width="100%">
   <tr>
      <td width="85%">
         <b>Kinderbetreuungskosten für $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Vorname)!=;$GET(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Vorname);das 3. Kind)</b>
      </td>
      <td width="15%">
      </td>
   </tr>
   <tr>
      <td width="85%">
         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Kinderbetreuungskosten)!=0;
            Die zu berücksichtigenden Kinderbetreuungskosten betragen;
            Es wurden keine zu berücksichtigenden Kinderbetreuungskosten erfasst.
         )
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Kinderbetreuungskosten)!=0;
            $GET(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Kinderbetreuungskosten) $CUR
         )
      </td>
   </tr>
   <tr>
      <td colspan="2" align="right">
         $DLGSUB(AA[M]\KI0000\KI0001{3},<span style="white-space:nowrap">zum Kind</span>)
      </td>
   </tr>
</table>
)";

// The cell lines of the other child summaries (left cell, then right cell).
const char* const kTrainingCells = R"(         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_darfAusbildungsfreibetrag)==0;
            Die Voraussetzungen für die Gewährung eines Ausbildungsfreibetrags sind nicht erfüllt.;
            $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_SonderbedarfBerufsausbildung)==0;
               Es ist kein zu berücksichtigender Ausbildungsfreibetrag vorhanden.;
               Der abzugsfähige Ausbildungsfreibetrag beträgt
         ))
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_darfAusbildungsfreibetrag)!=0 && get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_SonderbedarfBerufsausbildung)!=0;
            $GET(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_SonderbedarfBerufsausbildung) $CUR
         )
)";

// The right cell repeats the left cell's two conditions turned round, so an amount stands there
// exactly when the left says "Die eingetragenen Aufwendungen betragen". With hatKinderfreibetrag
// 1, hatSchulgeld 1 and Schulgeld 0, the left reports that no school fees were paid and the right
// stays empty.
const char* const kSchoolCells = R"(         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_hatKinderfreibetrag)==0;
            Die Voraussetzungen für einen Ansatz von Schulgeld sind nicht erfüllt.;
            $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_hatSchulgeld)==0 || get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Schulgeld)==0;
               Es wurde kein Schulgeld gezahlt, das steuerlich anerkannt wird.;
               Die eingetragenen Aufwendungen betragen
         ))
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_hatKinderfreibetrag)!=0 && get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_hatSchulgeld)!=0 && get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Schulgeld)!=0;
            <nobr>$GET(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_Schulgeld) $CUR</nobr>
         )
)";

// The refusal needs two things: the flag darfEntlastungsbetragAlleinerziehende is 0, and at least
// one of the three facts after it is 0. With the flag at 0 and the three facts at 1 the period is
// still shown, if there is one. The period is compared with the empty text and not with 0, and it
// goes without $CUR because it is no amount. The right cell negates both tests as a whole, so the
// two cells cannot contradict each other.
const char* const kReliefCells = R"(         $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_darfEntlastungsbetragAlleinerziehende)==0 && (get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_istAlleinerziehender)==0 || get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_KindHaushaltzuhoerig)==0 || get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_WohnungGemeldet)==0);
            Die Voraussetzungen für einen Ansatz des Entlastungsbetrags sind nicht erfüllt.;
            $IF(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_EntlastungsbetragBeruecksichtigungsmonate)==;
               Es ist kein Berücksichtigungszeitraum für den Ansatz des Entlastungsbetrags vorhanden.;
               Der Zeitraum für die Gewährung des Entlastungsbetrags umfasst
         ))
      </td>
      <td align="right" valign="bottom" width="15%">
         $IF(!(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_darfEntlastungsbetragAlleinerziehende)==0 && (get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_istAlleinerziehender)==0 || get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_KindHaushaltzuhoerig)==0 || get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_WohnungGemeldet)==0)) && !(get(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_EntlastungsbetragBeruecksichtigungsmonate)==);
            <span style="white-space:nowrap">$GET(Ki_[M]\Ki0000_\Ki0001_{3}\ki1_EntlastungsbetragBeruecksichtigungsmonate)</span>
         )
)";

} // namespace

class HtmlDialogMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FenuTest::resetGlobalState(); }

    void disabilityGolden()
    {
        // The arguments are the name shown, the record path read and the dialog path linked to.
        // The engine is left out, so $IF, $GET and $DLGSUB must still stand unexpanded in the
        // result.
        QCOMPARE(run("$HTMLAGBDIALOG", QStringLiteral("Max,Aa_[M]\\Aa0002_,AA[M]\\AA0001")),
                 QString::fromUtf8(kDisabilityTaxpayer));
    }

    // The survivors' row by the record path (letter case counts), the link
    // by the dialog path (compared exactly).
    void disabilityVariants_data()
    {
        // The record path and the dialog path are judged apart from each other. The child's record
        // path written with Ki_ reads aa2_KindHinterbliebenenPauschbetrag[0]; written with ki_ it
        // falls back to aa2_HinterbliebendePauschale. A dialog path spelled aa[m]\aa0006 is not
        // taken for AA[M]\AA0006 and gets the child's link.
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("survivors");
        QTest::addColumn<QString>("link");
        QTest::newRow("child") << "Paul,Ki_[M]\\Ki0000_\\Ki0001_{1}\\Ki0002_,AA[M]\\KI0000\\KI0001{1}"
                               << "Ki_[M]\\Ki0000_\\Ki0001_{1}\\Ki0002_\\aa2_KindHinterbliebenenPauschbetrag[0]"
                               << "         zum Kind";
        QTest::newRow("child path in lower case") << "x,ki_[M]\\ki0000_\\ki0001_{1}\\ki0002_,AA[M]\\AA0006"
                                                  << "ki_[M]\\ki0000_\\ki0001_{1}\\ki0002_\\aa2_HinterbliebendePauschale"
                                                  << "         zu den persönlichen Daten $des_EHEPARTNERS";
        QTest::newRow("spouse path in lower case") << "x,Aa_[F]\\Aa0002_,aa[m]\\aa0006"
                                                   << "Aa_[F]\\Aa0002_\\aa2_HinterbliebendePauschale"
                                                   << "         zum Kind";
        // With nothing given, the field name still follows a separator, and the link falls back to
        // the child's.
        QTest::newRow("no arguments") << "" << "\\aa2_HinterbliebendePauschale" << "         zum Kind";
    }
    void disabilityVariants()
    {
        QFETCH(QString, args);
        QFETCH(QString, survivors);
        QFETCH(QString, link);
        const QString html = run("$HTMLAGBDIALOG", args);
        QVERIFY2(html.contains(QStringLiteral("         $IF(get(") + survivors + QStringLiteral(")!=0;\n")), qPrintable(html));
        QCOMPARE(html.count(QStringLiteral("Hinterbliebenenpauschale gewährt")), 1);
        QVERIFY(html.contains(QStringLiteral(",<span style=\"white-space:nowrap\">") + link
                              + QStringLiteral("         </span>)\n")));
        if (args.isEmpty())
            QVERIFY(html.contains(QStringLiteral("<b>Angaben zur Behinderung für </b>")));
    }

    void childcareGolden()
    {
        QCOMPARE(run("$HTMLKBKDIALOG", QStringLiteral("3")), QString::fromUtf8(kChildcareThree));
        // The number goes in untrimmed, wherever it stands.
        const QString blank = run("$HTMLKBKDIALOG", QStringLiteral(" 3"));
        // replace reaches every {3}, in the conditions, the amount and the link key alike; the
        // rest of the table has to stay as it was.
        QCOMPARE(blank, QString::fromUtf8(kChildcareThree).replace(QStringLiteral("{3}"), QStringLiteral("{ 3}"))
                            .replace(QStringLiteral("das 3. Kind"), QStringLiteral("das  3. Kind")));
    }

    void childSummaries_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cells");
        QTest::newRow("training") << "$HTMLAUSBILDUNGSFREIBETRAGDIALOG" << "Ausbildungsfreibetrag"
                                  << QString::fromUtf8(kTrainingCells);
        QTest::newRow("school") << "$HTMLSCHULGELDDIALOG" << "Schulgeld" << QString::fromUtf8(kSchoolCells);
        QTest::newRow("relief") << "$HTMLENTLASTUNGSBETRAGDIALOG" << "Entlastungsbetrag" << QString::fromUtf8(kReliefCells);
    }
    // The heading row and the link row must be the same for the child summaries. The expected
    // table is therefore the childcare one with its cell contents and its title exchanged.
    void childSummaries()
    {
        QFETCH(QString, macro);
        QFETCH(QString, title);
        QFETCH(QString, cells);
        const QString html = run(macro.toLatin1().constData(), QStringLiteral("3"));
        QString expected = QString::fromUtf8(kChildcareThree);
        const int from = expected.indexOf(QStringLiteral("         $IF(get(Ki_[M]\\Ki0000_\\Ki0001_{3}\\ki1_Kinderbetreuungskosten)!=0;"));
        // The end lies behind the right cell's content, just before the row with the link, so the
        // range includes the tags between the two cells. The cell constants carry those tags for
        // that reason.
        const int to = expected.indexOf(QStringLiteral("      </td>\n   </tr>\n   <tr>\n      <td colspan"));
        expected.replace(from, to - from, cells);
        // The title changes last. It lies before the cells, and a shorter one would shift the
        // positions found above: from Kinderbetreuungskosten to Schulgeld by 13 characters.
        expected.replace(QStringLiteral("<b>Kinderbetreuungskosten für"), QStringLiteral("<b>") + title + QStringLiteral(" für"));
        QCOMPARE(html, expected);
    }

    // The summaries expand against the case: the child's name, its amount.
    void expandsAgainstTheCase()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname"), DatenTyp(QStringLiteral("Paul")));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Kinderbetreuungskosten"), DatenTyp(1200.0));
        // Here the engine expands the macros nested in the table as well: $CUR becomes the euro
        // entity and $DLGSUB a vndlg link. The costs of 1200 are not 0, so the condition takes its
        // first branch.
        const QString html = vn_replaceMacroText(QStringLiteral("$HTMLKBKDIALOG(1)"));
        QVERIFY2(html.contains(QStringLiteral("Kinderbetreuungskosten für Paul")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("Die zu berücksichtigenden Kinderbetreuungskosten betragen")));
        QVERIFY(html.contains(QStringLiteral("&euro;")));
        QVERIFY(html.contains(QStringLiteral("vndlg://")));
    }

    // The forms show the summaries: each person's own disability with the
    // link to her personal data, the child's four allowances and its
    // disability with the link to the child.
    void formsShowTheSummaries()
    {
        CaseFixture fixture;
        // The degree is stored for the spouse and not for the taxpayer, whose form must therefore
        // say that there is no allowance.
        fixture.set(QStringLiteral("Aa_[F]\\Aa0002_\\aa2_GradBehinderung"), DatenTyp(50));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname"), DatenTyp(QStringLiteral("Paul")));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\Ki0002_\\aa2_GradBehinderung"), DatenTyp(30));
        const QString taxpayer = formSummaries(QStringLiteral("AA[M]\\AA0002"));
        QVERIFY2(taxpayer.contains(QStringLiteral("href=\"vndlg://AA[M]\\AA0001\"")), qPrintable(taxpayer));
        QVERIFY(taxpayer.contains(QStringLiteral("Es wird kein Behinderten-Pauschbetrag gewährt.")));
        const QString spouse = formSummaries(QStringLiteral("AA[F]\\AA0002"));
        QVERIFY2(spouse.contains(QStringLiteral("href=\"vndlg://AA[M]\\AA0006\"")), qPrintable(spouse));
        const QString child = formSummaries(QStringLiteral("AA[M]\\KI0000\\KI0001{1}"));
        for (const char* title : {"Ausbildungsfreibetrag", "Schulgeld", "Kinderbetreuungskosten", "Entlastungsbetrag"})
            QVERIFY2(child.contains(QString::fromUtf8(title) + QStringLiteral(" für Paul")), title);
        // One link per summary, four in all; a lost or doubled table changes the count.
        QCOMPARE(child.count(QStringLiteral("zum Kind")), 4);
        // The child's number stands at the end of this dialog key, while the record path has it at
        // Ki0001_{1}, one level higher.
        const QString childDisability = formSummaries(QStringLiteral("AA[M]\\KI0000\\KI0002{1}"));
        QVERIFY2(childDisability.contains(QStringLiteral("Angaben zur Behinderung für Paul")), qPrintable(childDisability));
        // Filled by nothing yet: the survivors' lump sum of a child.
        QVERIFY(childDisability.contains(QStringLiteral("Es wird keine Hinterbliebenenpauschale berücksichtigt.")));
        QVERIFY(childDisability.contains(QStringLiteral("href=\"vndlg://AA[M]\\KI0000\\KI0001{1}\">")));
    }

    // While the form has entries not stored yet, its summary's condition and
    // the amount it shows read the same value: an entry the field accepted,
    // else the stored one; never a line with an empty amount.
    void childSummaryFollowsAcceptedEntries_data()
    {
        QTest::addColumn<QString>("born");    // stored birth date
        QTest::addColumn<QString>("stored");  // stored childcare costs; empty: none
        QTest::addColumn<QString>("entry");   // typed, not stored
        QTest::addColumn<QString>("shown");   // the amount shown; empty: the line without costs
        QTest::newRow("accepted entry, nothing stored") << "1.7.2010" << "" << "1200" << "1200,00";
        QTest::newRow("accepted entry over a stored value") << "1.7.2010" << "500" << "800" << "800,00";
        // The birth date makes the difference to the first row: the same 1200 is refused, no
        // stored value can step in, and the line without costs appears.
        QTest::newRow("refused by the age rule, nothing stored") << "1.7.2000" << "" << "1200" << "";
        // The text is refused as an amount, so condition and cell both go back to the stored 500.
        QTest::newRow("not an amount, value stored") << "1.7.2010" << "500" << "zwölf" << "500,00";
    }
    void childSummaryFollowsAcceptedEntries()
    {
        QFETCH(QString, born);
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        CaseFixture fixture;
        const QString costs = QStringLiteral("ki1_Kinderbetreuungskosten");
        FormEditor editor(FormCatalog::instance().bind(QStringLiteral("AA[M]\\KI0000\\KI0001{1}")), ProjektIndex::activeIndex());
        // Name, birth date and any stored costs go in first, and store makes them the saved state.
        // The entry typed later is then the one thing pending, and the age rule already finds the
        // birth date.
        editor.setText(QStringLiteral("ki1_Vorname"), QStringLiteral("Paul"));
        editor.setText(QStringLiteral("ki1_Geburtsdatum"), born);
        if (!stored.isEmpty())
            editor.setText(costs, stored);
        QVERIFY(editor.store());
        editor.setText(costs, entry);
        // The field's rules judge the entry here, before the summary is expanded, so that an
        // accepted and a refused one can be told apart.
        editor.checkEntry(costs);
        // The editor puts the child's number in place of {n}, here 1 from the dialog key it is
        // bound to.
        const QString html = editor.expandSummary(QStringLiteral("$HTMLKBKDIALOG({n})"), nullptr);
        // The text is split behind the opening tag of each 15% cell. Part 0 lies before the first
        // such cell, part 1 begins with the empty cell of the heading, part 2 with the amount.
        // Cutting at the next cell end and collapsing the blanks leaves the bare amount and
        // currency, or nothing.
        QString amountCell = html.section(QStringLiteral("width=\"15%\">"), 2, 2).section(QStringLiteral("</td>"), 0, 0).simplified();
        if (shown.isEmpty()) {
            QVERIFY2(html.contains(QStringLiteral("Es wurden keine zu berücksichtigenden Kinderbetreuungskosten erfasst.")), qPrintable(html));
            QVERIFY2(amountCell.isEmpty(), qPrintable(html));
        } else {
            QVERIFY2(html.contains(QStringLiteral("Kinderbetreuungskosten betragen")), qPrintable(html));
            QCOMPARE(amountCell, shown + QStringLiteral(" &euro;"));
        }
    }

    void truncateText_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logged");
        QTest::newRow("cut") << "abcdef,3" << "abc" << "";
        QTest::newRow("shorter") << "abc,10" << "abc" << "";
        // A length of 0, or one that is no number, leaves the text whole and logs the reason.
        // $TRUNCATEVAR differs: it answers an unusable length with the empty text.
        QTest::newRow("zero") << "abcdef,0" << "abcdef" << "TRUNCATETEXT: Länge sollte > 0 sein.";
        QTest::newRow("no number") << "abcdef,x" << "abcdef"
                                   << "TRUNCATETEXT: Längen-String x konnte nicht in Zahl umgewandelt werden.";
        QTest::newRow("empty") << "" << "" << "";
    }
    void truncateText()
    {
        QFETCH(QString, args);
        QFETCH(QString, logged);
        KvoPlatformApi::LogCapture log;
        QTEST(vn_replaceMacroText(QStringLiteral("$TRUNCATETEXT(") + args + QLatin1Char(')')), "expected");
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
        // Even a call with an unusable length counts as handled: the macro logs its own message,
        // and the one about an unhandled macro must not appear.
        QVERIFY(!log.contains(QStringLiteral("nicht behandelt")));
    }

    void truncateVar_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logged");
        QTest::newRow("cut") << "Mustermann" << "aa1_Name,4" << int(parseStruct::DecoPlain) << "Must" << "";
        // The cut comes first: 2 characters of the value are the a and the ampersand, which is
        // then encoded. Encoding first would make the cut fall inside the entity.
        QTest::newRow("encoded after the cut") << "a&b" << "aa1_Name,2,1" << int(parseStruct::DecoHtml) << "a&amp;" << "";
        QTest::newRow("no encoding flag, still escaped once") << "<b>" << "aa1_Name,3" << int(parseStruct::DecoHtml)
                                                              << "&lt;b&gt;" << "";
        // The value is shorter than 40, so it passes uncut, and macro text coming from data must
        // not be run.
        QTest::newRow("macro text stays text") << "$VAL(set(x,1))" << "aa1_Name,40" << int(parseStruct::DecoPlain)
                                               << "$VAL(set(x,1))" << "";
        QTest::newRow("negative") << "abc" << "aa1_Name,-1" << int(parseStruct::DecoPlain) << ""
                                  << "$TRUNCATEVAR: Länge sollte > 0 sein.";
        QTest::newRow("no number") << "abc" << "aa1_Name,y" << int(parseStruct::DecoPlain) << ""
                                   << "$TRUNCATEVAR: Längen-String y konnte nicht in Zahl umgewandelt werden.";
        QTest::newRow("unknown variable") << "abc" << "aa1_Unbekannt,2" << int(parseStruct::DecoPlain) << ""
                                          << "$TRUNCATEVAR: Variable nicht gefunden.";
    }
    void truncateVar()
    {
        QFETCH(QString, value);
        QFETCH(QString, args);
        QFETCH(int, deco);
        QFETCH(QString, logged);
        CaseFixture fixture;
        const QString record = QStringLiteral("Aa_[M]\\Aa0001_");
        fixture.set(record + QStringLiteral("\\aa1_Name"), DatenTyp(value));
        // Path and data object both go into the context; without the object the macro cannot look
        // up the variable.
        parseStruct ps(record, fixture.steuer()->GetDB(record), nullptr, parseStruct::Deco(deco));
        KvoPlatformApi::LogCapture log;
        QTEST(vn_replaceMacroText(QStringLiteral("$TRUNCATEVAR(") + args + QLatin1Char(')'), &ps), "expected");
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
    }

    // Without data object or context there is no record to look in.
    void truncateVarWithoutContext()
    {
        // The capture has to exist before the call, since the message is written during the
        // expansion.
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$TRUNCATEVAR(aa1_Name,3)")), QString());
        QVERIFY(log.contains(QStringLiteral("$TRUNCATEVAR: Kein Datenbase-Pointer.")));
    }
};

FENU_TEST_MAIN(HtmlDialogMacrosTest)
#include "tst_repdefhtmldialog.moc"
