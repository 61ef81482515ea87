// The batch takeover: the new names, the report, the scan of a folder tree
// and the run over good, damaged, protected and existing files, cancelling,
// and the command with its refusals and its report.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/casefileerror.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/message/vnmessageex.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/batchtakeoverrun.h"
#include "mainapp/fenuiov1.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <memory>

using CaseFileFixture::CaseContents;
using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kOld = QStringLiteral(".tolm2016");
const QString kNew = QStringLiteral(".tolm2017");

// An earlier income-tax case of the last name.
void writeEarlier(const QString& path, const QString& last, const QString& password = QString())
{
    CaseContents contents;
    contents.year = 2016;
    contents.last = last;
    if (!password.isEmpty())
        contents.digest = PasswordDigest::makeDigest(password);
    CaseFileFixture::writeCase(path, contents);
}

// A scripted step that reads the report box's text and closes it.
ScriptedUserInteraction::DialogStep readReport(QString& shown)
{
    return [&shown](QDialog& box) {
        if (auto* view = box.findChild<QTextBrowser*>())
            shown = view->toPlainText();
        return int(QDialog::Accepted);
    };
}

// Cancels before the file of the index.
class CancelAt : public BatchTakeoverRun::Progress
{
public:
    explicit CancelAt(int index) : m_index(index) {}
    bool beforeFile(int index, const QString&) override { return index != m_index; }

private:
    int m_index;
};

// Answers as a user during the run: at the password question it tries a
// command and closing the window, then presses "Abbrechen" and gives the
// password; the report box is read and closed.
class UserDuringTheRun : public KvoServices::UserInteraction
{
public:
    explicit UserDuringTheRun(FenuTest::RecordingWindow& window) : m_window(window)
    {
        m_previous = install(this);
    }
    ~UserDuringTheRun() override { install(m_previous); }

    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override
    {
        switch (request.kind) {
        case AskKind::OpenFiles: return KvoServices::UserAnswer::withFiles(files);
        case AskKind::Directory: return KvoServices::UserAnswer::withFiles({targetDir});
        case AskKind::Password: {
            commandAllowed = m_window.isCommandAllowed(CommandId::SaveCase);
            closeRefused = m_window.prepareQuitWithoutInteraction() == 1;
            const int before = m_window.commands.size();
            SendQtWmCommand(m_window, CommandId::SaveCase);
            commandTaken = m_window.commands.size() != before;
            vnMainProgressBar::cancel();
            return KvoServices::UserAnswer::withText(QStringLiteral("geheim"));
        }
        case AskKind::Dialog:
            if (auto* view = request.dialog->findChild<QTextBrowser*>())
                report = view->toPlainText();
            return KvoServices::UserAnswer::choice(QDialog::Accepted);
        default: return KvoServices::UserAnswer::none();
        }
    }

    QStringList files;
    QString targetDir;
    bool commandAllowed = true;
    bool closeRefused = false;
    bool commandTaken = true;
    QString report;

private:
    FenuTest::RecordingWindow& m_window;
    UserInteraction* m_previous;
};

bool slotsAsBefore()
{
    return ProjektIndex::activeIndex() == ProjektIndex::defaultIndex()
        && vn_getNextFreeSteuerPtrIndex().slot() == ProjektIndex::kFirstFreeSlot
        && KVO::Project::getCurrentModi() == PROGRAM_MODE::EST;
}

// The files below the folder, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QStringList found;
    collectDueFiles(folder, [] {
        KVO::filterList all;
        all.add(QStringLiteral("alle"), {QStringLiteral("*.tolm2016"), QStringLiteral("*.tolm2017")});
        return all;
    }(), found);
    for (const QString& file : found)
        files.append(QDir(folder).relativeFilePath(file));
    files.sort();
    return files;
}

} // namespace

class BatchTakeoverTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FenuTest::RecordingWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    vnCommandEvt batchCommand(unsigned parameter = 0)
    {
        return vnCommandEvt(m_window.get(), CommandId::BatchTakeover, int(parameter));
    }

