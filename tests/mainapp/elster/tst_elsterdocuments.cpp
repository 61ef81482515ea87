#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "elster/retrieval/vastreceiptmodel.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/pdfdocumentsview.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/elsterdokumente.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using FenuTest::RecordingWindow;

const QString kIdNr = QStringLiteral("86095742719");
const QString kIdNrPath = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kWageTax = QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer");

// A PDF of one page.
QByteArray onePagePdf(const QString& text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(200, 200, text);
    }
    return buffer.data();
}

// Keeps a filing of the taxpayer with the files (type, title) in the case.
void keepFiling(const QList<QPair<int, QString>>& files, int owner = 1)
{
    kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, owner);
    QHash<int, int> next;
    for (const auto& [type, title] : files)
        QVERIFY(filing.saveFileData(type, next[type]++, onePagePdf(title), title));
    ModeFixture::activeCase()->Prt()->saveAbgabe(filing);
}

QStringList temporaryCopies()
{
    return QDir(KVO_ApplicationDirectories::getWriteableHomeDir()).entryList({QStringLiteral("tmp_*")}, QDir::Files);
}

// The preview windows open now.
QList<vnFormularPreview*> previews()
{
    QList<vnFormularPreview*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<vnFormularPreview*>(widget); preview && preview->documentsView())
            found.append(preview);
    }
    return found;
}

QStringList titlesOf(vnFormularPreview* preview)
{
    QStringList titles;
    for (const PdfDokument& document : preview->documentsView()->documents())
        titles.append(document.title());
    return titles;
}

void closePreviews()
{
    for (vnFormularPreview* preview : previews())
        delete preview;
}

int send(QWidget& window, unsigned id)
{
    return int(SendQtWmCommand(window, id, 0));
}

// A file stands in place of the user's folder while it lives, so nothing
// can be written there.
class HomeAway
{
public:
    HomeAway() : m_home(QDir::cleanPath(KVO_ApplicationDirectories::getWriteableHomeDir()))
    {
        QVERIFY(QDir().rename(m_home, m_home + QStringLiteral(".away")));
        QFile blocker(m_home);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    ~HomeAway()
    {
        QFile::remove(m_home);
        QDir().rename(m_home + QStringLiteral(".away"), m_home);
    }

private:
    QString m_home;
};

class RefusingDialog : public zWinDialog
{
public:
    RefusingDialog() : zWinDialog(QStringLiteral("AA[M]\\AA0001"), 0) {}
    bool saveInput() override { return false; }
};

DatenTyp printerOption(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Printer);
}

} // namespace

class ElsterDocumentsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_taxOffice;

    void putReceipt(const QString& id, const QList<QPair<QString, QString>>& values)
    {
        TaxOfficeReceipt receipt;
        receipt.id = id;
        receipt.kind = QStringLiteral("Lohnsteuerbescheinigung");
        receipt.year = 2017;
        receipt.idnr = kIdNr;
        receipt.sender = QStringLiteral("Muster GmbH");
        receipt.values = values;
        QString problem;
        QVERIFY(!TaxOfficeFolder().putFile(TaxOfficeFolder::Inbox, id, QStringLiteral(".json"),
                                           receipt.toFileContent(), &problem)
                     .isEmpty());
    }

