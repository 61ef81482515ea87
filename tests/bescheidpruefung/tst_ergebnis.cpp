/*
 * Checks the result step of the notice-checking wizard: what the page shows, which choices reach
 * the data, and when the user may go on to an objection. Every test stores a notice through the
 * fixture first and then builds its wizard or data object, from which static helpers fetch the
 * parts under test. Page tests prepare the data object, call activateStep so the widgets follow
 * it, and then read the widgets or call checkInput. Message boxes and the editor dialog are
 * answered by a ScriptedUserInteraction, which has to exist before the action that opens them.
 */
#include "bescheidfixture.h"

#include "core/data/datentyp.h"
#include "elster/notices/bds003.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepergebnispruefung.h"
#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "widgets/buttons/toggleswitch.h"
#include "widgets/containers/groupbox.h"
#include "widgets/containers/infobox.h"
#include "widgets/label/kvolabel.h"

#include <QFile>
#include <QRadioButton>

using KVO::BescheidpruefungEinspruchAbsatz;
using KVO::BescheidpruefungStepErgebnispruefung;
using KVO::BescheidpruefungWizard;
using KVO::BescheidpruefungWizardData;
using KvoServices::ScriptedUserInteraction;

namespace {

// Key of the single deviation used throughout. The same string has to serve for corrections,
// objection points and the entry lookup in the notice record.
const QString kPunkt = QStringLiteral("Werbungskosten_M");
const QString kWurzel = QStringLiteral("NB[M]\\STLBDIALOG[0](1)");

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init and cleanup run around each row, not just once per function.
class TestErgebnis : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BescheidFixture> m_fixture;

    // A notice whose office computed a back payment where the program finds
    // none (deviating), or the program's own result (agreeing).
    void addNotice(bool agreeing)
    {
        // Wage and tax must be stored before the probe computes, because its result is then
        // written into the notice as the office's figure.
        if (agreeing) {
            m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000));
            m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
            // A throwaway data object, needed only to learn the program's amount. The wizard built
            // later has its own.
            BescheidpruefungWizardData probe(QStringLiteral("probe"));
            probe.updateProgrammwerte();
            m_fixture->addNotice(BescheidFixture::notice(
                QStringLiteral("0100000004|B|-%1\n").arg(probe.getProgrammBetrag().getText(2, EuroType::Plain))));
            return;
        }
        // The three later amounts agree with each other: 30000,00 less 430,00 is 29570,00. Change
        // them together.
        m_fixture->addNotice(BescheidFixture::notice(QStringLiteral(
            "0100000004|B|-100,00\n0400000001|B|30000,00\n0400000002|B|430,00\n0400000003|B|29570,00\n")));
    }

    static BescheidpruefungWizardData* dataOf(BescheidpruefungWizard& wizard)
    {
        return qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
    }

    // Fetches the page by its id instead of paging through the wizard, which is why the tests call
    // activateStep themselves.
    static BescheidpruefungStepErgebnispruefung* stepOf(BescheidpruefungWizard& wizard)
    {
        return qobject_cast<BescheidpruefungStepErgebnispruefung*>(
            wizard.stepById(BescheidpruefungWizard::kStepErgebnisPruefung)->stepWidget());
    }

    // The deviation marked for objection with these reason parts.
    static void markPoint(BescheidpruefungWizardData& data, const QStringList& parts)
    {
        // The notice is processed first, since the entry looked up below has to be present in the
        // record by then.
        data.processBescheidDaten();
        data.setEinspruchPunkte({{kPunkt, QStringLiteral("Arbeitsmittel")}});
        BescheidVariable* entry = data.getBescheidDatenBase()->entry(kPunkt);
        // On failure QVERIFY returns from this helper only. The test is recorded as failed, but
        // the calling function still carries on.
        QVERIFY(entry);
        // All parts end up in one string, divided by the separator. A list with one empty part
        // gives an empty text, that is, a marked point without a reason.
        entry->setEinspruchText(parts.join(BescheidpruefungWizardData::kEinspruchSeparator));
        entry->setEinspruchTextIndex(0);
        entry->setStatus(BescheidVariable::EinspruchVorgemerkt);
    }

    // The search is recursive, so nested labels count too. The expected counts hold as long as one
    // row contains exactly one KVO::Label.
    static int labelCount(QWidget* widget)
    {
        return widget->findChildren<KVO::Label*>().size();
    }