private slots:
    void init()
    {
        ModeFixture::startWith();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::UST);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        if (!m_window)
            m_window = std::make_unique<FenuTest::RecordingWindow>();
        m_window->postedCommands();
        m_window->commands.clear();
        m_window->setFName(QString());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanupTestCase()
    {
        m_window.reset();
        ModeFixture::cleanUp();
    }

    void memberCaseNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("year 16") << "meier16.tolm2016" << "meier17.tolm2017";
        QTest::newRow("09 to 10") << "meier09.tolm2016" << "meier10.tolm2017";
        QTest::newRow("05 to 06") << "meier05.tolm2016" << "meier06.tolm2017";
        QTest::newRow("99 to 100") << "meier99.tolm2016" << "meier100.tolm2017";
        QTest::newRow("letter before 4") << "meiera4.tolm2016" << "meiera4.tolm2017";
        QTest::newRow("reads as 0") << "meier00.tolm2016" << "meier00.tolm2017";
        QTest::newRow("a sign is no digit") << "meier-4.tolm2016" << "meier-4.tolm2017";
        QTest::newRow("cut at the last point") << "m.eier16.tolm2016" << "m.eier17.tolm2017";
        QTest::newRow("no extension") << "meier16" << "meier17.tolm2017";
    }

    void memberCaseNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(memberCaseName(name, kNew), expected);
    }

    void targetNames_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen: into the target") << 1 << "/daten/fall.tolm2016" << "/ziel/fall.tolm2017";
        QTest::newRow("chosen: only the suffix")
            << 1 << "/daten/tolm2016.d/fall.tolm2016.tolm2016" << "/ziel/fall.tolm2016.tolm2017";
        QTest::newRow("chosen: no suffix") << 1 << "/daten/fall" << "/ziel/fall.tolm2017";
        QTest::newRow("scan: beside the file") << 4 << "/daten/a.tolm2016/fall.tolm2016"
                                               << "/daten/a.tolm2016/fall.tolm2017";
        QTest::newRow("members: counted on") << 2 << "/plh/ein/meier16.tolm2016" << "/ziel/meier17.tolm2017";
    }

    void targetNames()
    {
        QFETCH(int, source);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QCOMPARE(batchTargetName(BatchSource(source), file, QStringLiteral("/ziel"), kNew), expected);
    }

    void errorEntries()
    {
        const QString entry = batchErrorEntry(CaseFileDamaged, QStringLiteral("/daten/a.tolm2016"));
        QVERIFY2(entry.startsWith(QStringLiteral("Fehler : /daten/a.tolm2016 (")), qPrintable(entry));
        QVERIFY(entry.contains(CaseFileErrors::message(CaseFileDamaged)));
        QVERIFY(batchErrorEntry(1, QStringLiteral("x")).startsWith(QStringLiteral("Fehler : x (")));
        vn_setTestFlags(0x20000);
        QCOMPARE(batchErrorEntry(-101, QStringLiteral("/ziel/a.tolm2017")),
                 QStringLiteral("Fehler [-101] : [/ziel/a.tolm2017]"));
    }

    void reportLists()
    {
        BatchTakeoverReport report;
        QCOMPARE(batchReportHtml(report), QString());
        report.takenOver = QStringList{QStringLiteral("/ziel/<b>a</b>&.tolm2017")};
        QString html = batchReportHtml(report);
        QCOMPARE(html, QStringLiteral("<p><b>Folgende Dateien wurden erfolgreich übernommen</b></p><ol>"
                                      "<li>/ziel/&lt;b&gt;a&lt;/b&gt;&amp;.tolm2017</li></ol><br>"));
        report.loadErrors = QStringList{QStringLiteral("l")};
        report.saveErrors = QStringList{QStringLiteral("s")};
        report.notProcessed = QStringList{QStringLiteral("n")};
        html = batchReportHtml(report);
        const int load = html.indexOf(QStringLiteral("beim Einladen"));
        const int save = html.indexOf(QStringLiteral("Fehler beim Speichern aufgetreten"));
        const int taken = html.indexOf(QStringLiteral("erfolgreich übernommen"));
        const int rest = html.indexOf(QStringLiteral("Nicht bearbeitet (abgebrochen)"));
        QVERIFY2(load >= 0 && load < save && save < taken && taken < rest, qPrintable(html));
    }

    // collectDueFiles follows no link, visits each folder once and skips
    // folders whose name ends with a point.
    void scanOfATree()
    {
        QDir root(m_dir->path());
        QVERIFY(root.mkpath(QStringLiteral("sub/deeper")) && root.mkpath(QStringLiteral("skip.")));
        for (const char* name : {"a.tolm2016", "sub/b.tolm2016", "sub/deeper/c.tolm2017", "skip./d.tolm2016",
                                 "e.umsatz2016"})
            CaseFileFixture::writeBytes(path(QLatin1String(name)), "x");
        QVERIFY(QFile::link(m_dir->path(), path(QStringLiteral("sub/loop"))));
        QVERIFY(QFile::link(path(QStringLiteral("a.tolm2016")), path(QStringLiteral("link.tolm2016"))));
        QCOMPARE(filesBelow(m_dir->path()),
                 (QStringList{QStringLiteral("a.tolm2016"), QStringLiteral("sub/b.tolm2016"),
                              QStringLiteral("sub/deeper/c.tolm2017")}));
        QStringList files;
        QCOMPARE(collectDueFiles(path(QStringLiteral("a.tolm2016")), vnCommonApplication::getFileOpenTypes(2), files), 1);
        QCOMPARE(collectDueFiles(path(QStringLiteral("missing")), vnCommonApplication::getFileOpenTypes(2), files), 0);
    }

    // Good, nested, protected, damaged and existing-target files: each ends in
    // one list, only the good ones are written, nothing is overwritten.
    void runOverATree()
    {
        QDir root(m_dir->path());
        QVERIFY(root.mkpath(QStringLiteral("sub")));
        writeEarlier(path(QStringLiteral("a.tolm2016")), QStringLiteral("Alpha"));
        writeEarlier(path(QStringLiteral("d.tolm2016")), QStringLiteral("Delta"), QStringLiteral("geheim"));
        writeEarlier(path(QStringLiteral("f.tolm2016")), QStringLiteral("Foxtrott"));
        writeEarlier(path(QStringLiteral("sub/b.tolm2016")), QStringLiteral("Bravo"));
        writeEarlier(path(QStringLiteral("sub/c.tolm2016")), QStringLiteral("Charlie"), QStringLiteral("geheim"));
        const QByteArray good = CaseFileFixture::contentsOf(path(QStringLiteral("a.tolm2016")));
        CaseFileFixture::writeBytes(path(QStringLiteral("e.tolm2016")), good.left(good.size() / 2));
        CaseFileFixture::writeBytes(path(QStringLiteral("f.tolm2017")), "bleibt");
        QVERIFY(QFile::link(m_dir->path(), path(QStringLiteral("sub/loop"))));

        QStringList files;
        QCOMPARE(collectDueFiles(m_dir->path(), vnCommonApplication::getFileOpenTypes(2), files), 6);
        files.sort();
        ScriptedUserInteraction script;
        script.answerNothing();                            // d: the password question cancelled
        script.answerText(QStringLiteral("geheim"));      // sub/c
        const BatchTakeoverReport report
            = BatchTakeoverRun(BatchSource::FolderScan, QString(), m_window.get()).run(files, nullptr);

        QCOMPARE(report.loadErrors.size(), 2);
        QVERIFY(report.loadErrors.at(0).contains(path(QStringLiteral("d.tolm2016"))));
        QVERIFY(report.loadErrors.at(0).contains(QStringLiteral("Passwort")));
        QVERIFY(report.loadErrors.at(1).contains(path(QStringLiteral("e.tolm2016"))));
        QCOMPARE(report.saveErrors.size(), 1);
        QVERIFY(report.saveErrors.at(0).contains(path(QStringLiteral("f.tolm2017"))));
        QVERIFY(report.saveErrors.at(0).contains(CaseFileErrors::message(CaseFileExists)));
        QCOMPARE(report.takenOver, (QStringList{path(QStringLiteral("a.tolm2017")), path(QStringLiteral("sub/b.tolm2017")),
                                                path(QStringLiteral("sub/c.tolm2017"))}));
        QCOMPARE(report.loaded, 4);
        QCOMPARE(report.saved, 3);
        QCOMPARE(report.lastCounter, 3);
        QCOMPARE(script.pendingAnswers(), 0);
        QVERIFY(slotsAsBefore());

        QCOMPARE(CaseFileFixture::contentsOf(path(QStringLiteral("f.tolm2017"))), QByteArray("bleibt"));
        QVERIFY(!QFile::exists(path(QStringLiteral("d.tolm2017"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("e.tolm2017"))));
        QCOMPARE(filesBelow(m_dir->path()),
                 (QStringList{QStringLiteral("a.tolm2016"), QStringLiteral("a.tolm2017"), QStringLiteral("d.tolm2016"),
                              QStringLiteral("e.tolm2016"), QStringLiteral("f.tolm2016"), QStringLiteral("f.tolm2017"),
                              QStringLiteral("sub/b.tolm2016"), QStringLiteral("sub/b.tolm2017"),
                              QStringLiteral("sub/c.tolm2016"), QStringLiteral("sub/c.tolm2017")}));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 6);

        // A converted case is one of the program's year, taken over from
        // 2016, and a protected one keeps its protection.
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(path(QStringLiteral("sub/c.tolm2017")), work, 0, nullptr, 0), int(CaseFileOk));
        Steuer* converted = GetSteuerPtr(work);
        QCOMPARE(converted->taxYear(), 2017);
        QCOMPARE(converted->getDatenuebernahmeVeranlagungsjahr(), 2016);
        QCOMPARE(converted->getValue(CaseFileFixture::kLastName).toQString(), QStringLiteral("Charlie"));
        QVERIFY(CasePassword::matches(CasePassword::digestOf(converted), QStringLiteral("geheim")));
        DeleteSteuerPtr(work);

        // A second run into the same names overwrites nothing.
        files.removeAll(path(QStringLiteral("d.tolm2016")));
        files.removeAll(path(QStringLiteral("sub/c.tolm2016")));
        const BatchTakeoverReport again
            = BatchTakeoverRun(BatchSource::FolderScan, QString(), m_window.get()).run(files, nullptr);
        QCOMPARE(again.takenOver, QStringList());
        QCOMPARE(again.saveErrors.size(), 3);
        QCOMPARE(again.lastCounter, 3);
    }

    // A cancel leaves the rest untouched and lists it; a file of another
    // mode is converted in its mode, which is restored afterwards.
    void cancelAfterTheSecondFile()
    {
        CaseContents vat;
        vat.year = 2016;
        vat.mode = PROGRAM_MODE::UST;
        CaseFileFixture::writeCase(path(QStringLiteral("u.umsatz2016")), vat);
        QStringList files{path(QStringLiteral("u.umsatz2016"))};
        for (const char* name : {"a", "b", "c"}) {
            files.append(path(QLatin1String(name) + kOld));
            writeEarlier(files.last(), QLatin1String(name));
        }
        CancelAt cancel(2);
        const QString targetDir = path(QStringLiteral("ziel"));
        QVERIFY(QDir().mkpath(targetDir));
        const BatchTakeoverReport report
            = BatchTakeoverRun(BatchSource::ChosenFiles, targetDir, m_window.get()).run(files, &cancel);
        QVERIFY(report.cancelled);
        const PROGRAM_MODE vatMode = PROGRAM_MODE::UST;
        const QString vatName = QStringLiteral("u") + vnCommonApplication::getCurrentFileExtensionWithPoint(&vatMode);
        QCOMPARE(report.takenOver, (QStringList{QDir(targetDir).filePath(vatName), QDir(targetDir).filePath("a" + kNew)}));
        QCOMPARE(report.notProcessed, files.mid(2));
        QCOMPARE(QDir(targetDir).entryList(QDir::Files | QDir::Hidden), (QStringList{"a" + kNew, vatName}));
        QVERIFY(slotsAsBefore());
    }

    // While the run lasts the window takes no command and does not close;
    // "Abbrechen" stops it after the file, lists the rest and leaves the
    // first takeover's mark.
    void cancelFromTheProgressBar()
    {
        UserDuringTheRun user(*m_window);
        user.targetDir = path(QStringLiteral("ziel"));
        QVERIFY(QDir().mkpath(user.targetDir));
        for (const char* name : {"p", "a", "b"}) {
            user.files.append(path(QLatin1String(name) + kOld));
            writeEarlier(user.files.last(), QLatin1String(name), name[0] == 'p' ? QStringLiteral("geheim") : QString());
        }
        setPrivateOption(QStringLiteral("ESt_ErsteDatenuebernahmeNichtVollendet"), DatenTyp(1));
        vnCommandEvt evt = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 1);
        QVERIFY(!user.commandAllowed);
        QVERIFY(user.closeRefused);
        QVERIFY(!user.commandTaken);
        QVERIFY(m_window->isCommandAllowed(CommandId::SaveCase));
        QVERIFY(!vnMainProgressBar::isVisible());
        QVERIFY2(user.report.contains(QStringLiteral("Nicht bearbeitet (abgebrochen)")), qPrintable(user.report));
        QVERIFY(user.report.contains(user.files.at(1)) && user.report.contains(user.files.at(2)));
        QCOMPARE(QDir(user.targetDir).entryList(QDir::Files | QDir::Hidden), QStringList{"p" + kNew});
        QCOMPARE(privateOption(QStringLiteral("ESt_ErsteDatenuebernahmeNichtVollendet")).toInt(), 1);
        QVERIFY(slotsAsBefore());
    }

    // Parameter 42 scans a folder and saves each case beside its file; an
    // empty scan says so.
    void scanCommand()
    {
        const QString empty = path(QStringLiteral("leer"));
        const QString cases = path(QStringLiteral("faelle/unter"));
        QVERIFY(QDir().mkpath(empty) && QDir().mkpath(cases));
        writeEarlier(QDir(cases).filePath("a" + kOld), QStringLiteral("Anton"));
        QString shown;
        ScriptedUserInteraction script;
        script.answerFiles({empty}).answerDialog(readReport(shown));
        vnCommandEvt nothing = batchCommand(42);
        QCOMPARE(m_window->stapelDatenuebernahme(&nothing), 1);
        QVERIFY2(shown.contains(QStringLiteral("In dem angegeben Verzeichnis [%1] sowie den Unterverzeichnissen")
                                    .arg(empty)),
                 qPrintable(shown));
        QCOMPARE(m_window->postedCommands().last(), int(CommandId::RestartModeSelection));

        script.answerFiles({path(QStringLiteral("faelle"))}).answerDialog(readReport(shown));
        vnCommandEvt scan = batchCommand(42);
        QCOMPARE(m_window->stapelDatenuebernahme(&scan), 1);
        QCOMPARE(CaseFileFixture::lastNameIn(QDir(cases).filePath("a" + kNew)), QStringLiteral("Anton"));
        QVERIFY(shown.contains(QDir(cases).filePath("a" + kNew)));
    }

    // In the help association's edition the members' cases come from the
    // platform's folders after a question; a missing folder is named.
    void memberCasesOfThePlatform()
    {
        ModeFixture::startWith({QStringLiteral("-progid=HQ_TEST_PLH")});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        const QString members = path(QStringLiteral("ein"));
        const QString target = path(QStringLiteral("aus"));
        QVERIFY(QDir().mkpath(target));
        FenuIni settings(QStringLiteral("PLH"));
        settings.writeString(QStringLiteral("Eingabeverzeichnis"), members);
        settings.writeString(QStringLiteral("Ausgabeverzeichnis"), target);

        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Yes);
        vnCommandEvt missing = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&missing), 1);
        QCOMPARE(script.transcript().at(0).title, QStringLiteral("Frage"));
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QVERIFY(script.last().text.contains(members));

        QVERIFY(QDir().mkpath(members));
        writeEarlier(QDir(members).filePath(QStringLiteral("meier16.tolm2016")), QStringLiteral("Meier"));
        script.answerChoice(KVO::DialogButton::Yes).answerDialog([](QDialog&) { return int(QDialog::Accepted); });
        vnCommandEvt run = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&run), 1);
        QCOMPARE(CaseFileFixture::lastNameIn(QDir(target).filePath(QStringLiteral("meier17.tolm2017"))),
                 QStringLiteral("Meier"));
    }

    void unsavedCaseRefuses()
    {
        ScriptedUserInteraction script;
        ModeFixture::activeCase()->SetSichernNoetig();
        vnCommandEvt evt = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 0);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QVERIFY(script.last().text.contains(
            QStringLiteral("Bitte schließen Sie erst den aktiven Fall bevor Sie eine Stapeldatenübernahme beginnen.")));
        QVERIFY(m_window->commands.isEmpty());
    }

    void otherCommandAndNothingChosen()
    {
        vnCommandEvt other(m_window.get(), CommandId::DataTakeover, 0);
        QCOMPARE(m_window->stapelDatenuebernahme(&other), 0);

        ScriptedUserInteraction script;
        script.answerNothing();
        vnCommandEvt evt = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 1);
        // Nothing chosen: the untouched case was not left.
        QVERIFY(m_window->commands.isEmpty());
        QCOMPARE(script.last().kind, AskKind::OpenFiles);
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::RestartModeSelection});
        QCOMPARE(script.last().title, QStringLiteral("Bitte wählen Sie eine oder mehrere Dateien für die "
                                                     "Stapelübernahme aus"));

        // With a case open, the cancelled choice leaves it open.
        m_window->commands.clear();
        m_window->setCaseOpen(true);
        script.answerNothing();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 1);
        QVERIFY(m_window->postedCommands().isEmpty());
    }

    void manyFilesDeclined()
    {
        QStringList files;
        for (int i = 0; i < 51; ++i)
            files.append(path(QStringLiteral("f%1.tolm2016").arg(i)));
        ScriptedUserInteraction script;
        script.answerFiles(files).answerFiles({m_dir->path()}).answerChoice(KVO::DialogButton::No);
        vnCommandEvt evt = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 1);
        QCOMPARE(script.last().title, QStringLiteral("Achtung"));
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::RestartModeSelection});
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    }

    // The command over chosen files: the report box, its file in the data
    // folder with the paths escaped, and the first takeover marked done.
    void commandShowsAndKeepsTheReport()
    {
        const QString source = path(QStringLiteral("<b>x&y.tolm2016"));
        writeEarlier(source, QStringLiteral("Xaver"));
        const QString targetDir = path(QStringLiteral("ziel"));
        QVERIFY(QDir().mkpath(targetDir));
        setPrivateOption(QStringLiteral("ESt_ErsteDatenuebernahmeNichtVollendet"), DatenTyp(1));
        QString shown;
        ScriptedUserInteraction script;
        script.answerFiles({source}).answerFiles({targetDir}).answerDialog(readReport(shown));
        vnCommandEvt evt = batchCommand();
        QCOMPARE(m_window->stapelDatenuebernahme(&evt), 1);
        QCOMPARE(script.last().title, QStringLiteral("Ergebnis der Stapeldatenübernahme"));
        const QString converted = QDir(targetDir).filePath(QStringLiteral("<b>x&y.tolm2017"));
        QVERIFY2(shown.contains(converted), qPrintable(shown));
        QCOMPARE(CaseFileFixture::lastNameIn(converted), QStringLiteral("Xaver"));
        const QString written = QString::fromUtf8(
            CaseFileFixture::contentsOf(vn_messageExFilePath(QStringLiteral("StapeldatenübernahmeErgebnis.html"))));
        QVERIFY(written.contains(converted.toHtmlEscaped()));
        QVERIFY(!written.contains(QStringLiteral("<b>x&y")));
        QCOMPARE(privateOption(QStringLiteral("ESt_ErsteDatenuebernahmeNichtVollendet")).toInt(), 0);
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::CloseCase});
    }
};

FENU_TEST_MAIN(BatchTakeoverTest)
#include "tst_batchtakeover.moc"
