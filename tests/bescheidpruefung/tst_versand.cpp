#include "bescheidfixture.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/history/prt.h"
#include "elster/notices/bds003.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnmailto.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/print/vnprinterlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "recordingwindow.h"
#include "services/bescheidpruefung/steps/bescheidpruefungeinspruchmessages.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepeinspruch.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "widgets/combo/combobox.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

using KVO::BescheidpruefungStepEinspruch;
using KVO::BescheidpruefungWizard;
using KVO::BescheidpruefungWizardData;
using KVO::EinspruchVersandart;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kPunkt = QStringLiteral("Werbungskosten_M");
const QString kWurzel = QStringLiteral("NB[M]\\STLBDIALOG[0](1)");

} // namespace

class TestVersand : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BescheidFixture> m_fixture;
    std::unique_ptr<BescheidpruefungWizard> m_wizard;
    QTemporaryDir m_dir;

    BescheidpruefungWizardData* data() const
    {
        return qobject_cast<BescheidpruefungWizardData*>(m_wizard->DataPointer());
    }

    // The objection step of a deviating notice whose work equipment is
    // marked with two reasons, for the way; entered. The notice came from
    // the office through ELSTER, unless its ticket is empty.
    BescheidpruefungStepEinspruch* enter(EinspruchVersandart way, const QString& taxNumber = QStringLiteral("9146021840573"),
                                         const QString& ticket = QStringLiteral("TT-4711"))
    {
        m_fixture->addNotice(BescheidFixture::notice(QStringLiteral(
                                 "0100000004|B|-100,00\n0400000001|B|30000,00\n0400000002|B|430,00\n0400000003|B|29570,00\n"))
                                 .replace(QStringLiteral("9146021840573"), taxNumber),
                             1, ElsterAPI::SteuerbescheidInfo(QStringLiteral("Finanzamt"), QDateTime::currentDateTime(),
                                                              ticket));
        m_wizard = std::make_unique<BescheidpruefungWizard>(kWurzel, 1);
        BescheidpruefungWizardData* wizardData = data();
        wizardData->processBescheidDaten();
        wizardData->setEinspruchPunkte({{kPunkt, QStringLiteral("Arbeitsmittel")}});
        BescheidVariable* entry = wizardData->getBescheidDatenBase()->entry(kPunkt);
        entry->setEinspruchText(QStringList{QStringLiteral("<p>Erster Grund</p>"), QStringLiteral("<p>Zweiter Grund</p>")}
                                    .join(BescheidpruefungWizardData::kEinspruchSeparator));
        entry->setEinspruchTextIndex(0);
        entry->setStatus(BescheidVariable::EinspruchVorgemerkt);
        wizardData->setVersandart(int(way));
        auto* step = qobject_cast<BescheidpruefungStepEinspruch*>(
            m_wizard->stepById(BescheidpruefungWizard::kStepEinspruch)->stepWidget());
        step->activateStep();
        return step;
    }

    QString writtenFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int objections() const
    {
        return m_fixture->steuer()->Prt()->getAllAbgabeDaten(1).size();
    }

    // A certificate file of the taxpayer, listed under the name.
    void addCertificate(const QString& name)
    {
        ElsterCertificate certificate;
        QString problem;
        // The sending checks the PIN, not how the key is locked: a cheap derivation.
        QVERIFY(ElsterCertificate::create(QStringLiteral("41673011925"), name, QStringLiteral("geheim-4711"),
                                         &certificate, &problem, ElsterCertificate::KeyCost::Low));
        const QString path = m_dir.filePath(name + QStringLiteral(".json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(certificate.toFileContent());
        file.close();
        KVO::ElsterSignatureList::add(path, name);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BescheidFixture>();
        vnPrinterList::setPrinterSource([] { return QStringList{QStringLiteral("Büro")}; },
                                        [] { return QStringLiteral("Büro"); });
    }
    void cleanup()
    {
        m_wizard.reset();
        m_fixture.reset();
        vnPrinterList::setPrinterSource({}, {});
        vn_setMailProgram({});
        KVO::ElsterSignatureList::setEntries({});
    }

    // Each way has its panel and forward text; the letter PDF lives in a
    // private folder while the step is active and goes when it is left.
    void panels_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("forward");
        QTest::newRow("letter") << int(EinspruchVersandart::BRIEF) << "Jetzt drucken";
        QTest::newRow("e-mail") << int(EinspruchVersandart::EMAIL) << "Jetzt E-Mail erzeugen";
    }
    void panels()
    {
        QFETCH(int, way);
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart(way));
        QTEST(step->navigationButtonTexts().forward, "forward");
        QCOMPARE(step->druckerAuswahl() != nullptr, way == int(EinspruchVersandart::BRIEF));
        QCOMPARE(step->mailArt() != nullptr, way == int(EinspruchVersandart::EMAIL));
        QVERIFY(!step->zertifikatAuswahl());
        if (step->druckerAuswahl())
            QCOMPARE(step->druckerAuswahl()->currentText(), QStringLiteral("Büro"));
        if (step->mailArt())
            QCOMPARE(step->mailArt()->itemData(1).toInt(), BescheidpruefungStepEinspruch::kMailKopieren);
        // The options' pane is never narrower than the options.
        const auto* pane = step->findChild<QScrollArea*>(QStringLiteral("einspruch-optionen"));
        QVERIFY(pane && pane->minimumWidth() >= step->optionsPanel()->sizeHint().width());
        QCOMPARE(step->printItems().size(), 1);
        const QString pdf = step->printItems().first().pdfDateiname;
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(QFileInfo(QFileInfo(pdf).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        step->deactivateStep();
        QVERIFY(!QFile::exists(pdf));
    }

    // A point with two reasons shows its title before each.
    void letterShowsEachReasonUnderItsTitle()
    {
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::BRIEF);
        const QString letter = step->buildBrief(false)->toPlainText();
        QCOMPARE(letter.count(QStringLiteral("Arbeitsmittel")), 2);
        QVERIFY(letter.indexOf(QStringLiteral("Erster Grund")) < letter.indexOf(QStringLiteral("Zweiter Grund")));
    }

    // The certificate combo: "none" first, one item per certificate, the
    // action last; a choice sets the filing kind.
    void certificates_data()
    {
        QTest::addColumn<int>("certificates");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }
    void certificates()
    {
        QFETCH(int, certificates);
        for (int i = 0; i < certificates; ++i)
            addCertificate(QStringLiteral("Zertifikat %1").arg(i + 1));
        vnOptionsGlobal::updateOptionData(DatenTyp(2), OptionKey::Abgabeart, OptionSection::Printer);
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::ELSTER);
        KVO::OverviewComboBox* combo = step->zertifikatAuswahl();
        QVERIFY(combo);
        QCOMPARE(combo->count(), certificates + 2);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(combo->isActionItem(certificates + 1));
        // Without a certificate nothing goes.
        ScriptedUserInteraction script;
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCOMPARE(script.last().text, QStringLiteral("<p>Bitte wählen Sie ein Zertifikat aus.</p>"));
        if (certificates == 0)
            return;
        QCOMPARE(combo->itemTexts(2).value(2), QStringLiteral("41673011925"));
        combo->setCurrentIndex(2);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt(), 4);
        QCOMPARE(KVO::ElsterSignatureList::chosen().name, QStringLiteral("Zertifikat 2"));
        combo->setCurrentIndex(0);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt(), 2);
    }

    // Printing to the PDF printer: the save dialog decides; a made letter
    // goes to the case's filings with its PDF, and "Nach der Abgabe" opens.
    void letterToThePdfPrinter_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("save dialog cancelled") << false;
    }
    void letterToThePdfPrinter()
    {
        QFETCH(bool, saved);
        FenuTest::RecordingWindow window;
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::BRIEF);
        QSignalSpy opened(vnMainWidgetFactory::getMainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        step->druckerAuswahl()->setCurrentText(vnPrinterList::pdfPrinterName());
        const QString target = m_dir.filePath(QStringLiteral("einspruch.pdf"));
        QFile::remove(target);
        ScriptedUserInteraction script;
        if (saved)
            script.answerFiles({target});
        else
            script.answerNothing();
        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QCOMPARE(step->checkInput(KVO::WizardForward), saved);
        QCOMPARE(QFile::exists(target), saved);
        QCOMPARE(objections(), saved ? 1 : 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(!opened.isEmpty() && opened.last().first().toString() == QStringLiteral("NB[B]"), saved);
        if (!saved)
            return;
        const kvoAbgabeDaten record = m_fixture->steuer()->Prt()->getLastAbgabe(kvoAbgabeDaten::EinspruchElster, 1);
        QVERIFY(record.hasFile(kvoAbgabeDaten::EinspruchDokument));
        QCOMPARE(script.last().title, QStringLiteral("Einspruch erstellt"));
    }

    // "Als Word-Dokument speichern" writes the letter and names the file it
    // wrote; a file that cannot be written is named with why.
    void letterAsWordDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "einspruch <&>.docx" << true;
        QTest::newRow("folder missing") << "fehlt/einspruch.docx" << false;
    }
    void letterAsWordDocument()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        FenuTest::RecordingWindow window;
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::BRIEF);
        const QString target = m_dir.filePath(name);
        ScriptedUserInteraction script;
        script.answerFiles({target});
        step->saveDocx();
        QCOMPARE(QFile::exists(target), written);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.last().title, written ? QStringLiteral("Einspruch als Word-Dokument") : QStringLiteral("Fehler"));
        QVERIFY2(script.last().text.contains(QDir::toNativeSeparators(target).toHtmlEscaped()), qPrintable(script.last().text));
    }

    // A send through ELSTER that fails (a wrong PIN) or that the user
    // cancels says so and keeps the step with the choices made: the
    // suspension request stays with the case; "Nach der Abgabe" does not
    // open.
    void elsterSendFailureKeepsTheStep_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong PIN") << false << "(Fehler -9970)";
        QTest::newRow("PIN prompt cancelled") << true << "Die Eingabe der PIN wurde abgebrochen.";
    }
    void elsterSendFailureKeepsTheStep()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, said);
        FenuTest::RecordingWindow window;
        addCertificate(QStringLiteral("Zertifikat 1"));
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::ELSTER);
        data()->setAussetzungDerVollziehung(true);
        step->zertifikatAuswahl()->setCurrentIndex(1);
        QSignalSpy opened(vnMainWidgetFactory::getMainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        ScriptedUserInteraction script;
        if (cancelled)
            script.answerNothing();
        else
            script.answerText(QStringLiteral("falsch"));
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCoreApplication::sendPostedEvents();
        QVERIFY(opened.isEmpty());
        QCOMPARE(script.transcript().size(), 2);
        QVERIFY2(script.last().text.contains(said), qPrintable(script.last().text));
        QCOMPARE(objections(), 0);
        QCOMPARE(data()->getVersandart(), int(EinspruchVersandart::ELSTER));
        QCOMPARE(step->zertifikatAuswahl()->currentIndex(), 1);
        QVERIFY(BescheidpruefungWizardData(QStringLiteral("später")).isAussetzungDerVollziehung());
    }

    // A notice that did not come through ELSTER (imported from a file) cannot
    // be objected to that way: the user is told so before a PIN is asked
    // for and stays on the step.
    void elsterNeedsANoticeFromElster()
    {
        FenuTest::RecordingWindow window;
        addCertificate(QStringLiteral("Zertifikat 1"));
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::ELSTER, QStringLiteral("9146021840573"), QString());
        step->zertifikatAuswahl()->setCurrentIndex(1);
        ScriptedUserInteraction script;
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("Der Bescheid kam nicht über ELSTER")), qPrintable(script.last().text));
        QCOMPARE(objections(), 0);
    }

    // The e-mail's outcomes: handed over and confirmed, handed over and not
    // sent, no mail program, the parts copied or not.
    void email_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mailProgram");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("done");
        const int yes = KVO::DialogButton::Yes, no = KVO::DialogButton::No;
        const int automatic = BescheidpruefungStepEinspruch::kMailAutomatisch;
        const int copy = BescheidpruefungStepEinspruch::kMailKopieren;
        QTest::newRow("sent") << automatic << 1 << yes << true;
        QTest::newRow("not sent") << automatic << 1 << no << false;
        QTest::newRow("no mail program") << automatic << 0 << 0 << false;
        QTest::newRow("parts copied") << copy << -1 << int(QDialog::Accepted) << true;
        QTest::newRow("copy cancelled") << copy << -1 << int(QDialog::Rejected) << false;
    }
    void email()
    {
        QFETCH(int, kind);
        QFETCH(int, mailProgram);
        QFETCH(int, answer);
        QFETCH(bool, done);
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::EMAIL);
        step->mailArt()->setCurrentIndex(step->mailArt()->findData(kind));
        QStringList mailed;
        vn_setMailProgram([&mailed, mailProgram](const QString& subject, const QString& body, const QString&,
                                                 const QString& recipient, const vnMailDone& done) {
            mailed << subject << body << recipient;
            done(mailProgram == 1);
        });
        ScriptedUserInteraction script;
        if (kind == BescheidpruefungStepEinspruch::kMailKopieren)
            script.answerDialog([answer](QDialog&) { return answer; });
        else if (mailProgram == 1)
            script.answerChoice(answer);
        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QCOMPARE(step->checkInput(KVO::WizardForward), done);
        QCOMPARE(objections(), done ? 1 : 0);
        if (kind == BescheidpruefungStepEinspruch::kMailAutomatisch) {
            QCOMPARE(mailed.value(0), QStringLiteral("Einspruch"));
            QVERIFY(mailed.value(1).contains(QStringLiteral("Zweiter Grund")));
        }
    }

    // A mail program that answers later leaves the window usable: the step
    // stays, a second click makes no second mail; the answer asks the
    // question, and going on then completes without mailing again.
    void emailAnsweredLater()
    {
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::EMAIL);
        step->mailArt()->setCurrentIndex(step->mailArt()->findData(BescheidpruefungStepEinspruch::kMailAutomatisch));
        QList<vnMailDone> pending;
        vn_setMailProgram([&pending](const QString&, const QString&, const QString&, const QString&,
                                     const vnMailDone& done) { pending << done; });
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Yes);
        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QCOMPARE(pending.size(), 1);
        QCOMPARE(script.transcript().size(), 0);
        QCOMPARE(objections(), 0);

        pending.first()(true);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("Konnten Sie die E-Mail erfolgreich versenden?")));
        QVERIFY(step->checkInput(KVO::WizardForward));
        QCOMPARE(pending.size(), 1);
        QCOMPARE(objections(), 1);
    }

    // Without the office's address the mail program gets nothing.
    void emailWithoutAddress()
    {
        // A tax number and a state of no office the program knows.
        m_fixture->set(QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(0));
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::EMAIL, QStringLiteral("9999021840573"));
        QVERIFY(data()->getFinanzamtEmail().isEmpty());
        bool called = false;
        vn_setMailProgram([&called](const QString&, const QString&, const QString&, const QString&,
                                    const vnMailDone& done) {
            called = true;
            done(true);
        });
        ScriptedUserInteraction script;
        QVERIFY(!step->checkInput(KVO::WizardForward));
        QVERIFY(!called);
        QVERIFY(script.last().text.contains(QStringLiteral("keine E-Mail-Adresse")));
    }

    // Copies for the user's records: one dialog per PDF, numbered when
    // there are several; a cancel ends the run; a failed copy is said.
    void copiesForOwnRecords()
    {
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::BRIEF);
        ScriptedUserInteraction script;
        const QString target = m_dir.filePath(QStringLiteral("kopie.pdf"));
        script.answerFiles({target});
        step->savePDFFile();
        QVERIFY(QFile::exists(target));
        QVERIFY(!script.last().text.isEmpty());

        script.clearTranscript();
        script.answerFiles({m_dir.filePath(QStringLiteral("fehlt/ordner/kopie.pdf"))});
        step->savePDFFile();
        QCOMPARE(script.transcript().size(), 2);
        QVERIFY(script.last().text.contains(QStringLiteral("fehlt/ordner/kopie.pdf")));

        // Two PDFs: a copy of each, in order; a cancel leaves the rest.
        const QList<kvoElsterPDFPrintItem> two{{writtenFile(QStringLiteral("a.pdf"), "erstes"), QStringLiteral("A")},
                                               {writtenFile(QStringLiteral("b.pdf"), "zweites"), QStringLiteral("B")}};
        step->setPrintItems(two);
        const QStringList copies{m_dir.filePath(QStringLiteral("kopie-1.pdf")), m_dir.filePath(QStringLiteral("kopie-2.pdf"))};
        script.clearTranscript();
        script.answerFiles({copies.at(0)}).answerFiles({copies.at(1)});
        step->savePDFFile();
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(contentOf(copies.at(0)), QByteArray("erstes"));
        QCOMPARE(contentOf(copies.at(1)), QByteArray("zweites"));
        for (const QString& copy : copies)
            QFile::remove(copy);
        script.clearTranscript();
        script.answerNothing();
        step->savePDFFile();
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(!QFile::exists(copies.at(0)) && !QFile::exists(copies.at(1)));
    }

    // A PDF that cannot be stored with the case is said; nothing is
    // recorded without one and the success message does not claim it.
    void pdfNotStoredWithTheCase()
    {
        BescheidpruefungStepEinspruch* step = enter(EinspruchVersandart::BRIEF);
        step->druckerAuswahl()->setCurrentText(vnPrinterList::pdfPrinterName());
        QVERIFY(QFile::remove(step->printItems().first().pdfDateiname));
        ScriptedUserInteraction script;
        script.answerFiles({m_dir.filePath(QStringLiteral("brief.pdf"))});
        script.answerChoice(0);
        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(step->checkInput(KVO::WizardForward));
        QCOMPARE(objections(), 0);
        const QList<KvoServices::TranscriptEntry>& asked = script.transcript();
        QCOMPARE(asked.size(), 3);
        QVERIFY(asked.at(1).text.contains(QStringLiteral("nicht im Fall gespeichert")));
        QVERIFY(asked.at(1).text.contains(step->printItems().first().titel));
        QCOMPARE(asked.at(2).title, QStringLiteral("Einspruch erstellt"));
        QVERIFY(!asked.at(2).text.contains(QStringLiteral("gespeichert")));
    }
};

FENU_TEST_MAIN(TestVersand)
#include "tst_versand.moc"
