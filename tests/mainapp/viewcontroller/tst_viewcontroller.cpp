#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/dirs/directories.h"
#include "core/case/steuer.h"
#include "core/commands/commandpayload.h"
#include "core/options/optionnames.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/application/vncommonapplication.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/print/epa.h"
#include "gui/print/vnprintdialog.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/print/vnprinterlist.h"
#include "gui/viewer/formularapp.h"
#include "gui/print/vnfviewtreenode.h"
#include "interview/formularinhalt.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/viewcontroller.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/selectionmessageboxbase.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

using FenuTest::RecordingWindow;

const QString kFirstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kLastName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kStatus = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand");
const QString kBoth = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen");
const QString kAssessment = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart");

// The persons the "Printer" options chose while a print ran.
using PrintedPersons = QList<QPair<int, int>>;

// The controller with what the tests look at: its state, the print dialog
// it is asked for and the "Printer" options while it prints.
class ProbeController : public ViewController
{
public:
    using ViewController::ViewController;
    using ViewController::addFormDirect;

    bool printDialogActive() const { return m_printDialogActive; }
    int printDialogCommand() const { return m_printDialogCommand; }
    int printDialog(int commandId) override
    {
        dialogs.append(commandId);
        return recordOnly ? 1 : ViewController::printDialog(commandId);
    }
    int doPrint(declSlist<DruckSeite>* pages) override
    {
        const QString section = OptionSection::Printer;
        printedWith.append({vnOptionsGlobal::getOptionData(OptionKey::AuswahlStpfl, section).toInt(),
                            vnOptionsGlobal::getOptionData(OptionKey::AuswahlGatte, section).toInt()});
        return recordOnly ? 1 : ViewController::doPrint(pages);
    }

    bool recordOnly = true;
    QList<int> dialogs;
    PrintedPersons printedWith;
};

// A dialog on the window stack that refuses to give way.
class RefusingDialog : public zWinDialog
{
public:
    RefusingDialog() : zWinDialog(QStringLiteral("AA[M]\\AA0001"), 0) {}
    bool saveInput() override { return false; }
};

int send(QWidget& window, unsigned id, unsigned parameter = 0)
{
    return int(SendQtWmCommand(window, id, parameter));
}

QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The titles of the page tree's nodes, depth first.
QStringList treeTitles(const vnFviewTreeNode* node)
{
    QStringList titles{node->title()};
    for (int row = 0; row < node->childCount(); ++row)
        titles += treeTitles(node->child(row));
    return titles;
}

void setPrinter(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Printer);
}

} // namespace

class ViewControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        // No printer of the printing system: the PDF printer is the current one.
        vnPrinterList::setPrinterSource([] { return QStringList(); }, [] { return QString(); });
        QDir(KvoPlatformApi::Directories::saveDir()).removeRecursively();
    }

    void cleanup()
    {
        vnPrinterList::setPrinterSource({}, {});
        ModeFixture::cleanUp();
    }

    // The page commands name the page and its identifier kind; the gap
    // between the two ranges belongs to the framework's base.
    void pageCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("last of kind 3") << 2492 << 3;
        QTest::newRow("first of kind 1") << 2495 << 1;
        QTest::newRow("first of kind 2") << 2596 << 2;
    }

    void pageCommands()
    {
        QFETCH(int, id);
        QFETCH(int, kind);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, unsigned(id)), 1);
        FormularApp* form = window.getViewControllerBase()->getFormularView(false, FormViewer);
        QVERIFY(form);
        QCOMPARE(form->getLastPages(), QList<Identifikator>{Identifikator(id, 0, 3, kind, 0, 0)});
        QCOMPARE(window.getViewControllerBase()->currentViewId(), int(CommandId::ShowPageList));
        // The case lacks the page: the viewer says so.
        QCOMPARE(form->getFormView()->note(), QStringLiteral("Diese Seite gibt es in diesem Fall nicht."));
    }

    // The view entries show the page the program makes for the case, or say
    // in words why the case has none; no internal page number shows.
    void viewEntriesShowTheirPage_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title"); // empty: the case has no such page
        QTest::addColumn<QString>("row");   // a row's label or value the page holds
        QTest::addColumn<QString>("note");
        using namespace CommandId;
        const QString none;
        QTest::newRow("checklist") << int(ChecklistPage) << "Checkliste für den Ausdruck" << "Erklärung unterschreiben" << none;
        QTest::newRow("checklist at filing") << int(ChecklistPageFiling) << "Checkliste für den Ausdruck" << "Belege beifügen" << none;
        QTest::newRow("taxpayer's forms") << int(OverviewTaxpayerPage) << "Formularübersicht der steuerpflichtigen Person"
                                          << "Anlage N – eingegeben" << none;
        QTest::newRow("all forms") << int(OverviewAllPage) << "Übersicht aller Formulare" << "Berechnung" << none;
        QTest::newRow("spouse's forms without a spouse")
            << int(OverviewSpousePage) << none << none
            << "Die Seite „Formularübersicht Ehegatte / Lebenspartner“ gibt es in diesem Fall nicht.";
    }

    void viewEntriesShowTheirPage()
    {
        QFETCH(int, id);
        QFETCH(QString, title);
        QFETCH(QString, row);
        QFETCH(QString, note);
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, unsigned(id)), 1);
        FormularApp* form = window.getViewControllerBase()->getFormularView(false, FormViewer);
        QVERIFY(form);
        QCOMPARE(form->getFormView()->note(), note);
        QCOMPARE(form->getFormView()->documentView() != nullptr, !title.isEmpty());
        if (title.isEmpty())
            return;
        const FormularType contents(ProjektIndex::activeIndex());
        const FormularSeite* page = contents.findPage(form->getLastPages().value(0));
        QVERIFY(page);
        QCOMPARE(page->content().title, title);
        bool found = false;
        for (const FormDocumentRow& line : page->content().rows) {
            QVERIFY2(!line.value.startsWith(QLatin1String("Seite ")), qPrintable(line.value));
            found = found || line.label.contains(row) || line.value == row;
        }
        QVERIFY2(found, qPrintable(row));
    }

    // "Steuerberechnung" shows the computation of the mode: the income tax's
    // assessment, or the reduction application's allowance. A single's
    // training of 2,600 euros over the employee lump sum of 1,000 and past
    // the application limit of 600: 1,600 a year, 133.34 a month.
    void computationOfTheMode_data()
    {
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("notShown");
        const QString taxable = QStringLiteral("Zu versteuerndes Einkommen");
        QTest::newRow("income tax") << ulong(PROGRAM_MODE::EST) << "Einkommensteuererklärung 2017"
                                    << "Berechnung der Einkommensteuer" << QStringList{taxable} << "Jahresfreibetrag";
        QTest::newRow("wage-tax reduction")
            << ulong(PROGRAM_MODE::FREIBETRAG) << "Antrag auf Lohnsteuer-Ermäßigung 2018" << "Berechnung des Freibetrags"
            << QStringList{"<b>Jahresfreibetrag</b></td><td align=\"right\"><b>1.600,00 €</b>", "<b>133,34 €</b>",
                           "zusammen: <b>1.600,00 €</b>"}
            << taxable;
    }

    void computationOfTheMode()
    {
        QFETCH(ulong, mode);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        QFETCH(QString, notShown);
        KVO::Project::setCurrentModi(mode);
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setProgramMode(mode);
        steuer->setValue(kWage, DatenTyp::amount(42000));
        steuer->setValue(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), DatenTyp::amount(2600));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, CommandId::ComputationPages), 1);
        FormularApp* form = window.getViewControllerBase()->getFormularView(false, FormViewer);
        QVERIFY(form);
        const FormularType contents(ProjektIndex::activeIndex());
        QTEST(contents.title(), "document");
        const FormularSeite* page = contents.findPage(form->getLastPages().value(0));
        QVERIFY(page);
        QCOMPARE(page->content().title, title);
        const QString html = page->content().html;
        for (const QString& part : shown)
            QVERIFY2(html.contains(part), qPrintable(part + QLatin1Char('\n') + html));
        QVERIFY(!html.contains(notShown));
    }

    // "Steuerberechnung" shows the result, "Steuerberechnung ausführlich"
    // the detailed page: one after the other, the page changes.
    void computationAndItsDetails_data()
    {
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<QString>("title");
        using namespace CommandId;
        QTest::newRow("result") << QList<int>{ComputationPages} << "Berechnung der Einkommensteuer";
        QTest::newRow("details after the result")
            << QList<int>{ComputationPages, ComputationPagesDetailed} << "Steuerberechnung im Einzelnen";
        QTest::newRow("result after the details")
            << QList<int>{ComputationPagesDetailed, ComputationPages} << "Berechnung der Einkommensteuer";
    }

    void computationAndItsDetails()
    {
        QFETCH(QList<int>, commands);
        QFETCH(QString, title);
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        for (int id : commands)
            QCOMPARE(send(window, unsigned(id)), 1);
        FormularApp* form = window.getViewControllerBase()->getFormularView(false, FormViewer);
        QVERIFY(form);
        const FormularType contents(ProjektIndex::activeIndex());
        const FormularSeite* page = contents.findPage(form->getLastPages().value(0));
        QVERIFY(page);
        QCOMPARE(page->content().title, title);
    }

    // "Formularerfassung (alle Formulare)" once more while every form is
    // shown says so; with a topic filter set it shows every form again.
    void formEntryShownSaysSo()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Formularerfassung2);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, CommandId::FormEntry), 1);
        QCOMPARE(window.getViewControllerBase()->currentViewerType(), SecondFormEntryViewer);
        window.statusBar()->clearMessage();
        QCOMPARE(send(window, CommandId::FormEntry), 1);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Diese Ansicht ist schon geöffnet."));
        window.statusBar()->clearMessage();
        ModeFixture::activeCase()->setMainFilter(1);
        QCOMPARE(send(window, CommandId::FormEntry), 1);
        QCOMPARE(ModeFixture::activeCase()->getMainFilter(), Steuer::kNoFilter);
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
    }

    // From the menu, in every mode that shows the entry, a second
    // "Formularerfassung (alle Formulare)" while every form is shown says so:
    // with the navigation's tree, without it (the theme bar) and with the
    // form entry's own viewer (which the forecast, without a form view, does
    // not have).
    void formEntryShownSaysSoInEveryMode_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("secondViewer");
        QTest::addColumn<bool>("withNavigation");
        const QList<QPair<uint, const char*>> modes{{uint(PROGRAM_MODE::EST), "income tax"},
                                                   {uint(PROGRAM_MODE::FREIBETRAG), "wage-tax reduction"},
                                                   {uint(PROGRAM_MODE::EST_VORSCHAU), "forecast"}};
        for (const auto& mode : modes) {
            QTest::addRow("%s, the navigation's form entry", mode.second) << mode.first << false << true;
            QTest::addRow("%s, the theme bar", mode.second) << mode.first << false << false;
            QTest::addRow("%s, its own viewer", mode.second) << mode.first << true << true;
        }
    }

    void formEntryShownSaysSoInEveryMode()
    {
        QFETCH(uint, mode);
        QFETCH(bool, secondViewer);
        QFETCH(bool, withNavigation);
        if (secondViewer)
            vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Formularerfassung2);
        KVO::Project::setCurrentModi(mode);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        vnCommonApplication::setMainWidget(&window);
        window.show();
        window.slotHandleModiSelection(PROGRAM_MODE(mode), CommandId::NewCase, QString());
        if (withNavigation)
            window.createMainNaviView();
        QCoreApplication::sendPostedEvents();
        const vnCommandDef* command = vnCommandDefinition::instance().command(QStringLiteral("view.formentryall"));
        QVERIFY(command && vnCommandDefinition::applies(*command));
        KvoServices::ScriptedUserInteraction answers;
        const auto click = [command] {
            std::unique_ptr<vnAction> action(vnCommands::getInstance()->createAction(*command, nullptr));
            action->trigger();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
        };
        click();
        window.statusBar()->clearMessage();
        click();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Diese Ansicht ist schon geöffnet."));
    }

    // The computation's pages on screen follow the case when its contents
    // are made anew (an entry stored, an undo, a takeover, the contents
    // dropped): a page chosen in the old tree before the event loop is back
    // shows from the case as it is now, and the tree is built anew.
    void pageViewFollowsTheCase_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("eventLoopFirst");
        for (const char* change : {"stored", "contents dropped", "another case"}) {
            QTest::addRow("%s, chosen at once", change) << change << false;
            QTest::addRow("%s, after the event loop", change) << change << true;
        }
    }

    void pageViewFollowsTheCase()
    {
        QFETCH(QString, change);
        QFETCH(bool, eventLoopFirst);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.show();
        QCOMPARE(send(window, CommandId::ComputationPages), 1);
        FormularApp* form = window.getViewControllerBase()->getFormularView(false, FormViewer);
        QVERIFY(form && form->isActive());
        vnFormPagesView* view = form->getFormView();
        const QStringList before = treeTitles(view->tree());

        if (change == QLatin1String("another case"))
            vn_neuesProjekt(ProjektIndex::activeIndex());
        GetSteuerPtr(ProjektIndex::activeIndex())->setValue(kWage, DatenTyp::amount(30000));
        if (change == QLatin1String("contents dropped"))
            send(window, CommandId::ClearFormContents);
        else
            window.updateSteuerData();
        if (eventLoopFirst)
            QCoreApplication::processEvents();
        QTreeView* tree = view->getFtvBox2();
        tree->setCurrentIndex(tree->model()->index(0, 0));
        emit tree->clicked(tree->currentIndex());
        QCoreApplication::processEvents();

        QVERIFY(form->hasFormData());
        QVERIFY(treeTitles(view->tree()) != before);
        QVERIFY(!view->note().startsWith(QStringLiteral("Es ist kein Fall")));
        QVERIFY(view->documentView());
    }

    // A change made while the print dialog is open (a send from inside it,
    // a print record) holds the page on screen back; it catches up as soon
    // as the dialog closes, without the user leaving the page.
    void pageViewCatchesUpAfterThePrintDialog()
    {
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.show();
        QCOMPARE(send(window, CommandId::ComputationPages), 1);
        ViewControllerBase* controller = window.getViewControllerBase();
        FormularApp* form = controller->getFormularView(false, FormViewer);
        QVERIFY(form && form->isActive());
        QCoreApplication::processEvents();
        KvoServices::ScriptedUserInteraction answers;
        bool heldBack = false;
        answers.answerDialog([&](QDialog&) {
            ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
            QCoreApplication::processEvents();
            heldBack = controller->getPrintInfo()->isBehind();
            return int(QDialog::Rejected);
        });
        QCOMPARE(controller->printDialog(CommandId::StartFilingBatch), 0);
        QVERIFY(heldBack);
        QVERIFY(!controller->getPrintInfo()->isBehind());
        QVERIFY(form->hasFormData());
        QCOMPARE(form->formData(), controller->getFInhalt(false));
    }

    void gapGoesToTheBase()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        ViewControllerBase* controller = window.getViewControllerBase();
        // 2493: the base's print list (viewer 18), 2494: the printer choice.
        vnCommandEvt printList(&window, CommandId::ViewGapFirst);
        QCOMPARE(controller->command(&printList), 1);
        QVERIFY(window.getViewControllerBase()->existViewer(PrintListViewer));
        QCOMPARE(window.getViewControllerBase()->getViewerWidget(false, PrintListViewer)->objectName(),
                 QStringLiteral("vnFormularPreview"));
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(0);
        vnCommandEvt printer(&window, CommandId::ViewGapLast);
        QCOMPARE(controller->command(&printer), 1);
        QCOMPARE(answers.last().title, QStringLiteral("Drucker wählen"));
        QCOMPARE(vnPrinterList::getCurrentPrinter(), vnPrinterList::pdfPrinterName());
    }

    void refusedDialogDropsTheCommand()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* dialog = new RefusingDialog;
        GetFensterStack(1)->push(dialog);
        QCOMPARE(send(window, 2110), 42);
        QCOMPARE(send(window, CommandId::ComputationPages), 42);
        QVERIFY(!window.getViewControllerBase()->existViewer(FormViewer));
        GetFensterStack(1)->KillAll();
    }

    void printDialogState()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        QCOMPARE(send(window, CommandId::PrintDialogState, CommandId::FilingWizard), 1);
        QVERIFY(probe->printDialogActive());
        QCOMPARE(probe->printDialogCommand(), int(CommandId::FilingWizard));
        QCOMPARE(send(window, CommandId::PrintDialogState, 0), 1);
        QVERIFY(!probe->printDialogActive());
        QCOMPARE(probe->printDialogCommand(), int(CommandId::StartFilingBatch));
        window.removeViewController();
        delete probe;
    }

    // A new filing without the option "NeueAbgabe" is the filing of 3065.
    void newFilingIsTheFiling()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        QCOMPARE(send(window, CommandId::NewFiling), 1);
        QCOMPARE(send(window, CommandId::StartFilingBatch), 1);
        QCOMPARE(probe->dialogs, (QList<int>{CommandId::StartFilingBatch, CommandId::StartFilingBatch}));
        window.removeViewController();
        delete probe;
    }

    // With the option "NeueAbgabe" a new filing opens the page of computation
    // and filing where the mode's navigation has it; the wage-tax reduction
    // application has none and files its printout as 3065 does.
    void newFilingWithItsPage_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QList<int>>("dialogs");
        QTest::newRow("income-tax return") << quint32(PROGRAM_MODE::EST) << QList<int>{};
        QTest::newRow("reduction application") << quint32(PROGRAM_MODE::FREIBETRAG)
                                               << QList<int>{CommandId::StartFilingBatch};
    }

    void newFilingWithItsPage()
    {
        QFETCH(quint32, mode);
        QFETCH(QList<int>, dialogs);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        vnOptionsGlobal::updateOptionData(DatenTyp(true), QStringLiteral("NeueAbgabe"), OptionSection::Private);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        QCOMPARE(send(window, CommandId::NewFiling), 1);
        QCOMPARE(probe->dialogs, dialogs);
        window.removeViewController();
        delete probe;
        vnOptionsGlobal::updateOptionData(DatenTyp(false), QStringLiteral("NeueAbgabe"), OptionSection::Private);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    }

    // Before filing with changes since the last input check, the question
    // whether to check first: the check runs instead of the filing, "go on"
    // files, a closed box does neither; ticked, the question is not asked
    // again.
    void inputCheckBeforeFiling_data()
    {
        QTest::addColumn<int>("answer"); // position; -1 closes the box
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("checks");
        QTest::addColumn<bool>("files");
        QTest::newRow("check the input") << 0 << false << true << false;
        QTest::newRow("go on") << 1 << false << false << true;
        QTest::newRow("go on, not again") << 1 << true << false << true;
        QTest::newRow("closed") << -1 << false << false << false;
    }

    void inputCheckBeforeFiling()
    {
        QFETCH(int, answer);
        QFETCH(bool, tick);
        QFETCH(bool, checks);
        QFETCH(bool, files);
        RecordingWindow window;
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::TechhelpGlobalplausiNeedupdate);
        KvoServices::ScriptedUserInteraction script;
        QString checkText;
        if (answer < 0) {
            script.answerNothing();
        } else {
            script.answerDialog([answer, tick, &checkText](QDialog& dialog) {
                checkText = dialog.findChild<QCheckBox*>()->text();
                static_cast<KVO::SelectionMessageBoxBase&>(dialog).setCheckBoxChecked(tick);
                return answer;
            });
        }
        vnCommandEvt filing(&window, CommandId::StartFilingBatch);
        QCOMPARE(probe->command(&filing), 1);

        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Choice);
        QCOMPARE(script.last().title, QStringLiteral("Prüfung der Eingaben"));
        QCOMPARE(script.last().buttons, (QStringList{QStringLiteral("Prüfung der Eingaben"),
                                                     QStringLiteral("Vorgang fortsetzen")}));
        if (answer >= 0) // the option's own check text, its macros expanded
            QCOMPARE(checkText, QStringLiteral("Vor dem Drucken und Abgeben nicht mehr fragen (die Prüfung der "
                                               "Eingaben bleibt im Menü Abgabe)"));
        QCOMPARE(window.commands.contains(CommandId::InputCheck), checks);
        QCOMPARE(probe->dialogs, files ? QList<int>{CommandId::StartFilingBatch} : QList<int>{});

        KvoServices::ScriptedUserInteraction again;
        again.answerChoice(1);
        probe->dialogs.clear();
        QCOMPARE(probe->command(&filing), 1);
        QCOMPARE(again.transcript().size(), tick ? 0 : 1);
        window.removeViewController();
        delete probe;
    }

    // A form that joins the direct form entry brings its hint once.
    void formEntryHintOnce()
    {
        RecordingWindow window;
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        KvoServices::ScriptedUserInteraction script;
        QString shown;
        script.answerDialog([&shown](QDialog& dialog) {
            shown = dialog.findChild<QLabel*>(QStringLiteral("question"))->text();
            return int(QDialog::Accepted);
        });
        probe->addFormDirect(nullptr, nullptr);
        probe->addFormDirect(nullptr, nullptr);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QVERIFY2(shown.contains(QStringLiteral("Formularerfassung hinzugefügt")), qPrintable(shown));
        window.removeViewController();
        delete probe;
    }

    // The quick print chooses the persons by the filing kind, prints, and
    // puts the printer options back from the flag word; declined, it does
    // nothing.
    void quickPrint_data()
    {
        QTest::addColumn<bool>("both");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("textPart");
        QTest::addColumn<PrintedPersons>("printedWith");
        using P = PrintedPersons;
        QTest::newRow("joint, taxpayer") << false << int(CommandId::QuickPrintTaxpayer) << int(KVO::DialogButton::Yes)
                                         << 1 << "Anlagen </h4>" << P{{1, 1}};
        QTest::newRow("joint, spouse") << false << int(CommandId::QuickPrintSpouse) << int(KVO::DialogButton::Yes)
                                       << 1 << "Anlagen </h4>" << P{{1, 1}};
        QTest::newRow("separate, taxpayer") << true << int(CommandId::QuickPrintTaxpayer) << int(KVO::DialogButton::Yes)
                                            << 1 << "für den Steuerpflichtigen" << P{{1, 0}};
        QTest::newRow("separate, spouse") << true << int(CommandId::QuickPrintSpouse) << int(KVO::DialogButton::Yes)
                                          << 1 << "für den Ehepartner" << P{{0, 1}};
        QTest::newRow("declined") << false << int(CommandId::QuickPrintTaxpayer) << int(KVO::DialogButton::No) << 0
                                  << "Anlagen </h4>" << P{};
    }

    void quickPrint()
    {
        QFETCH(bool, both);
        QFETCH(int, id);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, textPart);
        QFETCH(PrintedPersons, printedWith);
        if (both) {
            ModeFixture::activeCase()->setValue(kStatus, DatenTyp(1));
            ModeFixture::activeCase()->setValue(kBoth, DatenTyp(1));
            ModeFixture::activeCase()->setValue(kAssessment, DatenTyp(8));
        }
        // Options before: ELSTER with signature, the taxpayer, a client copy.
        setPrinter(OptionKey::Abgabeart, 4);
        setPrinter(OptionKey::AuswahlStpfl, 1);
        setPrinter(OptionKey::AuswahlGatte, 0);
        setPrinter(OptionKey::AusdruckMandant, 1);
        setPrinter(OptionKey::AusdruckFinanzamt, 0);
        setPrinter(OptionKey::AusdruckEigeneUnterlagen, 0);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* probe = new ProbeController(&window);
        window.useViewController(probe);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(answer);
        QCOMPARE(send(window, unsigned(id)), result);
        QVERIFY(answers.transcript().first().text.contains(textPart));
        QVERIFY(answers.transcript().first().text.contains(QStringLiteral("<i>PDF-Datei</i>")));
        QCOMPARE(probe->printedWith, printedWith);
        const QString section = OptionSection::Printer;
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, section).toInt(), 4);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AuswahlStpfl, section).toInt(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AuswahlGatte, section).toInt(), 0);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AusdruckMandant, section).toInt(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AusdruckFinanzamt, section).toInt(), 0);
        window.removeViewController();
        delete probe;
    }

    // The quick print of a small case writes a PDF with both copies into the
    // save folder, says where, and records the print in the case.
    void quickPrintWritesThePdf()
    {
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kFirstName, DatenTyp(QStringLiteral("Erika")));
        steuer->setValue(kLastName, DatenTyp(QStringLiteral("Mustermann")));
        steuer->setValue(kWage, DatenTyp::amount(42000));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerChoice(KVO::DialogButton::Yes).answerNothing();
        QCOMPARE(send(window, CommandId::QuickPrintTaxpayer), 1);
        const QString folder = KvoPlatformApi::Directories::saveDir();
        const QStringList pdfs = pdfsIn(folder);
        QCOMPARE(pdfs.size(), 1);
        QVERIFY(pdfs.first().startsWith(QLatin1String("Steuerfall_")));
        const QString path = QDir(folder).filePath(pdfs.first());
        QVERIFY(answers.last().text.contains(QStringLiteral("als PDF-Datei gespeichert")));
        QVERIFY(answers.last().text.contains(pdfs.first()));
        QVERIFY(FenuTest::isPrivateFile(path));
        QVERIFY(pdfPages(path) >= 2);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Exemplar für das Finanzamt")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Exemplar für Ihre Unterlagen")));
        QVERIFY(text.contains(QStringLiteral("Erika Mustermann")));
        QVERIFY(text.contains(QStringLiteral("Lohnsteuerbescheinigung")));
        QVERIFY(text.contains(QStringLiteral("42.000,00 €")));
        QVERIFY(text.contains(QStringLiteral("Berechnung der Einkommensteuer")));
        QCOMPARE(steuer->Prt()->getLastAbgabe(3, 3).getVorgangstyp(), int(kvoAbgabeDaten::Druck));
    }

    // Printing alone leaves the case as it was; only the tax office's copy is
    // a filing on paper, recorded in the case, which changes it and says so.
    void onlyTheTaxOfficesCopyIsRecorded_data()
    {
        QTest::addColumn<bool>("taxOffice");
        QTest::newRow("own copy") << false;
        QTest::newRow("tax office's copy") << true;
    }

    void onlyTheTaxOfficesCopyIsRecorded()
    {
        QFETCH(bool, taxOffice);
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(42000));
        steuer->ClearSichernNoetig();
        vnOptionsGlobal::updateOptionData(DatenTyp(taxOffice ? 1 : 0), OptionKey::AusdruckFinanzamt, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::AusdruckEigeneUnterlagen, OptionSection::Printer);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerNothing();
        QCOMPARE(window.getViewControllerBase()->doPrint(nullptr), 1);
        QCOMPARE(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::Druck, 3).getVorgangstyp(),
                 taxOffice ? int(kvoAbgabeDaten::Druck) : 0);
        QCOMPARE(steuer->SichernNoetig() != 0, taxOffice);
        QCOMPARE(window.statusBar()->currentMessage().contains(QStringLiteral("als Abgabe vermerkt")), taxOffice);
        // The save question names the filing until the case is saved.
        QCOMPARE(steuer->Prt()->unsavedAbgabe().isFilled(), taxOffice);
        steuer->ClearSichernNoetig();
        QVERIFY(steuer->Prt()->unsavedAbgabe().isEmpty());
    }

    // "Themenleiste ein/aus" switches the navigation between the theme bar
    // and the tree, kept in "DlgViewer", and makes the navigation anew.
    void themeBarToggles()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.createMainNaviView();
        QCOMPARE(send(window, CommandId::ThemeBar), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::DlgViewer).toInt(), 64);
        QVERIFY(window.getMainNaviView());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Die Navigation zeigt die Themen als Leiste."));
        QCOMPARE(send(window, CommandId::ThemeBar), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::DlgViewer).toInt(), 0);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Die Navigation zeigt die Themen als Baum."));
    }

    // The print dialog's filing kinds: 1 prints and records the print, 2
    // and 4 file through ELSTER (one record per filing, no print record),
    // 2 keeping the cover letter to sign, 4 signed with the certificate
    // after its PIN.
    void printDialogFilingKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("paper") << 1;
        QTest::newRow("ELSTER without certificate") << 2;
        QTest::newRow("ELSTER with certificate") << 4;
    }

    void printDialogFilingKinds()
    {
        QFETCH(int, kind);
        QDir(kvoElsterStapelData().folder()).removeRecursively();
        QTemporaryDir dir;
        const TaxOfficeFolder office(dir.filePath(QStringLiteral("finanzamt")));
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(office.root()));
        const QString pin = QStringLiteral("geheim-4711");
        ElsterCertificate certificate;
        QString problem;
        // The send checks the PIN, not how the key is locked: a cheap derivation.
        QVERIFY(ElsterCertificate::create(QStringLiteral("86095742719"), QStringLiteral("Erika Muster"), pin, &certificate,
                                         &problem, ElsterCertificate::KeyCost::Low));
        QVERIFY(TaxOfficeCertificates::registerCertificate(office, certificate, &problem));
        const QString certificateFile = dir.filePath(QStringLiteral("erika.cert"));
        QFile file(certificateFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(certificate.toFileContent());
        file.close();
        KVO::ElsterSignatureList::add(certificateFile, QStringLiteral("Erika"));

        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(42000));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString"), DatenTyp("86095742719"));
        steuer->setValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide"), DatenTyp("181/815/08155"));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([&](QDialog& dialog) {
            auto* kinds = dialog.findChild<QComboBox*>(QString(OptionKey::Abgabeart));
            kinds->setCurrentIndex(kinds->findData(kind));
            dialog.findChild<QComboBox*>(QStringLiteral("Drucker"))->setCurrentText(vnPrinterList::pdfPrinterName());
            dialog.findChild<QLineEdit*>(QStringLiteral("PdfDatei"))->setText(dir.filePath(QStringLiteral("erklaerung.pdf")));
            return static_cast<vnPrintDialog&>(dialog).takeChoices() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        if (kind == 4)
            answers.answerText(pin);
        answers.answerNothing();
        QCOMPARE(window.getViewControllerBase()->printDialog(CommandId::StartFilingBatch), 1);

        const QList<kvoAbgabeDaten> records = steuer->Prt()->getAllAbgabeDaten(3);
        QCOMPARE(records.size(), 1);
        const kvoAbgabeDaten& record = records.first();
        QCOMPARE(record.getVorgangstyp(), kind == 1 ? int(kvoAbgabeDaten::Druck) : int(kvoAbgabeDaten::ElsterVersand));
        QCOMPARE(record.getAbgabeart(), kind == 1 ? 0 : kind);
        QCOMPARE(record.hasFile(kvoAbgabeDaten::Begleitschreiben), kind == 2);
        QCOMPARE(record.hasFile(kvoAbgabeDaten::ElsterDokument), kind != 1);
        QCOMPARE(record.hasFile(kvoAbgabeDaten::Sendebericht), kind != 1);
        const QStringList handed = QDir(office.path(TaxOfficeFolder::Outbox)).entryList(QDir::Files);
        QCOMPARE(handed.size(), kind == 1 ? 0 : 1);
        if (kind != 1) {
            QFile submission(QDir(office.path(TaxOfficeFolder::Outbox)).filePath(handed.first()));
            QVERIFY(submission.open(QIODevice::ReadOnly));
            QCOMPARE(submission.readAll().contains("\"signature\""), kind == 4);
        }
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("erklaerung.pdf"))));
        qunsetenv(TaxOfficeFolder::rootVariable());
    }

    // The print dialog offers ELSTER for the returns that have its data
    // type; the wage-tax reduction application goes on paper, and the
    // dialog says so.
    void printDialogOffersElsterWhereItApplies_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("income-tax return") << quint32(PROGRAM_MODE::EST) << QList<int>{1, 2, 4};
        QTest::newRow("reduction application") << quint32(PROGRAM_MODE::FREIBETRAG) << QList<int>{1};
    }

    void printDialogOffersElsterWhereItApplies()
    {
        QFETCH(quint32, mode);
        QFETCH(QList<int>, kinds);
        setPrinter(OptionKey::Abgabeart, 4);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        vnPrintDialog dialog(nullptr, nullptr, QString());
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        const auto* offered = dialog.findChild<QComboBox*>(QString(OptionKey::Abgabeart));
        QList<int> shown;
        for (int i = 0; i < offered->count(); ++i)
            shown.append(offered->itemData(i).toInt());
        QCOMPARE(shown, kinds);
        QCOMPARE(offered->currentData().toInt(), kinds.last());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("paperOnly")) != nullptr, kinds.size() == 1);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("ElsterSigArray"))->isHidden(), kinds.size() == 1);
        setPrinter(OptionKey::Abgabeart, 1);
    }

    void printDialogPutsTheReturnOnTheBatch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("ELSTER") << 2;
        QTest::newRow("paper: printed, the flag gone all the same") << 1;
    }

    // After "In den ELSTER-Stapel legen" (1415) the print dialog's filing
    // puts the return on the batch: nothing goes to the office, the case
    // records the waiting filing, the flag is cleared.
    void printDialogPutsTheReturnOnTheBatch()
    {
        QFETCH(int, kind);
        QDir(kvoElsterStapelData().folder()).removeRecursively();
        QTemporaryDir dir;
        const TaxOfficeFolder office(dir.filePath(QStringLiteral("finanzamt")));
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(office.root()));
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(42000));
        setPrinter(OptionKey::AbgabeToStapel, 1);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([&](QDialog& dialog) {
            auto* kinds = dialog.findChild<QComboBox*>(QString(OptionKey::Abgabeart));
            kinds->setCurrentIndex(kinds->findData(kind));
            dialog.findChild<QComboBox*>(QStringLiteral("Drucker"))->setCurrentText(vnPrinterList::pdfPrinterName());
            dialog.findChild<QLineEdit*>(QStringLiteral("PdfDatei"))->setText(dir.filePath(QStringLiteral("erklaerung.pdf")));
            return static_cast<vnPrintDialog&>(dialog).takeChoices() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        QCOMPARE(window.getViewControllerBase()->printDialog(CommandId::StartFilingBatch), 1);
        const QList<kvoAbgabeDaten> records = steuer->Prt()->getAllAbgabeDaten(3);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().getVorgangstyp(),
                 kind == 1 ? int(kvoAbgabeDaten::Druck) : int(kvoAbgabeDaten::ElsterStapel));
        QVERIFY(QDir(office.path(TaxOfficeFolder::Outbox)).entryList(QDir::Files).isEmpty());
        QCOMPARE(kvoElsterStapelData().rows().size(), kind == 1 ? 0 : 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AbgabeToStapel, OptionSection::Printer).toInt(), 0);
        qunsetenv(TaxOfficeFolder::rootVariable());
    }

    // The print dialog sends 3206 on opening and closing; a target that
    // cannot be written gives an error, no file, and "not printed".
    void printDialogToAnUnwritableFile()
    {
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto* probe = new ProbeController(&window);
        probe->recordOnly = false;
        window.useViewController(probe);
        QList<bool> stateWhileOpen;
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([&](QDialog& dialog) {
            stateWhileOpen.append(probe->printDialogActive());
            dialog.findChild<QComboBox*>(QStringLiteral("Drucker"))->setCurrentText(vnPrinterList::pdfPrinterName());
            dialog.findChild<QLineEdit*>(QStringLiteral("PdfDatei"))
                ->setText(QStringLiteral("/proc/fenu-nicht-beschreibbar/erklaerung.pdf"));
            return static_cast<vnPrintDialog&>(dialog).takeChoices() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        answers.answerNothing();
        QCOMPARE(probe->printDialog(CommandId::StartFilingBatch), 0);
        QCOMPARE(stateWhileOpen, QList<bool>{true});
        QVERIFY(!probe->printDialogActive());
        QCOMPARE(answers.last().text.left(41), QStringLiteral("Der Ausdruck konnte nicht erstellt werden"));
        QVERIFY(answers.last().text.contains(QStringLiteral("erklaerung.pdf")));
        QVERIFY(!QFile::exists(QStringLiteral("/proc/fenu-nicht-beschreibbar/erklaerung.pdf")));
        window.removeViewController();
        delete probe;
    }

    // With the archive on, a print also leaves one PDF of the printed pages
    // in the archive folder, named after the case and the time; off, none.
    void printGoesIntoTheArchive_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void printGoesIntoTheArchive()
    {
        QFETCH(bool, on);
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        setPrinter(OptionKey::AusdruckEigeneUnterlagen, 1);
        kvoPdfArchiveSettings::store(on, kvoPdfArchiveSettings::defaultFolder());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerNothing();
        QCOMPARE(window.getViewControllerBase()->doPrint(nullptr), 1);
        const QStringList archived = pdfsIn(kvoPdfArchiveSettings::defaultFolder());
        QCOMPARE(archived.size(), on ? 1 : 0);
        if (!on)
            return;
        QVERIFY2(QRegularExpression(QStringLiteral("^Steuerfall \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d Ausdruck\\.pdf$"))
                     .match(archived.first())
                     .hasMatch(),
                 qPrintable(archived.first()));
        const QString path = QDir(kvoPdfArchiveSettings::defaultFolder()).filePath(archived.first());
        QVERIFY(FenuTest::isPrivateFile(path));
        QVERIFY(pdfText(path).contains(QStringLiteral("42.000,00 €")));
        QVERIFY(QDir(kvoPdfArchiveSettings::defaultFolder()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());
    }

    // An archive folder that cannot be written is told; the print stays done.
    void archiveFolderUnwritable()
    {
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(42000));
        // A folder below a file: no one can make or write it.
        QTemporaryDir parent;
        QFile blocker(parent.filePath(QStringLiteral("datei")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = parent.filePath(QStringLiteral("datei/Archiv"));
        kvoPdfArchiveSettings::store(true, folder);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerNothing();
        QCOMPARE(window.getViewControllerBase()->doPrint(nullptr), 1);
        QVERIFY2(answers.last().text.contains(QStringLiteral("nicht im PDF-Archiv abgelegt")), qPrintable(answers.last().text));
        QVERIFY(pdfsIn(folder).isEmpty());
        QVERIFY(!pdfsIn(KvoPlatformApi::Directories::saveDir()).isEmpty());
    }

    void printWithoutACase()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        DeleteSteuerPtr(ProjektIndex::activeIndex());
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(window.getViewControllerBase()->doPrint(nullptr), 0);
        QCOMPARE(answers.last().text, QStringLiteral("Es sind keine Formulare zum Drucken vorhanden."));
        vn_neuesProjekt(ProjektIndex::activeIndex());
    }

    // A page list travels as a payload id; a missing one ends the command.
    void pageListPayload()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        auto list = std::make_unique<declSlist<Identifikator>>();
        list->append(new Identifikator(2553, 0, 3, 1, 0, 0));
        const unsigned payload = CommandPayload<declSlist<Identifikator>>::put(std::move(list));
        QCOMPARE(send(window, CommandId::ShowPageList, payload), 1);
        QCOMPARE(window.getViewControllerBase()->getFormularView(false, FormViewer)->getLastPages(),
                 QList<Identifikator>{Identifikator(2553, 0, 3, 1, 0, 0)});
        QCOMPARE(CommandPayload<declSlist<Identifikator>>::pending(), 0);
        QCOMPARE(send(window, CommandId::PrintPageList, payload), 1);
        QCOMPARE(send(window, CommandId::SelectInFormView, 0), 1);
    }

    // Without a filing the assessment download says there is nothing to
    // fetch and answers 0; in a sample case it says there is no new notice.
    void assessmentDownload()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(send(window, CommandId::AssessmentDownloadBoth), 0);
        QVERIFY(answers.last().text.contains(QStringLiteral("noch keine Erklärung über ELSTER abgegeben")));
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Musterfall, OptionSection::FileProperties);
        window.setProperty("MusterfallType", 4);
        QCOMPARE(send(window, CommandId::AssessmentDownloadSpouse), 0);
        QCOMPARE(answers.last().title, QStringLiteral("ELSTER-Steuerbescheid herunterladen"));
        QCOMPARE(answers.last().text, QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"));
    }
};

FENU_TEST_MAIN(ViewControllerTest)
#include "tst_viewcontroller.moc"