private slots:
    void init() { m_fixture = std::make_unique<BescheidFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // What the page shows follows the check: the result, the corrections
    // made since filing and the points marked for objection.
    void visibility_data()
    {
        QTest::addColumn<bool>("agreeing");
        QTest::addColumn<bool>("corrections");
        QTest::addColumn<bool>("points");
        QTest::addColumn<int>("infoStyle");
        QTest::addColumn<QString>("forward");
        QTest::addColumn<QString>("infoTitle");
        // One column carries both visibility and style: a negative value means the box is hidden,
        // and any value from 0 up is the style it must have.
        const int hidden = -1;
        QTest::newRow("deviating, nothing changed") << false << false << false << int(KVO::InfoBox::Plain) << "Fertig"
                                                    << "Ergebnis der Prüfung";
        QTest::newRow("deviating, a correction") << false << true << false << hidden << "Fertig" << "Ergebnis der Prüfung";
        // Corrections and points both hide the info box, but only a point changes the forward
        // button.
        QTest::newRow("deviating, a point") << false << false << true << hidden << "Weiter zu Einspruch einlegen"
                                            << "Ergebnis der Prüfung";
        QTest::newRow("agreeing") << true << false << false << int(KVO::InfoBox::Success) << "Fertig"
                                  << "Steuerbescheid prüfen";
    }
    void visibility()
    {
        QFETCH(bool, agreeing);
        QFETCH(bool, corrections);
        QFETCH(bool, points);
        QFETCH(int, infoStyle);
        addNotice(agreeing);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        data->processBescheidDaten();
        if (corrections) {
            // A correction whose variable the notice record lacks gives no row.
            data->setGeaenderteProgrammwerte(
                {{kPunkt, QStringLiteral("Arbeitsmittel")}, {QStringLiteral("Gibtsnicht"), QStringLiteral("Fehlt")}});
        }
        if (points)
            data->setEinspruchPunkte({{kPunkt, QStringLiteral("Arbeitsmittel")}});
        BescheidpruefungStepErgebnispruefung* step = stepOf(wizard);
        step->activateStep();
        // The wizard is never shown here, so isVisible would be false for every child. isHidden
        // tells whether the widget itself was hidden.
        QCOMPARE(!step->infoBox()->isHidden(), infoStyle >= 0);
        if (infoStyle >= 0)
            QCOMPARE(step->infoBox()->infoBoxStyle(), infoStyle);
        if (agreeing)
            QVERIFY(step->infoBox()->text().contains(QStringLiteral("Alles anerkannt!")));
        QCOMPARE(!step->korrekturen()->isHidden(), corrections);
        // Two corrections were set, yet one label is expected: the known key gives a row and
        // Gibtsnicht gives none.
        QCOMPARE(labelCount(step->korrekturZeilen()), corrections ? 1 : 0);
        QCOMPARE(!step->punkteBox()->isHidden(), points);
        QCOMPARE(!step->versandBox()->isHidden(), points);
        QCOMPARE(labelCount(step->punkteListe()), points ? 1 : 0);
        QTEST(step->navigationButtonTexts().forward, "forward");
        QTEST(step->infocenter()->infoWidget()->titleLabel()->text(), "infoTitle");
    }

    // An unknown dispatch type becomes ELSTER; the radio buttons go back to
    // the data when the step is left either way, the toggle at once.
    void choicesGoToTheData()
    {
        addNotice(false);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        data->setVersandart(int(KVO::EinspruchVersandart::UNKNOWN));
        BescheidpruefungStepErgebnispruefung* step = stepOf(wizard);
        step->activateStep();
        // Checked straight after activation and before any checkInput, so it is activateStep that
        // replaces the unknown type.
        QCOMPARE(data->getVersandart(), int(KVO::EinspruchVersandart::ELSTER));
        // The button is picked by its position among the children. The text check that follows
        // catches a changed order.
        auto* letter = step->versandBox()->findChildren<QRadioButton*>().at(1);
        QCOMPARE(letter->text(), QStringLiteral("Ausdrucken und als Brief versenden"));
        letter->setChecked(true);
        QVERIFY(step->checkInput(KVO::WizardBackward));
        step->deactivateStep();
        QCOMPARE(data->getVersandart(), int(KVO::EinspruchVersandart::BRIEF));

        ScriptedUserInteraction script;
        step->aussetzungToggle()->click();
        QVERIFY(data->isAussetzungDerVollziehung());
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Antrag auf Aussetzung der Vollziehung"));
        QVERIFY(script.last().text.contains(QStringLiteral("0,5 % für jeden vollen Monat")));
        // Switching on raised one box. Switching off must raise none, so the transcript stays at
        // 1.
        step->aussetzungToggle()->click();
        QVERIFY(!data->isAussetzungDerVollziehung());
        QCOMPARE(script.transcript().size(), 1);
    }

    // Placeholders left in the reasons: the box lists the first three;
    // closed without a choice the step stays and the editor does not open.
    void placeholders()
    {
        addNotice(false);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        // Far apart: each snippet shows one placeholder.
        const QString gap = QStringLiteral(" Text").repeated(30);
        // All five placeholders belong to one reason text. The gap is 30 times the five characters
        // of " Text", so 150 characters separate neighbours.
        markPoint(*data, {QStringList{QStringLiteral("[$Y()]"), QStringLiteral("[ZWEI]"), QStringLiteral("[DREI]"),
                                      QStringLiteral("[VIER]"), QStringLiteral("[FUENF]")}
                              .join(gap)});
        data->setVersandart(int(KVO::EinspruchVersandart::BRIEF));
        BescheidpruefungStepErgebnispruefung* step = stepOf(wizard);
        step->activateStep();
        ScriptedUserInteraction script;
        // No answer is queued yet, so the box counts as closed without a choice. It is still
        // recorded in the transcript, which the next checks read.
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCOMPARE(script.transcript().size(), 1);
        const QString text = script.last().text;
        QCOMPARE(script.last().title, QStringLiteral("Platzhalter gefunden"));
        for (const char* shown : {"Y()]", "[ZWEI]", "[DREI]"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);
        // The user's text names no macro.
        QVERIFY(!text.contains(QStringLiteral("[2017]")));
        // With a limit of three, the fourth placeholder is the first that must be missing.
        QVERIFY(!text.contains(QStringLiteral("[VIER]")));

        // "Einspruch dennoch erzeugen" lets a letter go on.
        script.answerChoice(1);
        // The second call raises the question again and uses up the queued choice.
        QVERIFY(step->checkInput(KVO::WizardForward));
    }

    // An ELSTER objection needs a reason; a letter with the same data goes.
    void elsterNeedsReasons()
    {
        addNotice(false);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        markPoint(*data, {QString()});
        BescheidpruefungStepErgebnispruefung* step = stepOf(wizard);
        step->activateStep();
        ScriptedUserInteraction script;
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCOMPARE(script.last().text,
                 QStringLiteral("Sie haben Ihren Einspruch bislang nicht begründet. Bitte ergänzen Sie die Begründung."));
        // Only the widget is changed here. checkInput has to carry the choice into the data
        // itself, as the EMAIL check afterwards shows.
        step->versandBox()->findChildren<QRadioButton*>().at(2)->setChecked(true);
        QVERIFY(step->checkInput(KVO::WizardForward));
        QCOMPARE(data->getVersandart(), int(KVO::EinspruchVersandart::EMAIL));
    }

    // With a reason the ELSTER preview renders one PDF in a private folder.
    void elsterPreview()
    {
        addNotice(false);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        markPoint(*data, {QStringLiteral("Die Arbeitsmittel sind beruflich veranlasst.")});
        int reasons = 0;
        // The count comes back through the pointer and is 1 here, for the one point with a text.
        kvoElsterEinspruchData einspruch = data->buildElsterEinspruchData(&reasons);
        QCOMPARE(reasons, 1);
        // The object is also the output: preview puts the list of PDF files into it, or the error
        // lines on failure.
        QVERIFY(kvoElsterTaxCore().preview(einspruch));
        QCOMPARE(einspruch.getPreviewPDFItemList().size(), 1);
        QFile pdf(einspruch.getPreviewPDFItemList().at(0).pdfDateiname);
        QVERIFY(pdf.exists());
        // Remembered before the removal, because the last check is that the whole folder is gone
        // and not just the PDF.
        const QString folder = QFileInfo(pdf).absolutePath();
        // Only the read bits for group and others are masked. Mode 0700 leaves nothing and passes,
        // while 0750 would leave ReadGroup and fail.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        kvoElsterTaxCore::removePreview(einspruch.getPreviewPDFItemList());
        QVERIFY(!QFileInfo::exists(folder));

        // Takes over the reasons that just passed, but without a tax number. The preview must then
        // return false, list no PDF and report exactly one error line.
        kvoElsterEinspruchData ohneSteuernummer(1, QString(), QDate(2018, 5, 17), einspruch.getBegruendungen(), false);
        QVERIFY(!kvoElsterTaxCore().preview(ohneSteuernummer));
        QVERIFY(ohneSteuernummer.getPreviewPDFItemList().isEmpty());
        QCOMPARE(ohneSteuernummer.getErrorLines(), QStringList{QStringLiteral("Die Steuernummer des Bescheids fehlt.")});
    }

    // The editor's write-back: a paragraph the user deleted is no longer
    // sent, and two paragraphs of one point keep both texts.
    void editorWriteBack_data()
    {
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("parts");
        // Splitting an empty text yields a list with one empty string, not an empty list, hence
        // the single empty part.
        QTest::newRow("paragraph deleted") << QStringList() << int(BescheidVariable::NichtVorgemerkt) << QStringList{QString()};
        QTest::newRow("two paragraphs") << QStringList{QStringLiteral("<p>Erstens</p>"), QStringLiteral("<p>Zweitens</p>")}
                                        << int(BescheidVariable::EinspruchVorgemerkt)
                                        << QStringList{QStringLiteral("<p>Erstens</p>"), QStringLiteral("<p>Zweitens</p>")};
        // Markup around nothing but a space counts as no reason, with the same outcome as a
        // deleted paragraph.
        QTest::newRow("emptied paragraph") << QStringList{QStringLiteral("<p> </p>")} << int(BescheidVariable::NichtVorgemerkt)
                                           << QStringList{QString()};
    }
    void editorWriteBack()
    {
        QFETCH(QStringList, edited);
        addNotice(false);
        BescheidpruefungWizard wizard(kWurzel, 1);
        BescheidpruefungWizardData* data = dataOf(wizard);
        // No row expects this old text, so finding it afterwards would mean the write-back did not
        // happen.
        markPoint(*data, {QStringLiteral("<p>Alt</p>")});
        BescheidpruefungStepErgebnispruefung* step = stepOf(wizard);
        step->activateStep();
        ScriptedUserInteraction script;
        // Only queued here; the function runs when showEinspruch opens the dialog. Capturing
        // edited by reference works because that happens before this test returns.
        script.answerDialog([&edited](QDialog& dialog) {
            // Casting to a reference throws std::bad_cast if another dialog opens, instead of
            // yielding null.
            auto& editor = dynamic_cast<kvoBescheidEinspruchDialog&>(dialog);
            QVector<BescheidpruefungEinspruchAbsatz> sections;
            for (const BescheidpruefungEinspruchAbsatz& section : editor.getAbsaetze()) {
                // Other section types are passed through unchanged and in place. Each Textbaustein
                // is replaced by one section per edited text: none for an empty list, two for two
                // texts.
                if (section.type != BescheidpruefungEinspruchAbsatz::Textbaustein) {
                    sections.append(section);
                    continue;
                }
                for (const QString& text : edited) {
                    // Copying the section keeps all its other fields, so both paragraphs still
                    // belong to the same point.
                    BescheidpruefungEinspruchAbsatz part = section;
                    part.text = text;
                    sections.append(part);
                }
            }
            editor.setAbsaetze(sections);
            return int(QDialog::Accepted);
        });
        step->showEinspruch();
        const BescheidVariable* entry = data->getBescheidDatenBase()->entry(kPunkt);
        QTEST(entry->getStatus(), "status");
        // Reverses the join done in markPoint, so both places must use the same separator.
        QTEST(entry->getEinspruchText().split(BescheidpruefungWizardData::kEinspruchSeparator), "parts");
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
FENU_TEST_MAIN(TestErgebnis)
#include "tst_ergebnis.moc"
