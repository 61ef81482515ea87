#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/fallinfoxml.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "elster/filing/vnabgabewizarddialog.h"
#include "elster/history/prt.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/filingentrypoints.h"
#include "mainapp/filingwizard/elsterabgabewizard.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using FenuTest::RecordingWindow;

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");

// A single taxpayer whose return the office takes: identification number,
// address and a wage.
void fileableCase()
{
    Steuer* steuer = ModeFixture::activeCase();
    const QList<QPair<QString, QString>> values{{"Vorname", "Erika"},
                                                {"Name", "Muster"},
                                                {"IdentifikationsnummerString", "86 095 742 719"},
                                                {"Strasse", "Am Markt 3"},
                                                {"Postleitzahl", "80331"},
                                                {"Wohnort", "München"}};
    for (const auto& value : values)
        steuer->setValue(kPerson + value.first, DatenTyp(value.second));
    steuer->setValue(kWage, DatenTyp::amount(42000));
}

QString stepId(KVO::Wizard* wizard)
{
    return wizard->currentStep() ? wizard->currentStep()->id() : QString();
}

QString labelText(KVO::Wizard* wizard, const QString& name)
{
    const QLabel* label = wizard->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

class FilingWizardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(m_taxOffice.path())); }

    void init() { ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}); }

    void cleanup() { ModeFixture::cleanUp(); }

    // Check, preview, send, result: the ticket of the recorded filing, the
    // office's note as written and an entry of the filing list.
    void filingRunsThroughItsSteps()
    {
        fileableCase();
        const QString note = QStringLiteral("<b>Belege</b> $VAL(set(x))");
        QFile office(QDir(m_taxOffice.path()).filePath(QStringLiteral("office.json")));
        QVERIFY(office.open(QIODevice::WriteOnly));
        office.write(QJsonDocument(QJsonObject{{QStringLiteral("note"), note}}).toJson());
        office.close();
        RecordingWindow window;
        QPointer<KVO::Wizard> wizard = window.createWizzard(1, QStringLiteral("AbgabeWizzard"), BesitzerBeide);
        QVERIFY(qobject_cast<KVO::ElsterabgabeWizard*>(wizard));
        KvoServices::ScriptedUserInteraction answers;
        wizard->start();
        // The send names its button; the result can only be finished.
        const QList<QPair<QString, QString>> steps{
            {"pruefen", "Weiter"}, {"vorschau", "Weiter"}, {"senden", "Senden"}, {"ergebnis", "Fertig"}};
        for (const auto& step : steps) {
            QCOMPARE(stepId(wizard), step.first);
            QCOMPARE(wizard->forwardButton()->text(), step.second);
            QCOMPARE(wizard->closeButton()->isHidden(), step.first == QLatin1String("ergebnis"));
            if (step.first != QLatin1String("ergebnis"))
                QVERIFY2(wizard->showNextStep(), qPrintable(step.first));
        }
        QVERIFY2(answers.transcript().isEmpty(), qPrintable(answers.last().text));
        const kvoAbgabeDaten filed =
            ModeFixture::activeCase()->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, BesitzerBeide);
        QVERIFY(!filed.getElsterTelenummer().isEmpty());
        // The notice comes back electronically unless the user chose otherwise,
        // as the print dialog shows.
        QVERIFY(filed.getElsterBescheidRueck());
        QVERIFY(labelText(wizard, QStringLiteral("elsterResult")).contains(filed.getElsterTelenummer()));
        QVERIFY(labelText(wizard, QStringLiteral("elsterNote")).endsWith(note));
        QCOMPARE(VNFallInfoXml::entries().size(), 1);
        // Back to the send and on again files nothing twice.
        QVERIFY(wizard->showPreviousStep());
        QVERIFY(wizard->showNextStep());
        QCOMPARE(ModeFixture::activeCase()->Prt()->getAllAbgabeDaten(BesitzerBeide).size(), 1);
        QVERIFY(wizard->showNextStep());
        QCOMPARE(wizard->result(), 1);
        QFile::remove(office.fileName());
    }

    // With a certificate the PIN is asked through the seam: a wrong one
    // keeps the wizard at the send, the right one files with signature.
    void certificateSendAsksThePin()
    {
        fileableCase();
        ElsterCertificate certificate;
        QString problem;
        // The wizard checks the PIN, not how the key is locked: a cheap derivation.
        QVERIFY(ElsterCertificate::create(QStringLiteral("86095742719"), QStringLiteral("Erika"),
                                          QStringLiteral("richtig1"), &certificate, &problem,
                                          ElsterCertificate::KeyCost::Low));
        QVERIFY(TaxOfficeCertificates::registerCertificate(TaxOfficeFolder(), certificate, &problem));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("erika.zert")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(certificate.toFileContent()) > 0);
        file.close();
        KVO::ElsterSignatureList::add(file.fileName(), QStringLiteral("Erika"));

        RecordingWindow window;
        QPointer<KVO::Wizard> wizard = window.createWizzard(1, QStringLiteral("AbgabeWizzard"), BesitzerBeide);
        KvoServices::ScriptedUserInteraction answers;
        // The wrong PIN, its error box, the right PIN.
        answers.answerText(QStringLiteral("falsch12")).answerNothing().answerText(QStringLiteral("richtig1"));
        wizard->start();
        QVERIFY(wizard->showNextStep() && wizard->showNextStep());
        QCOMPARE(wizard->findChild<QComboBox*>(QStringLiteral("certificate"))->currentText(), QStringLiteral("Erika"));
        QVERIFY(!wizard->showNextStep());
        QCOMPARE(stepId(wizard), QStringLiteral("senden"));
        QCOMPARE(answers.transcript().at(0).kind, KvoServices::AskKind::Password);
        QVERIFY(wizard->showNextStep());
        QCOMPARE(stepId(wizard), QStringLiteral("ergebnis"));
        const QList<kvoAbgabeDaten> filed = ModeFixture::activeCase()->Prt()->getAllAbgabeDaten(BesitzerBeide);
        QCOMPARE(filed.size(), 1);
        QVERIFY(static_cast<KVO::ElsterabgabeWizard*>(wizard.data())->data()->withCertificate);
        delete wizard;
    }

    // What keeps the return from being filed keeps the wizard at its check.
    void checkRefuses_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty case") << QString() << "Abgabe per ELSTER nicht möglich";
        QTest::newRow("address incomplete") << kPerson + "Wohnort" << "Abgabe per ELSTER";
    }

    void checkRefuses()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, title);
        if (!emptied.isEmpty()) {
            fileableCase();
            ModeFixture::activeCase()->setValue(emptied, DatenTyp());
        }
        RecordingWindow window;
        QPointer<KVO::Wizard> wizard = window.createWizzard(1, QStringLiteral("AbgabeWizzard"), BesitzerBeide);
        KvoServices::ScriptedUserInteraction answers;
        wizard->start();
        QVERIFY(!wizard->showNextStep());
        QCOMPARE(stepId(wizard), QStringLiteral("pruefen"));
        QCOMPARE(answers.last().title, title);
        QVERIFY(ModeFixture::activeCase()->Prt()->getAllAbgabeDaten(BesitzerBeide).isEmpty());
        delete wizard;
    }

    // "Warum ELSTER nicht möglich ist" names what keeps this case from the
    // office, or says that it can be filed.
    void whyNotPossible_data()
    {
        QTest::addColumn<bool>("fileable");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QStringList>("reasons");
        const QString possible = QStringLiteral("kann per ELSTER an das Finanzamt übermittelt werden");
        const QString noForms = QStringLiteral("noch keine Angaben");
        const QString blocked = QStringLiteral("nimmt zurzeit keine");
        const QString check = QStringLiteral("Eingabenprüfung findet");
        QTest::newRow("fileable") << true << QString() << QString() << QStringList{possible};
        QTest::newRow("empty case") << false << QString() << QString() << QStringList{noForms};
        QTest::newRow("address incomplete") << true << kPerson + "Wohnort" << QString() << QStringList{check};
        QTest::newRow("office blocks, empty case")
            << false << QString() << "{\"blocked\": true}" << QStringList{blocked, noForms};
    }

    void whyNotPossible()
    {
        QFETCH(bool, fileable);
        QFETCH(QString, emptied);
        QFETCH(QString, office);
        QFETCH(QStringList, reasons);
        if (fileable)
            fileableCase();
        if (!emptied.isEmpty())
            ModeFixture::activeCase()->setValue(emptied, DatenTyp());
        QFile settings(QDir(m_taxOffice.path()).filePath(QStringLiteral("office.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(office.toUtf8());
        settings.close();
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        window.showElsterNichtMoeglich();
        settings.remove();
        QCOMPARE(answers.transcript().size(), 1);
        const QString text = answers.last().text;
        for (const QString& reason : reasons)
            QVERIFY2(text.contains(reason), qPrintable(text));
        const bool possible = reasons.first().startsWith(QLatin1String("kann"));
        QCOMPARE(answers.last().title, possible ? QStringLiteral("Abgabe per ELSTER möglich")
                                                : QStringLiteral("Abgabe per ELSTER nicht möglich"));
        // Only a case that cannot be filed is sent to paper.
        QCOMPARE(text.contains(QStringLiteral("auf Papier")), !possible);
    }

    // A tax office that cannot be reached is named as the reason, its
    // folder as written.
    void whyNotPossibleNamesTheOffice()
    {
        fileableCase();
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("amt <b>&"));
        QFile blocker(root);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(root));
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        window.showElsterNichtMoeglich();
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(m_taxOffice.path()));
        QCOMPARE(answers.last().title, QStringLiteral("Abgabe per ELSTER nicht möglich"));
        QVERIFY2(answers.last().text.contains(QStringLiteral("nicht erreichbar")), qPrintable(answers.last().text));
    }

    // The batch wizard puts the return on the batch; its finish brings the
    // success box, whose answer opens the batch.
    void batchWizardStoresAndSaysSo()
    {
        fileableCase();
        RecordingWindow window;
        QPointer<KVO::Wizard> wizard = window.createWizzard(3, QStringLiteral("AbgabeWizzard"), BesitzerBeide);
        QVERIFY(qobject_cast<KVO::ElsterstapelWizard*>(wizard));
        KvoServices::ScriptedUserInteraction answers;
        // The box's one answer: "ELSTER-Stapel öffnen".
        answers.answerChoice(0);
        wizard->start();
        while (stepId(wizard) != QLatin1String("ergebnis"))
            QVERIFY2(wizard->showNextStep(), qPrintable(stepId(wizard)));
        const QList<kvoElsterStapelData::Row> rows = kvoElsterStapelData().rows();
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first().damaged && !rows.first().sent.isValid());
        QVERIFY(ModeFixture::activeCase()
                    ->Prt()
                    ->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, BesitzerBeide)
                    .isEmpty());
        QVERIFY(answers.transcript().isEmpty());
        QVERIFY(wizard->showNextStep());
        QCoreApplication::processEvents();
        QCOMPARE(answers.last().title, QStringLiteral("Daten erfolgreich abgelegt"));
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::FilingBatchShow});
    }

    // The commands start the batch wizard only while its flag is set, and
    // clear it.
    void commandsChooseTheKind_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<int>("kind");
        QTest::newRow("no flag") << QVariant() << int(vnAbgabeWizardDialog::Filing);
        QTest::newRow("flag 0") << QVariant(0) << int(vnAbgabeWizardDialog::Filing);
        QTest::newRow("flag 1") << QVariant(1) << int(vnAbgabeWizardDialog::Batch);
    }

    void commandsChooseTheKind()
    {
        QFETCH(QVariant, flag);
        QFETCH(int, kind);
        if (flag.isValid())
            vnOptionsGlobal::updateOptionData(DatenTyp(flag.toInt()), OptionKey::AbgabeToStapel, OptionSection::Printer);
        QList<int> started;
        const vnAbgabeWizardDialog::Starter installed =
            vnAbgabeWizardDialog::setStarter([&started](QWidget*, vnAbgabeWizardDialog::Kind chosen) {
                started.append(chosen);
                return true;
            });
        QCOMPARE(vnAbgabeWizardDialog::start(nullptr, 2), 1);
        vnAbgabeWizardDialog::setStarter(installed);
        QCOMPARE(started, QList<int>{kind});
        QVERIFY(!vnOptionsGlobal::isOptionData(DatenTyp(1), OptionKey::AbgabeToStapel, OptionSection::Printer));
    }

    // Installed by the main window's code: the wizard shows in the work
    // area and ends when another page comes; closed, it gives the area back
    // to the dialogs.
    void installedStarterShowsTheWizard()
    {
        RecordingWindow window;
        vnCentralWidget* area = window.mainWidgetFactory()->getCentralWidget();
        for (bool closed : {false, true}) {
            QCOMPARE(vnAbgabeWizardDialog::start(nullptr, 1), 1);
            QPointer<KVO::ElsterabgabeWizard> wizard = window.findChild<KVO::ElsterabgabeWizard*>();
            QVERIFY(wizard && area->isShowing(wizard));
            QCOMPARE(stepId(wizard), QStringLiteral("pruefen"));
            if (closed)
                wizard->closeButton()->click();
            else
                area->showViewer(new QLabel(area));
            QVERIFY(wizard->isFinished());
            QCOMPARE(wizard->result(), 0);
            QVERIFY(!area->isShowing(wizard));
            delete wizard;
        }
    }

private:
    QTemporaryDir m_taxOffice;
};

FENU_TEST_MAIN(FilingWizardTest)
#include "tst_filingwizard.moc"