private slots:
    void initTestCase() { qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(m_taxOffice.path())); }

    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        QDir(m_taxOffice.path()).removeRecursively();
        QDir().mkpath(m_taxOffice.path());
    }

    void cleanup()
    {
        closePreviews();
        ModeFixture::cleanUp();
    }

    // Each send report shows under its stored title or the default one, in
    // one preview; the copies are gone once it shows.
    void sendReportsInOnePreview()
    {
        keepFiling({{kvoAbgabeDaten::Sendebericht, QStringLiteral("Sendebericht 1")},
                    {kvoAbgabeDaten::Sendebericht, QString()},
                    {kvoAbgabeDaten::Sendebericht, QStringLiteral("Sendebericht 3")}});
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, CommandId::SendReportTaxpayer), 1);
        const QList<vnFormularPreview*> shown = previews();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->windowTitle(), QStringLiteral("ELSTER Sendebericht"));
        QCOMPARE(titlesOf(shown.first()),
                 (QStringList{QStringLiteral("Sendebericht 1"), QStringLiteral("ELSTER Sendebericht"),
                              QStringLiteral("Sendebericht 3")}));
        QCOMPARE(shown.first()->documentsView()->shownPages(), 3);
        QVERIFY(temporaryCopies().isEmpty());
    }

    void missingDocumentsAreTold_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("send report") << int(CommandId::SendReportSpouse)
                                     << QStringLiteral("Es ist kein Sendebericht vorhanden.");
        QTest::newRow("filed return") << int(CommandId::FiledReturnSpouse)
                                      << QStringLiteral("Es ist keine versendete Steuererklärung vorhanden.");
    }

    // The taxpayer's filing is none of the spouse's.
    void missingDocumentsAreTold()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        keepFiling({{kvoAbgabeDaten::Sendebericht, QString()}, {kvoAbgabeDaten::ElsterDokument, QString()}});
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(send(window, unsigned(id)), 1);
        QCOMPARE(answers.last().text, text);
        QCOMPARE(answers.last().title, QStringLiteral("Achtung"));
        QVERIFY(previews().isEmpty());
    }

    // Without a cover letter the documents come first; the attachments last
    // under their own name whatever their stored title.
    void filedReturnWithoutCoverLetter()
    {
        keepFiling({{kvoAbgabeDaten::ElsterDokument, QStringLiteral("Hauptvordruck")},
                    {kvoAbgabeDaten::ElsterDokument, QString()},
                    {kvoAbgabeDaten::Anlagen, QStringLiteral("scan.pdf")}});
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QCOMPARE(send(window, CommandId::FiledReturnTaxpayer), 1);
        QCOMPARE(previews().size(), 1);
        QCOMPARE(previews().first()->windowTitle(), QStringLiteral("ELSTER Steuererklärung"));
        QCOMPARE(titlesOf(previews().first()), (QStringList{QStringLiteral("Hauptvordruck"),
                                                            QStringLiteral("ELSTER Dokument"), QStringLiteral("Anlagen")}));
        QVERIFY(temporaryCopies().isEmpty());
        // The main window is dark while the filed return shows.
        QVERIFY(KvoServices::DarkenWidgetRAII::shade());
        previews().first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
    }

    // A copy that cannot be written gets the warning and leaves no file.
    void failedWriteLeavesNoFile()
    {
        keepFiling({{kvoAbgabeDaten::Sendebericht, QString()}, {kvoAbgabeDaten::Sendebericht, QString()}});
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        {
            const HomeAway away;
            QCOMPARE(send(window, CommandId::SendReportTaxpayer), 1);
        }
        QCOMPARE(answers.last().text, QStringLiteral("Der Sendebericht konnte nicht ausgelesen werden. Bitte wenden "
                                                     "Sie sich an unseren Support."));
        QVERIFY(previews().isEmpty());
        QVERIFY(temporaryCopies().isEmpty());
    }

    // Copies are the user's alone and registered for the trash; those
    // written go with their holder, also when a later one failed.
    void copiesArePrivateAndRemoved()
    {
        kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, 1);
        for (int index : {0, 1})
            QVERIFY(filing.saveFileData(kvoAbgabeDaten::Sendebericht, index, onePagePdf(QStringLiteral("a")), QString()));
        QString path;
        {
            FilingCopies copies(filing);
            QVERIFY(copies.write(kvoAbgabeDaten::Sendebericht, 0, QStringLiteral("ELSTER Sendebericht")));
            path = copies.paths().value(0);
            QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                     QFile::Permissions());
            QVERIFY(KvoServices::TemporarilyFilesTrash::instance()->files(1).contains(path));
            {
                const HomeAway away;
                QVERIFY(!copies.write(kvoAbgabeDaten::Sendebericht, 1, QString()));
            }
            QCOMPARE(copies.documents(1).size(), 1);
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(temporaryCopies().isEmpty());
    }

    void previewRestoresOptions_data()
    {
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("result");
        QTest::newRow("previewed") << true << false << 1;
        QTest::newRow("nothing to preview") << false << false << 0;
        QTest::newRow("top dialog refuses") << true << true << 0;
    }

    // The printer options are as before in every case; a failed preview
    // leaves no form viewer behind.
    void previewRestoresOptions()
    {
        QFETCH(bool, withValues);
        QFETCH(bool, refuse);
        QFETCH(int, result);
        if (withValues)
            ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Abgabeart, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::AuswahlStpfl, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::AuswahlGatte, OptionSection::Printer);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        if (refuse)
            GetFensterStack(1)->push(new RefusingDialog);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(ElsterDocumentCommands(window).command(CommandId::ElsterPreviewTaxpayer), result);
        GetFensterStack(1)->KillAll();
        QCOMPARE(printerOption(OptionKey::Abgabeart).toInt(), 1);
        QCOMPARE(printerOption(OptionKey::AuswahlStpfl).toInt(), 0);
        QCOMPARE(printerOption(OptionKey::AuswahlGatte).toInt(), 1);
        if (result == 0)
            QVERIFY(!window.getViewControllerBase()->existViewer(FormViewer));
        else
            QCOMPARE(window.getViewControllerBase()->currentViewId(), int(CommandId::ElsterPreviewTaxpayer));
    }

    void retrievalModes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("loginAsked");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<int>("mode");
        const int none = ElsterDocumentCommands::kNoWizard;
        QTest::newRow("1439 waiting") << 1439 << true << false << false << false << true << 0;
        QTest::newRow("1440") << 1440 << false << false << false << false << false << 1;
        QTest::newRow("1430 active, automatic") << 1430 << false << true << false << true << false << 1;
        QTest::newRow("1430 active") << 1430 << false << true << false << false << false << 0;
        QTest::newRow("1430 inactive") << 1430 << false << false << false << false << false << 1;
        QTest::newRow("1430 inactive, log-in asked") << 1430 << false << false << true << false << false << 0;
        QTest::newRow("1430 waiting, on server") << 1430 << true << true << false << true << true << 3;
        QTest::newRow("1430 waiting, none") << 1430 << true << false << false << false << false << none;
        QTest::newRow("1441") << 1441 << false << false << false << false << false << 2;
        QTest::newRow("1441 waiting, on server") << 1441 << true << false << false << false << true << 3;
    }

    void retrievalModes()
    {
        QFETCH(int, id);
        QFETCH(bool, waiting);
        QFETCH(bool, active);
        QFETCH(bool, loginAsked);
        QFETCH(bool, automatic);
        QFETCH(bool, onServer);
        QFETCH(int, mode);
        ReceiptRetrievalState state;
        state.newReceiptsWaiting = waiting;
        state.serviceActive = active;
        state.loginAsked = loginAsked;
        state.automaticOn = automatic;
        int asked = 0;
        QCOMPARE(ElsterDocumentCommands::retrievalMode(id, state, [&] { return ++asked, onServer; }), mode);
        // The inbox is looked at only when receipts were said to wait.
        QCOMPARE(asked, waiting && id != 1439 && id != 1440 ? 1 : 0);
    }

    // A wage certificate in the inbox: 1430 takes it over, the wage the user
    // entered stays as a hint, 1431 lists the receipt and 1432 posts the
    // list of hints; a second run finds nothing new.
    void retrievalFromTheInbox()
    {
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kIdNrPath, DatenTyp(kIdNr));
        steuer->setValue(kWage, DatenTyp::amount(40000.0));
        putReceipt(QStringLiteral("LSTB-2017-0001"), {{kWage, QStringLiteral("42000.00")}, {kWageTax, QStringLiteral("5000.00")}});
        QVERIFY(TaxOfficeFolder().putFile(TaxOfficeFolder::Inbox, QStringLiteral("kaputt"), QStringLiteral(".json"), "{",
                                          nullptr)
                    .size());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.setProperty("tolm:Abruf-newbelege", true);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(send(window, CommandId::RetrieveReceiptsAutomatic), 1);
        QCOMPARE(window.property("tolm:Abruf-newbelege").toBool(), false);
        QCOMPARE(steuer->getValue(kWageTax), DatenTyp::amount(5000.0));
        QCOMPARE(steuer->getValue(kWage), DatenTyp::amount(40000.0));
        QCOMPARE(steuer->Prt()->getVastDUEHintInfoList().size(), 1);
        const QString summary = answers.last().text;
        QVERIFY2(summary.contains(QStringLiteral("Übernommene Belege: 1")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("kaputt.json")), qPrintable(summary));
        QVERIFY(!window.checkNewAstBelegeWithoutLogin());

        QStringList listed;
        answers.answerDialog([&listed](QDialog& dialog) {
            QAbstractItemModel* model = dialog.findChild<QTableView*>()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                listed.append(model->index(row, VaStReceiptModel::IdColumn).data().toString());
            return int(QDialog::Rejected);
        });
        QCOMPARE(send(window, CommandId::ListRetrievedReceipts), 1);
        QCOMPARE(listed, QStringList{QStringLiteral("LSTB-2017-0001")});

        QCOMPARE(send(window, CommandId::CheckTakenOverReceipts), 1);
        QVERIFY(window.postedCommands().contains(CommandId::ReceiptHintsList));

        QCOMPARE(send(window, CommandId::RetrieveNewReceipts), 1);
        QVERIFY(answers.last().text.startsWith(QStringLiteral("Es liegen keine neuen Belege vor.")));
    }

    // An inbox full of broken files: the message names the first 20 and
    // counts the rest, which the log names.
    void manyBrokenFilesMakeAShortMessage()
    {
        ModeFixture::activeCase()->setValue(kIdNrPath, DatenTyp(kIdNr));
        for (int i = 1; i <= 25; ++i)
            QVERIFY(TaxOfficeFolder()
                        .putFile(TaxOfficeFolder::Inbox, QStringLiteral("kaputt%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral(".json"), "{", nullptr)
                        .size());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(send(window, CommandId::RetrieveNewReceipts), 1);
        const QString text = answers.last().text;
        QVERIFY2(text.contains(QStringLiteral("kaputt20.json")) && !text.contains(QStringLiteral("kaputt21.json")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("… und 5 weitere")), qPrintable(text));
        QVERIFY(text.count(QStringLiteral("<br>")) <= 22);
        for (int i = 21; i <= 25; ++i)
            QVERIFY(log.contains(QStringLiteral("kaputt%1.json").arg(i)));
    }

    // In mode 0 the user picks: an unticked receipt stays in the inbox.
    void choosingTakesTheTicked()
    {
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kIdNrPath, DatenTyp(kIdNr));
        putReceipt(QStringLiteral("A"), {{kWageTax, QStringLiteral("100.00")}});
        putReceipt(QStringLiteral("B"), {{kWage, QStringLiteral("900.00")}});
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        answers.answerDialog([](QDialog& dialog) {
            QAbstractItemModel* model = dialog.findChild<QTableView*>()->model();
            model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
            return int(QDialog::Accepted);
        });
        QCOMPARE(send(window, CommandId::RetrieveReceiptsChoosing), 1);
        QCOMPARE(printerOption(OptionKey::ElsterVaStArt).toInt(), 0);
        QCOMPARE(steuer->getValue(kWageTax), DatenTyp::amount(100.0));
        QVERIFY(steuer->getValue(kWage).isEmptyValue());
        QVERIFY(window.checkNewAstBelegeWithoutLogin());
    }

    void checkOfTakenOverReceipts_data()
    {
        QTest::addColumn<bool>("retrieved");
        QTest::addColumn<QString>("text");
        QTest::newRow("none retrieved") << false
                                        << QStringLiteral("In Ihrer Datei sind noch keine Belege vorhanden. Führen "
                                                          "Sie bitte zunächst den Belegabruf aus.");
        QTest::newRow("no hints") << true
                                  << QStringLiteral("Die Belege wurden erfolgreich in die Steuererklärung übernommen. "
                                                    "Es liegen keine Hinweise vor.");
    }

    void checkOfTakenOverReceipts()
    {
        QFETCH(bool, retrieved);
        QFETCH(QString, text);
        ModeFixture::activeCase()->setValue(kIdNrPath, DatenTyp(kIdNr));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoServices::ScriptedUserInteraction answers;
        if (retrieved) {
            putReceipt(QStringLiteral("A"), {{kWageTax, QStringLiteral("100.00")}});
            QCOMPARE(send(window, CommandId::RetrieveReceiptsAutomatic), 1);
        }
        QCOMPARE(send(window, CommandId::CheckTakenOverReceipts), 1);
        QCOMPARE(answers.last().text, text);
        QVERIFY(!window.postedCommands().contains(CommandId::ReceiptHintsList));
    }

    // A pre-filled data case loses its protocol with every retrieval, also
    // when no wizard ran.
    void retrievalClearsTheProtocolOfAPrefilledCase()
    {
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::VaStFall, OptionSection::FileProperties);
        Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        protocol->Add(Protokoll_::DatenGeaendert, 0, QStringLiteral("N[M]\\N0001"));
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.setProperty("tolm:Abruf-newbelege", true);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(send(window, CommandId::FetchPrefilledData), 1);
        QVERIFY(answers.transcript().isEmpty());
        QVERIFY(protocol->lastChangedDialog().isEmpty());
        QCOMPARE(window.property("tolm:Abruf-newbelege").toBool(), false);
    }

    // The retired commands only log; their aliases reach them as posted commands.
    void retiredCommands()
    {
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        KvoPlatformApi::LogCapture log;
        for (int id : {1436, 1437, 1438})
            QCOMPARE(send(window, unsigned(id)), 1);
        QCOMPARE(log.count(QStringLiteral("sollte nicht mehr aufgerufen werden (")), 3);
        RecordingWindow aliases;
        for (int id : {8832, 8968, 8976})
            QCOMPARE(ElsterDocumentCommands(aliases).command(id), 1);
        QCOMPARE(aliases.postedCommands(), (QList<int>{1436, 1437, 1438}));
        QCOMPARE(log.count(QStringLiteral("sollte nicht mehr aufgerufen werden (")), 3);
    }
};

FENU_TEST_MAIN(ElsterDocumentsTest)
#include "tst_elsterdocuments.moc"
