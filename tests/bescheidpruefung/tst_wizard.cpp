#include "bescheidfixture.h"

#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "base/log/vnlog.h"
#include "elster/notices/bds003.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "interview/formcatalog.h"
#include "interview/formeditor.h"
#include "gui/wizard/wizardpage.h"
#include "kvoservices/infowidget/infowidget.h"
#include "recordingwindow.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefaccordion.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheiddownload.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/buttons/segmentedcontrol.h"
#include "widgets/containers/infobox.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>

using KVO::BescheidpruefungPruefwidget;
using KVO::BescheidpruefungStepBescheiddownload;
using KVO::BescheidpruefungStepBescheidpruefung;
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

    // A notice whose office computed a back payment where the program finds
    // none, with the work equipment lower than the program's lump sum.
    void addDeviatingNotice()
    {
        m_fixture->addNotice(BescheidFixture::notice(QStringLiteral(
            "0100000004|B|-100,00\n0400000001|B|30000,00\n0400000002|B|430,00\n0400000003|B|29570,00\n")));
    }

    // The wizard's check step, entered as the user reaches it.
    static BescheidpruefungStepBescheidpruefung* enterCheck(BescheidpruefungWizard& wizard)
    {
        wizard.start();
        if (wizard.currentStep()->id() != BescheidpruefungWizard::kStepBescheidpruefung)
            wizard.showNextStep();
        return qobject_cast<BescheidpruefungStepBescheidpruefung*>(wizard.currentStep()->stepWidget());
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

    // A notice the program could not read whole: the red error row moves
    // every row below it two down, and the info text no longer says the
    // notice was loaded successfully.
    void overviewRecordError_data()
    {
        QTest::addColumn<bool>("recordError");
        QTest::newRow("sound notice") << false;
        QTest::newRow("record error") << true;
    }

    void overviewRecordError()
    {
        QFETCH(bool, recordError);
        ElsterAPI::Error error;
        const ElsterAPI::SteuerbescheidData records = ElsterAPI::SteuerbescheidData::fromString(
            BescheidFixture::notice(QStringLiteral("0100000004|B|-100,00\n")), &error);
        if (recordError)
            error = ElsterAPI::Error(ElsterAPI::Error::RecordLineMalformed,
                                     QStringLiteral("Zeile 7 des ELSTER-Bescheiddatensatzes ist <fehlerhaft>."));
        QVERIFY(m_fixture->steuer()->Losst()->createElsterBDSListe(0)->append(new ElsterBDS(ElsterAPI::Steuerbescheid(
            records, ElsterAPI::SteuerbescheidInfo(), ElsterAPI::MetaData(), error))));
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        wizard.start();
        auto* step = qobject_cast<BescheidpruefungStepBescheiddownload*>(wizard.currentStep()->stepWidget());
        QVERIFY(step);
        auto* grid = qobject_cast<QGridLayout*>(step->uebersicht()->layout());
        QVERIFY(grid);
        const auto rowOf = [grid](QWidget* widget) {
            int row = -1, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            return row;
        };
        auto* errorLabel = step->uebersicht()->findChild<QLabel*>(QStringLiteral("download-error"));
        QCOMPARE(errorLabel != nullptr, recordError);
        const int e = recordError ? 2 : 0;
        if (recordError) {
            QCOMPARE(rowOf(errorLabel), 2);
            // The record's own text, shown as written.
            QVERIFY(errorLabel->text().contains(QStringLiteral("&lt;fehlerhaft&gt;")));
        }
        auto* separator = step->uebersicht()->findChild<QWidget*>(QStringLiteral("bescheiddownload-separator"));
        QCOMPARE(rowOf(separator), e + 8);
        const QString info = step->infoWidget()->text();
        QCOMPARE(info.startsWith(QStringLiteral("ELSTER-Steuerbescheid erfolgreich geladen.")), !recordError);
        QVERIFY(info.startsWith(QStringLiteral("ELSTER-Steuerbescheid ")));
        // The title's size follows the program's font: a size, never an
        // empty declaration.
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("titleLabel \\{ font-size: (\\d+)px;"))
                                                 .match(step->infoWidget()->styleSheet());
        QVERIFY2(size.hasMatch(), qPrintable(step->infoWidget()->styleSheet()));
        QVERIFY(size.captured(1).toInt() > QFontInfo(QApplication::font()).pixelSize());
    }

    // The spouse's overview fetches and enters the spouse's notices; a sample
    // case has no further notice to fetch.
    void overviewCommands()
    {
        m_fixture->addSpouse(QStringLiteral("Erika"), QString());
        m_fixture->addNotice(BescheidFixture::notice(QStringLiteral("0100000004|B|-100,00\n")), 2);
        FenuTest::RecordingWindow window;
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[1](2)"), 2);
        wizard.start();
        auto* step = qobject_cast<BescheidpruefungStepBescheiddownload*>(wizard.currentStep()->stepWidget());
        QVERIFY(step);
        step->weitereHerunterladen();
        step->papierBescheidEingeben();
        QCOMPARE(window.postedCommands(), (QList<int>{9336, 9776}));

        window.commands.clear();
        vnOptionsGlobal::updateOptionData(DatenTyp(true), QStringLiteral("Musterfall"), OptionSection::FileProperties);
        window.setProperty("MusterfallType", 4);
        KvoServices::ScriptedUserInteraction answers;
        step->weitereHerunterladen();
        QVERIFY(window.postedCommands().isEmpty());
        QCOMPARE(answers.last().title, QStringLiteral("ELSTER-Steuerbescheid herunterladen"));
    }

    // The paper notice of each person is entered into that person's notice
    // record: the form's inputs are the values of the record's parts.
    void paperNoticeForm_data()
    {
        QTest::addColumn<QString>("dlgPath");
        QTest::addColumn<int>("owner");
        QTest::newRow("taxpayer") << QStringLiteral("NB[M]\\PAPIERBESCHEID1") << 1;
        QTest::newRow("spouse") << QStringLiteral("NB[M]\\PAPIERBESCHEID2") << 2;
    }

    void paperNoticeForm()
    {
        QFETCH(QString, dlgPath);
        QFETCH(int, owner);
        FormEditor editor(FormCatalog::instance().bind(dlgPath), ProjektIndex::defaultIndex());
        const QString werbungskosten = owner == 1 ? QStringLiteral("Bds004_\\Werbungskosten_M")
                                                  : QStringLiteral("Bds004_\\Werbungskosten_F");
        QVERIFY(editor.field(werbungskosten));
        QVERIFY(editor.field(QStringLiteral("Bds008_\\Tarif_TXT")));
        editor.setText(werbungskosten, QStringLiteral("1.430,00"));
        QVERIFY(editor.store());
        const QString stored = Bds003_::path(owner) + QLatin1Char('\\') + werbungskosten;
        QCOMPARE(m_fixture->steuer()->getValue(stored).toDouble(), 1430.0);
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

    // The check nodes show the wizard as their page; with nothing to check
    // the filing chapter opens instead (after the hint).
    void checkNodeOpensWizard_data()
    {
        QTest::addColumn<bool>("withNotice");
        QTest::newRow("notice") << true;
        QTest::newRow("neither filing nor notice") << false;
    }

    void checkNodeOpensWizard()
    {
        QFETCH(bool, withNotice);
        if (withNotice)
            addNotice(false);
        FenuTest::RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
        QSignalSpy opened(factory, &vnMainWidgetFactory::dialogOpened);
        auto* page = qobject_cast<KVO::WizardPage*>(factory->openDialogByDlgPath(QStringLiteral("NB[M]\\STLBDIALOG[0](1)")));
        QCOMPARE(page != nullptr, withNotice);
        if (withNotice) {
            QVERIFY(qobject_cast<BescheidpruefungWizard*>(page->wizard()));
            QCOMPARE(page->wizard()->currentStep()->id(), BescheidpruefungWizard::kStepBescheiddownload);
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().first().toString(), QStringLiteral("NB[B]"));
        }
    }

    void createWizzardWithNotice()
    {
        addNotice(false);
        FenuTest::RecordingWindow window;
        std::unique_ptr<KVO::Wizard> wizard(window.createWizzard(0, QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), BesitzerMann));
        QVERIFY(qobject_cast<BescheidpruefungWizard*>(wizard.get()));
    }

    // Deviating: four segments over four pages, the left side with print and
    // the full comparison, the forward text; unread deviations ask first:
    // "Weiter Prüfen (empfohlen)" keeps the step (the marked points already
    // handed over), the second choice goes on to the result.
    void checkStepDeviating()
    {
        addDeviatingNotice();
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        BescheidpruefungStepBescheidpruefung* step = enterCheck(wizard);
        QVERIFY(step);
        QCOMPARE(step->segmentedControl()->count(), 4);
        QCOMPARE(step->segmentedControl()->tabText(1), QStringLiteral("Ungeprüfte Abweichungen"));
        // Only the shown segment's page is built; another is built when its
        // segment is shown, and kept.
        QCOMPARE(step->pageStack()->count(), 4);
        const auto pageAt = [step](int segment) {
            return qobject_cast<BescheidpruefungPruefwidget*>(step->pageStack()->widget(segment));
        };
        QVERIFY(pageAt(0) && pageAt(0)->getFilterModus() == 0);
        QCOMPARE(step->pageStack()->currentWidget(), pageAt(0));
        for (int segment = 1; segment < 4; ++segment)
            QVERIFY(!pageAt(segment));
        for (int segment : {2, 1, 3, 0, 2}) {
            step->segmentedControl()->setCurrentIndex(segment);
            QCOMPARE(step->pageStack()->count(), 4);
            QVERIFY(pageAt(segment));
            QCOMPARE(pageAt(segment)->getFilterModus(), segment);
            QCOMPARE(step->pageStack()->currentWidget(), pageAt(segment));
        }
        step->segmentedControl()->setCurrentIndex(0);
        QVERIFY(!step->singlePage());
        QVERIFY(!step->printButton()->isHidden());
        const QList<KVO::IconButton*> leftButtons = wizard.leftSideWidget()->findChildren<KVO::IconButton*>();
        QCOMPARE(leftButtons.size(), 3);
        QCOMPARE(leftButtons.last()->text(), QStringLiteral("Vollständiger Vergleich"));
        QCOMPARE(wizard.forwardButton()->text(), QStringLiteral("Weiter zu Prüfung abschließen"));
        QVERIFY(wizard.fourthButtonWidget()->isHidden());

        auto* data = qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
        data->setEinspruchPunkte({{QStringLiteral("stale"), QStringLiteral("Alt")}});
        KvoServices::ScriptedUserInteraction answers;
        QString warning;
        answers.answerDialog([&warning](QDialog& dialog) {
            warning = dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        QVERIFY(!wizard.showNextStep());
        QCOMPARE(warning, QStringLiteral("Steuerbescheid prüfen"));
        QCOMPARE(wizard.currentStep()->id(), BescheidpruefungWizard::kStepBescheidpruefung);
        QVERIFY(data->getEinspruchPunkte().isEmpty());

        answers.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(wizard.showNextStep());
        QCOMPARE(wizard.currentStep()->id(), BescheidpruefungWizard::kStepErgebnisPruefung);
        // Left: the left side is the next step's; the result step, with no
        // point marked, ends the wizard.
        QVERIFY(!wizard.leftSideWidget());
        QCOMPARE(wizard.navigationButtonTexts().forward, QStringLiteral("Fertig"));
    }

    // Every step follows the case: a change made after the check's list was
    // built shows on the overview and in the list when the user goes back
    // to them, and while the list is on screen; the marks stay.
    void everyStepFollowsTheCase()
    {
        const QString wage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
        m_fixture->set(wage, DatenTyp::amount(30000));
        m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
        addDeviatingNotice();
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        wizard.show();
        wizard.start();
        auto* overview = qobject_cast<BescheidpruefungStepBescheiddownload*>(wizard.currentStep()->stepWidget());
        QVERIFY(overview);
        auto* data = qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
        const EuroType before = data->getProgrammBetrag();
        BescheidpruefungStepBescheidpruefung* step = enterCheck(wizard);
        QVERIFY(step);
        const auto now = [data] {
            return data->getBescheidDatenBase()->entry(QStringLiteral("Bruttoarbeitslohn_M"))->getProgrammwertAktuell();
        };
        QCOMPARE(now(), DatenTyp::amount(30000));
        data->getBescheidDatenBase()->entry(QStringLiteral("Bruttoarbeitslohn_M"))->setGelesen(true);
        const QPointer<QWidget> list = step->pageStack()->currentWidget();

        m_fixture->set(wage, DatenTyp::amount(36000));
        QVERIFY(wizard.showPreviousStep());
        QVERIFY(data->getProgrammBetrag() != before);
        QVERIFY(overview->uebersicht()->findChildren<QLabel*>().size() > 0);
        bool shown = false;
        for (const QLabel* label : overview->uebersicht()->findChildren<QLabel*>())
            shown = shown || label->text().contains(data->getProgrammBetrag().getText(2, EuroType::Grouped));
        QVERIFY(shown);
        step->segmentedControl()->setCurrentIndex(2);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(wizard.showNextStep());
        QCOMPARE(now(), DatenTyp::amount(36000));
        QVERIFY(!list);
        QVERIFY(data->getBescheidDatenBase()->entry(QStringLiteral("Bruttoarbeitslohn_M"))->isGelesen());

        // On screen: from the event loop, on the segment the user was on.
        step->segmentedControl()->setCurrentIndex(1);
        const QPointer<QWidget> shownList = step->pageStack()->currentWidget();
        m_fixture->set(wage, DatenTyp::amount(40000));
        QTRY_COMPARE(now(), DatenTyp::amount(40000));
        QVERIFY(!shownList);
        QCOMPARE(step->segmentedControl()->currentIndex(), 1);
        QCOMPARE(step->pageStack()->currentIndex(), 1);
    }

    // The check shows the computation's figures as its page does: the
    // taxable income cut to whole euros, and a result the computation held
    // at its bound marked as not exact.
    void checkShowsTheComputationsFigures()
    {
        m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000.5));
        m_fixture->set(QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), DatenTyp::amount(9000));
        m_fixture->addNotice(BescheidFixture::notice(QStringLiteral("0100000004|B|-100,00\n0502000008|B|25000,00\n")));
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        BescheidpruefungStepBescheidpruefung* step = enterCheck(wizard);
        QVERIFY(step);
        auto* data = qobject_cast<BescheidpruefungWizardData*>(wizard.DataPointer());
        const BescheidVariable* income = data->getBescheidDatenBase()->entry(QStringLiteral("ZuVersteuerndesEinkommen"));
        QVERIFY(income && income->isVorhanden());
        const EuroType taxable = BescheidVariable::betrag(income->getProgrammwertAktuell());
        QVERIFY(taxable.cents() > 0);
        QCOMPARE(taxable.cents() % 100, 0);
        QCOMPARE(BescheidVariable::betrag(income->getProgrammwertAbgabe()), taxable);
        QVERIFY(data->getProgrammHinweis().isEmpty());
        QVERIFY(!step->infocenter()->infoWidget()->textLabel()->text().contains(QStringLiteral("nicht genau")));

        m_fixture->set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp::amount(1e10));
        m_fixture->set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), DatenTyp::amount(1e10));
        QVERIFY(wizard.showPreviousStep());
        auto* overview = qobject_cast<BescheidpruefungStepBescheiddownload*>(wizard.currentStep()->stepWidget());
        auto* note = overview->uebersicht()->findChild<QLabel*>(QStringLiteral("download-ungenau"));
        QVERIFY(note);
        QVERIFY2(note->text().contains(QStringLiteral("20.000.000.000,00 €")) && note->text().contains(QStringLiteral("nicht genau")),
                 qPrintable(note->text()));
        QVERIFY(note->text().startsWith(QStringLiteral("Vom Programm berechnet")));
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        QVERIFY(wizard.showNextStep());
        QVERIFY(step->infocenter()->infoWidget()->textLabel()->text().contains(QStringLiteral("nicht genau")));
    }

    // Agreeing: the box with the office's result over one hidden page;
    // "Fertig" ends the wizard, the fourth button opens "Nach der Abgabe"
    // and keeps the step.
    void checkStepAgreeing()
    {
        addNotice(true);
        FenuTest::RecordingWindow window;
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        BescheidpruefungStepBescheidpruefung* step = enterCheck(wizard);
        QVERIFY(step);
        QVERIFY(!step->pageStack());
        QVERIFY(step->singlePage() && step->singlePage()->isHidden());
        QCOMPARE(step->singlePage()->getFilterModus(), int(BescheidpruefungPruefwidget::Alles));
        QVERIFY(step->printButton()->isHidden());
        QVERIFY(step->findChild<KVO::InfoBox*>()->findChild<QLabel*>() != nullptr);
        QCOMPARE(wizard.forwardButton()->text(), QStringLiteral("Fertig"));
        QCOMPARE(wizard.fourthButtonWidget()->text(), QStringLiteral("Weiter - ohne Prüfung"));
        QVERIFY(!wizard.fourthButtonWidget()->isHidden());

        step->showHideDetails();
        QVERIFY(!step->singlePage()->isHidden());
        QCOMPARE(step->detailsButton()->text(), QStringLiteral("Details ausblenden"));
        QVERIFY(!step->printButton()->isHidden());

        QSignalSpy opened(vnMainWidgetFactory::getMainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        QVERIFY(!wizard.fourthButton());
        QVERIFY(opened.isEmpty());
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), QStringLiteral("NB[B]"));
    }

    // Back from a form opened from a deviation: the option is consumed and
    // the deviation opens; from the unread segment the relevant one shows.
    void checkStepReopensDeviation()
    {
        addDeviatingNotice();
        const int delay = BescheidpruefungStepBescheidpruefung::setReopenDelay(0);
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("Werbungskosten_M")),
                                          QStringLiteral("BescheidpruefungOpenDialogVariable"), OptionSection::Private);
        BescheidpruefungWizard wizard(QStringLiteral("NB[M]\\STLBDIALOG[0](1)"), 1);
        BescheidpruefungStepBescheidpruefung* step = enterCheck(wizard);
        QVERIFY(step);
        step->segmentedControl()->setCurrentIndex(1);
        QCOMPARE(step->pageStack()->currentIndex(), 1);
        QTRY_VERIFY(vnOptionsGlobal::getOptionWithoutStatusCheck(QStringLiteral("BescheidpruefungOpenDialogVariable"),
                                                                 OptionSection::Private)
                        ->data()
                        .toQString()
                        .isEmpty());
        BescheidpruefungStepBescheidpruefung::setReopenDelay(delay);
        QCOMPARE(step->segmentedControl()->currentIndex(), 0);
        auto* relevant = qobject_cast<BescheidpruefungPruefwidget*>(step->pageStack()->currentWidget());
        const QList<KVO::BescheidpruefungPruefAccordion*> accordions = relevant->accordions();
        const auto open = std::find_if(accordions.begin(), accordions.end(), [](KVO::BescheidpruefungPruefAccordion* a) {
            return a->getVariable() == QStringLiteral("Werbungskosten_M");
        });
        QVERIFY(open != accordions.end());
        QTRY_VERIFY((*open)->part()->isOpen());
    }

    // The deviation whose form was opened belongs to its case: another case
    // made active must not reopen it in its own check.
    void openDialogVariableGoesWithTheCase()
    {
        const QString key = QStringLiteral("BescheidpruefungOpenDialogVariable");
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QStringLiteral("Werbungskosten_M")), key,
                                                       OptionSection::Private);
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        QVERIFY(vn_neuesProjekt(other));
        ProjektIndex::setActiveIndex(other);
        QVERIFY(vnOptionsGlobal::getOptionWithoutStatusCheck(key, OptionSection::Private)->data().toQString().isEmpty());
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        DeleteSteuerPtr(other);
    }

    void segmentIds()
    {
        KvoPlatformApi::LogCapture log;
        for (int segment = 0; segment < 4; ++segment)
            QCOMPARE(BescheidpruefungStepBescheidpruefung::getSegmentID(segment), segment);
        QCOMPARE(BescheidpruefungStepBescheidpruefung::getSegmentID(4), -1);
        QCOMPARE(BescheidpruefungStepBescheidpruefung::getSegmentID(-1), -1);
        QCOMPARE(log.count(QStringLiteral("BescheidpruefungStepBescheidpruefung::getSegmentID unbekanntes Segment")), 2);
    }
};

FENU_TEST_MAIN(TestWizard)
#include "tst_wizard.moc"
