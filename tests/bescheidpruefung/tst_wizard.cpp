#include "bescheidfixture.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "recordingwindow.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheiddownload.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"

using KVO::BescheidpruefungStepBescheiddownload;
using KVO::BescheidpruefungWizard;
using KVO::BescheidpruefungWizardData;

class TestWizard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BescheidFixture> m_fixture;

    // A notice whose result is the program's (agreeing) or the program's
    // refund as a back payment (deviating).
    void addNotice(bool agreeing)
    {
        m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000));
        m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
        BescheidpruefungWizardData data(QStringLiteral("probe"));
        data.updateProgrammwerte();
        const QString amount = data.getProgrammBetrag().getText(2, EuroType::Plain);
        m_fixture->addNotice(BescheidFixture::notice(
            QStringLiteral("0100000004|B|%1%2\n").arg(agreeing ? QStringLiteral("-") : QString(), amount)));
    }

private slots:
    void init() { m_fixture = std::make_unique<BescheidFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void setup_data()
    {
        QTest::addColumn<bool>("agreeing");
        QTest::addColumn<QString>("reopen");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("overviewVisible");
        QTest::newRow("deviating") << false << QString() << BescheidpruefungWizard::kStepBescheiddownload << true;
        QTest::newRow("deviating, a form was opened from a deviation")
            << false << QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer") << BescheidpruefungWizard::kStepBescheidpruefung
            << true;
        QTest::newRow("agreeing") << true << QString() << BescheidpruefungWizard::kStepBescheidpruefung << false;
    }

    void setup()
    {
        QFETCH(bool, agreeing);
        QFETCH(QString, reopen);
        QFETCH(QString, current);
        QFETCH(bool, overviewVisible);
        addNotice(agreeing);
        vnOptionsGlobal::updateOptionData(DatenTyp(reopen), QStringLiteral("BescheidpruefungOpenDialogVariable"),
                                          OptionSection::Private);
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        wizard.start();
        QCOMPARE(wizard.objectName(), QStringLiteral("bescheidpruefungwizard"));
        QCOMPARE(wizard.getHelpPath(), QStringLiteral("tech/elster_herunterladensteuerbescheid.html"));
        QVERIFY(wizard.currentStep());
        QCOMPARE(wizard.currentStep()->id(), current);
        QCOMPARE(wizard.stepById(BescheidpruefungWizard::kStepBescheiddownload)->isVisible(), overviewVisible);
        QCOMPARE(wizard.stepById(BescheidpruefungWizard::kStepErgebnisPruefung)->isVisible(), overviewVisible);
        QVERIFY(wizard.stepById(BescheidpruefungWizard::kStepBescheidpruefung)->isVisible());
        QVERIFY(!wizard.stepById(BescheidpruefungWizard::kStepEinspruch)->isVisible());
        auto* data = qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
        QVERIFY(data);
        QCOMPARE(data->getBesitzer(), 1);
    }

    // Forward needs a notice of the owner; back is always allowed.
    void overviewForwardNeedsNotice()
    {
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        KVO::WizardDialogInterface* overview =
            wizard.stepById(BescheidpruefungWizard::kStepBescheiddownload)->stepWidget();
        QVERIFY(!overview->checkInput(KVO::WizardForward));
        QVERIFY(overview->checkInput(KVO::WizardBackward));
    }

    void einspruchsfrist_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("deadline");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QDate date(2018, 6, 22);
        QTest::newRow("passed") << -1 << date << QStringLiteral("Einspruchsfrist endete am <font") << QStringLiteral(">22.06.2018</font>");
        QTest::newRow("today") << 0 << date << QStringLiteral("Einspruchsfrist endet <font") << QStringLiteral(">heute</font>");
        QTest::newRow("one day") << 1 << date << QStringLiteral("Einspruchsfrist endet in <font")
                                 << QStringLiteral(">einem Tag</font>");
        QTest::newRow("five days") << 5 << date << QStringLiteral("Einspruchsfrist endet in <font")
                                   << QStringLiteral(">5 Tagen</font>");
        QTest::newRow("no deadline") << 0 << QDate() << QStringLiteral("Einspruchsfrist unbekannt")
                                     << QStringLiteral("Einspruchsfrist unbekannt");
    }

    void einspruchsfrist()
    {
        QFETCH(int, days);
        QFETCH(QDate, deadline);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString text = BescheidpruefungStepBescheiddownload::einspruchsfristText(days, deadline);
        QVERIFY2(text.startsWith(start) && text.endsWith(end), qPrintable(text));
    }

    // Neither filed nor a notice: the window explains why and makes no wizard.
    void createWizzardWithoutFilingOrNotice()
    {
        FenuTest::RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        QVERIFY(!window.createWizzard(0, QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), BesitzerMann));
        QVERIFY(!answers.transcript().isEmpty());
        QCOMPARE(answers.last().title, QStringLiteral("Steuerbescheid herunterladen"));
    }

    void createWizzardWithNotice()
    {
        addNotice(false);
        FenuTest::RecordingWindow window;
        std::unique_ptr<KVO::Wizard> wizard(window.createWizzard(0, QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), BesitzerMann));
        QVERIFY(qobject_cast<BescheidpruefungWizard*>(wizard.get()));
    }
};

FENU_TEST_MAIN(TestWizard)
#include "tst_wizard.moc"
