// The main window's case files: loading with its result codes and
// earlier-year routes, the case password, save and save-as with their target
// checks, the proposed name, the save question and the recent-project list.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "modefixture.h"
#include "mvpeer.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/global/coreglobals.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/recent/recentprojectlist.h"
#include "elster/history/prt.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/mainwindow/autosave.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "services/logbook/fabudueassi.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiosave.h"
#include "mandverw/mvmsg.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QSqlQuery>
#include <QStatusBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <memory>

using CaseFileFixture::CaseContents;
using CaseFileFixture::contentsOf;
using CaseFileFixture::kFirstName;
using CaseFileFixture::kLastName;
using CaseFileFixture::writeBytes;
using CaseFileFixture::writeCase;
using ModeFixture::activeCase;
using KVO::DialogButton;
using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kPassword = QStringLiteral("Kirchensteuer!9");

// The option file as another reader finds it once control is back in the
// event loop.
QString optionFileText()
{
    QCoreApplication::processEvents();
    return QString::fromUtf8(contentsOf(KvoPlatformApi::OptionStore::defaultPath()));
}

QString lastNameOfActiveCase()
{
    return activeCase()->getValue(kLastName).toQString();
}

// The main window as the program makes it: it runs its commands and saves.
std::unique_ptr<FenuTest::RecordingWindow> makeWindow()
{
    return std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
}

// A page of the work area, as a mode switch's queued work builds one.
class PageWhileRead : public zWinDialog
{
public:
    PageWhileRead() : zWinDialog(QStringLiteral("AA[M]\\AA0001"), 0) {}
};

// Runs once in the next read of a case file's rows, on the thread that
// reads them.
std::function<void()>& duringNextRead()
{
    static std::function<void()> work;
    static const bool hooked = (CaseStore::addRecordHook({[](Steuer&) {
                                                              if (auto run = std::exchange(duringNextRead(), {}))
                                                                  run();
                                                              return true;
                                                          },
                                                          {}, {}}),
                                true);
    Q_UNUSED(hooked);
    return work;
}

// Notes for every question whether the main window was darkened.
class DarkeningRecorder : public ScriptedUserInteraction
{
public:
    QList<bool> darkened;

    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override
    {
        darkened.append(KvoServices::DarkenWidgetRAII::shade() != nullptr);
        return ScriptedUserInteraction::ask(request);
    }
};

} // namespace

class CaseFilesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_digest;
    std::unique_ptr<FenuTest::RecordingWindow> m_window;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // An open case with unsaved changes, named after a file of its own.
    void openPreviousCase()
    {
        vn_neuesProjekt(ProjektIndex::activeIndex())->setValue(kLastName, DatenTyp("Vorher"));
        m_window->setFName(filePath(QStringLiteral("vorher.tolm2017")));
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
    }

private slots:
    void initTestCase()
    {
        m_digest = PasswordDigest::makeDigest(kPassword);
    }

    void init()
    {
        CaseFileFixture::startAfresh();
        FenuTest::startWith();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::UST
                                       | PROGRAM_MODE::EUE | PROGRAM_MODE::EST_VORSCHAU);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        GetGlobal()->SetfileDir(m_dir.path());
        m_window = makeWindow();
    }

    void cleanup()
    {
        m_window.reset();
        CaseStore::setSaveInterruptionForTests(nullptr);
        LockFile::cleanUpLockFile();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(filePath(name));
    }

    // What a load makes of a file: the answer, the message, the case name and
    // the case in the slot afterwards.
    void loadResults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title"); // empty: nothing is shown
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");  // "file", "previous" or "none"
        QTest::addColumn<QString>("holds"); // last name in the active case
        QTest::newRow("good file") << "good" << 1 << QString() << QString() << "file" << "Muster";
        QTest::newRow("newer version") << "newer" << 1 << "Hinweis" << CaseFileErrors::message(CaseFileNewerVersion)
                                       << "file" << "Muster";
        QTest::newRow("other mode") << "other mode" << 0 << "Fehler" << CaseFileErrors::message(CaseFileOtherMode)
                                    << "previous" << "Vorher";
        QTest::newRow("other program") << "other program" << 0 << "Fehler"
                                       << CaseFileErrors::message(CaseFileOtherProgram) << "previous" << "Vorher";
        QTest::newRow("not a case") << "text" << 0 << "Fehler" << CaseFileErrors::message(CaseFileNotACaseFile)
                                    << "previous" << "Vorher";
        QTest::newRow("truncated") << "truncated" << 0 << "Fehler" << CaseFileErrors::message(CaseFileDamaged)
                                   << "previous" << "Vorher";
        // No amount a double cannot keep to the cent: it would be saved back as another.
        QTest::newRow("amount of 23 digits") << "huge amount" << 0 << "Fehler" << CaseFileErrors::message(CaseFileDamaged)
                                             << "previous" << "Vorher";
        QTest::newRow("empty file") << "empty" << 0 << "Fehler" << CaseFileErrors::message(CaseFileNotACaseFile)
                                    << "previous" << "Vorher";
        QTest::newRow("missing") << "missing" << 0 << QString() << QString() << "previous" << "Vorher";
        QTest::newRow("the open file") << "open" << 0 << QString() << QString() << "previous" << "Vorher";
        // An earlier income-tax file is taken over (tests/mainapp/duetakeover).
        // The profit determination's takeover refuses a case without
        // bookkeeping, naming it.
        QTest::newRow("earlier profit file") << "earlier profit" << 0 << "Fehler"
                                             << "Die Daten wurden nicht übernommen." << "previous" << "Vorher";
        QTest::newRow("pre-release build") << "pre-release" << 0 << "Fehler"
                                           << CaseFileErrors::message(CaseFilePreRelease) << "previous" << "Vorher";
        QTest::newRow("pre-release build, developer test flag")
            << "pre-release, flag" << 1 << "Hinweis" << "<p>Die Datei " << "file" << "Muster";
    }

    void loadResults()
    {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(QString, holds);

        QString path = filePath(QStringLiteral("fall.tolm2017"));
        CaseContents contents;
        if (kind.startsWith(QLatin1String("earlier")))
            contents.year = 2016;
        if (kind == QLatin1String("other mode"))
            contents.mode = PROGRAM_MODE::UST;
        if (kind == QLatin1String("earlier profit"))
            contents.mode = PROGRAM_MODE::EUE;
        writeCase(path, contents);
        if (kind == QLatin1String("newer"))
            CaseFileFixture::runSql(
                path, {CaseFileFixture::headerUpdate(QStringLiteral("program_version"), QStringLiteral("18.0.9"))});
        else if (kind == QLatin1String("other program"))
            CaseFileFixture::runSql(path,
                                    {CaseFileFixture::headerUpdate(QStringLiteral("program_id"), QStringLiteral("1"))});
        else if (kind == QLatin1String("huge amount"))
            CaseFileFixture::runSql(path, {QStringLiteral("INSERT INTO case_values VALUES ('G_[M]\\G0001_\\g1_Gewinn', 'W', "
                                                          "'99999999999999999999999')")});
        else if (kind == QLatin1String("text"))
            writeBytes(path, "Name;Betrag\nMuster;12\n");
        else if (kind == QLatin1String("truncated"))
            writeBytes(path, contentsOf(path).left(contentsOf(path).size() / 2));
        else if (kind == QLatin1String("empty"))
            writeBytes(path, QByteArray());
        else if (kind == QLatin1String("missing"))
            QFile::remove(path);
        else if (kind.startsWith(QLatin1String("pre-release")))
            CaseFileFixture::runSql(path,
                                    {CaseFileFixture::headerUpdate(QStringLiteral("prerelease"), QStringLiteral("1"))});
        if (kind == QLatin1String("pre-release, flag"))
            vn_setTestFlags(CaseFileVersion::kOpenPreReleaseTestFlag);
        openPreviousCase();
        if (kind == QLatin1String("open"))
            path = m_window->getFName();
        const QString previous = m_window->getFName();
        const QByteArray before = contentsOf(path);

        ScriptedUserInteraction script;
        script.answerText(QString()); // a password question would be answered with nothing
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), answer);

        QList<KvoServices::TranscriptEntry> shown = script.transcript();
        QCOMPARE(shown.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) {
            QCOMPARE(shown.first().title, title);
            QVERIFY2(shown.first().text.startsWith(message), qPrintable(shown.first().text));
            // Every message about a file names it.
            QVERIFY2(shown.first().text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.first().text));
        }
        const QString expectedName = name == QLatin1String("file") ? path
            : name == QLatin1String("previous")                     ? previous
                                                                    : QString();
        QCOMPARE(m_window->getFName(), expectedName);
        QCOMPARE(lastNameOfActiveCase(), holds);
        // A load never writes: the file is as it was.
        QCOMPARE(contentsOf(path), before);
        // Nothing is handed over to a takeover selection that is not there.
        QVERIFY(
            vnOptionsGlobal::getOptionData(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl, OptionSection::Private)
                .toQString()
                .isEmpty());
        if (answer == 1 && name == QLatin1String("file"))
            QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::KeinFallAngelegt, OptionSection::Private).toInt(), 0);
    }

    void emptyPathAsksForTheFile()
    {
        const QString path = filePath(QStringLiteral("gewaehlt.tolm2017"));
        writeCase(path, CaseContents());
        openPreviousCase();
        const QString previous = m_window->getFName();
        ScriptedUserInteraction script;
        script.answerNothing();
        QCOMPARE(FenuTest::loadThroughGate(*m_window, QString(), 0, false), 0);
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QCOMPARE(m_window->getFName(), previous);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Vorher"));

        script.answerFiles({path});
        QCOMPARE(FenuTest::loadThroughGate(*m_window, QString(), 0, false), 1);
        QCOMPARE(m_window->getFName(), path);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Muster"));
    }

    // A forced takeover of a file of the profit program sets the tax year
    // after the file's; the takeover itself is not built yet, so the file is
    // not loaded and the user is told.
    void forcedTakeoverOfAProfitFile()
    {
        const QString path = filePath(QStringLiteral("betrieb.eur2017"));
        CaseContents contents;
        contents.mode = PROGRAM_MODE::EUE;
        writeCase(path, contents);
        CaseFileFixture::runSql(path,
                                {CaseFileFixture::headerUpdate(QStringLiteral("program_id"),
                                                               QString::number(CaseFileVersion::kProfitProgramId))});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(true), OptionKey::DueErzwingen, OptionSection::Private);
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 0);
        QCOMPARE(GetGlobal()->getSteuerjahr(), 2018);
        QVERIFY(m_window->loads.isEmpty());
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EUE);
    }

    void logbookTakeoverAsksBeforeDiscarding()
    {
        openPreviousCase();
        const QString previous = m_window->getFName();
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel);
        QCOMPARE(m_window->launchFabuDueassi(m_window.get(), 0, QString()), 16);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
        QCOMPARE(m_window->getFName(), previous);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Vorher"));

        // The value 1 passes the gate as well: with the change given up it
        // asks nothing and runs the assistant, here with the name page
        // first; cancelled, it leaves an unnamed case.
        activeCase()->ClearSichernNoetig();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FAHRTENBUCH);
        QStringList pages;
        script.answerDialog([&pages](QDialog& dialog) {
            for (const kvoOverlayWizzardPage* page : static_cast<FabuDueassiDialog&>(dialog).pages())
                pages.append(QString::number(page->resId()));
            return int(QDialog::Rejected);
        });
        QCOMPARE(m_window->launchFabuDueassi(m_window.get(), 1, QString()), 0);
        QCOMPARE(pages, (QStringList{"21001", "21002", "21003", "21004"}));
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(m_window->getFName(), QString());
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::FAHRTENBUCH);
        QCOMPARE(GetGlobal()->IsImport(), 0);
    }

    // Cancelled from the open logbook case, the assistant leaves it as it
    // was: its name, its logbook, nothing closed.
    void cancelledLogbookTakeoverKeepsTheOpenCase()
    {
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FAHRTENBUCH);
        KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
        openPreviousCase();
        const QString open = m_window->getFName();
        FabuDB* db = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())->database();
        QSqlQuery query = db->query();
        QVERIFY(db->exec(query, QStringLiteral("INSERT INTO fabuFahrzeuge VALUES(1, 'L-AV 1', 0, '', 0, 0, 0, '', 0, 0, 0, "
                                               "1, 1, 1, 1000, 0, 0, '', '', '', '')")));
        activeCase()->ClearSichernNoetig();
        ScriptedUserInteraction script;
        script.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        QVERIFY(m_window->launchFabuDueassi(m_window.get(), 0, QString()) != 16);
        QCOMPARE(m_window->getFName(), open);
        QCOMPARE(GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())
                     ->database()
                     ->value(QStringLiteral("SELECT Kennzeichen FROM fabuFahrzeuge"))
                     .toString(),
                 QStringLiteral("L-AV 1"));
        QVERIFY(!m_window->postedCommands().contains(CommandId::CloseCase));
        QCOMPARE(GetGlobal()->IsImport(), 0);
    }

    // An earlier logbook opened runs the assistant on that file: a new
    // logbook case of the year with last year's vehicles and drivers.
    void earlierLogbookRunsTheAssistant()
    {
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FAHRTENBUCH);
        const QString path = filePath(QStringLiteral("vogt.fabu2016"));
        {
            const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
            Steuer* earlier = vn_neuesProjekt(slot);
            earlier->setProgramMode(PROGRAM_MODE::FAHRTENBUCH);
            earlier->setTaxYear(2016);
            earlier->setProperty(QStringLiteral("FallName"), DatenTyp(QStringLiteral("Vogt 2016")));
            FabuDB& db = *GetFabuGlobalExternal(slot.slot())->database();
            QSqlQuery query = db.query();
            QVERIFY(db.exec(query, QStringLiteral("INSERT INTO fabuFahrer VALUES(1, 'Vogt', 'Anna', '', '', '')")));
            QVERIFY(db.exec(query, QStringLiteral("INSERT INTO fabuFahrzeuge VALUES(1, 'L-AV 1', 0, '', 0, 0, 0, '', 0, 0, 0, 1, 1, 1, "
                                                  "1000, 0, 0, '', '', '', '')")));
            QCOMPARE(CaseStore::save(path, slot), int(CaseFileOk));
            DeleteSteuerPtr(slot);
        }
        openPreviousCase();
        ScriptedUserInteraction script;
        QString proposed;
        script.answerDialog([&proposed](QDialog& dialog) {
            auto& wizard = static_cast<FabuDueassiDialog&>(dialog);
            proposed = wizard.currentPage()->findChild<QLineEdit*>(QStringLiteral("datei"))->text();
            for (int page = 0; page < 3; ++page)
                wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        script.answerNothing();
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 16);
        QCOMPARE(proposed, path);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        // What the earlier logbook lacks is not offered.
        QCOMPARE(script.last().text,
                 QStringLiteral("Aus dem Fahrtenbuch &quot;vogt.fabu2016&quot; wurden übernommen: 1 Fahrzeug, 1 Fahrer."));
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::FAHRTENBUCH);
        QCOMPARE(activeCase()->property(QStringLiteral("FallName")).toQString(), QStringLiteral("Vogt 2016"));
        // The name the assistant was given names the new case's file.
        QCOMPARE(m_window->defaultSaveAsName(ProjektIndex::activeIndex()), QStringLiteral("Vogt 2016 - Fahrtenbuch 2017.fabu2017"));
        QCOMPARE(activeCase()->taxYear(), 2017);
        QCOMPARE(GetFabuGlobalExternal(ProjektIndex::activeIndex().slot())
                     ->database()
                     ->value(QStringLiteral("SELECT Kennzeichen FROM fabuFahrzeuge"))
                     .toString(),
                 QStringLiteral("L-AV 1"));
        QCOMPARE(m_window->getFName(), QString());
        QVERIFY(m_window->loads.isEmpty());
        QCOMPARE(GetGlobal()->IsImport(), 0);
    }

    // The sample case exists for the cash-basis profit only, in the save or
    // the program's folder.
    void sampleCaseFile()
    {
        QVERIFY(vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE::EST, true).isEmpty());
        QVERIFY(!m_window->fileExists(PROGRAM_MODE::EST, true));
        const QString path = vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE::EUE, true);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("muster.eur2017"));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(GetGlobal()->getSaveDir()).absoluteFilePath());
        QVERIFY(!m_window->fileExists(PROGRAM_MODE::EUE, true));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        writeBytes(path, "x");
        QVERIFY(m_window->fileExists(PROGRAM_MODE::EUE, true));
        QFile::remove(path);
    }

    // Client management's client block names the client; outside both
    // modes the text is empty.
    void clientText()
    {
        KvoPlatformApi::LogCapture log;
        QVERIFY(m_window->property("MandantText").toString().isEmpty());
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
        const QString block = m_window->property("MandantText").toString();
        QVERIFY(block.startsWith(QStringLiteral("<p><b>Name:</b><br>")));
        QVERIFY(block.contains(QStringLiteral("<p><b>Mandanten-Nr.:</b><br>")));
        QVERIFY(!log.contains(QStringLiteral("ist in dieser Ausbaustufe nicht verfügbar")));
    }

    // An import load of a current-year file loads it as it is where the
    // current mode opens its mode (the wage-tax reduction and the income-tax
    // forecast open each other's files); any other is refused with -7.
    void otherModeRetry_data()
    {
        QTest::addColumn<quint32>("fileMode");
        QTest::addColumn<quint32>("currentMode");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("loads");
        QTest::newRow("reduction file in the forecast")
            << quint32(PROGRAM_MODE::FREIBETRAG) << quint32(PROGRAM_MODE::EST_VORSCHAU) << 0 << QList<int>{1};
        QTest::newRow("forecast file in the reduction")
            << quint32(PROGRAM_MODE::EST_VORSCHAU) << quint32(PROGRAM_MODE::FREIBETRAG) << 0 << QList<int>{1};
        QTest::newRow("VAT file in the forecast") << quint32(PROGRAM_MODE::UST) << quint32(PROGRAM_MODE::EST_VORSCHAU)
                                                  << int(CaseFileOtherMode) << QList<int>{1};
    }

    void otherModeRetry()
    {
        QFETCH(quint32, fileMode);
        QFETCH(quint32, currentMode);
        QFETCH(int, result);
        QFETCH(QList<int>, loads);
        const QString path = filePath(QStringLiteral("modus.tolm2017"));
        CaseContents contents;
        contents.mode = fileMode;
        writeCase(path, contents);
        KVO::Project::setCurrentModi(currentMode);
        const std::optional<CasePassage> passage = m_window->passCaseGate();
        QVERIFY(passage);
        QCOMPARE(m_window->loadProjectDB(*passage, path, ProjektIndex::activeIndex().slot(), 1, nullptr, 0), result);
        QCOMPARE(m_window->loads, loads);
    }

    void casePassword_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("answers"); // a null entry cancels or closes
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right") << "plain" << QStringList{kPassword} << 1 << true;
        QTest::newRow("wrong") << "plain"
                               << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString()}
                               << 4 << false;
        QTest::newRow("cancelled") << "plain" << QStringList{QString()} << 1 << false;
        QTest::newRow("asked before the load") << "vetted" << QStringList() << 0 << true;
        QTest::newRow("asked before for another file") << "vetted other" << QStringList{QString()} << 1 << false;
        QTest::newRow("stale mark of a question") << "stale mark" << QStringList{QString()} << 1 << false;
        QTest::newRow("developer test flag") << "test flag" << QStringList{QString()} << 1 << false;
        QTest::newRow("I/O test run, cancelled") << "iotest" << QStringList{QString()} << 1 << false;
        QTest::newRow("I/O test run, right") << "iotest" << QStringList{kPassword} << 1 << true;
        QTest::newRow("newer version") << "newer" << QStringList{QString()} << 2 << false;
    }

    void casePassword()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, answers);
        QFETCH(int, questions);
        QFETCH(bool, opened);
        const QString path = filePath(QStringLiteral("geschuetzt.tolm2017"));
        CaseContents contents;
        contents.digest = m_digest;
        writeCase(path, contents);
        if (situation == QLatin1String("newer")) {
            CaseFileFixture::runSql(
                path, {CaseFileFixture::headerUpdate(QStringLiteral("program_version"), QStringLiteral("18.0.9"))});
            answers.prepend(QString()); // closes the hint about the newer version
        }
        if (situation.startsWith(QLatin1String("vetted"))) {
            const QString vetted =
                situation == QLatin1String("vetted") ? m_digest : PasswordDigest::makeDigest(QStringLiteral("x"));
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(vetted), OptionKey::TempPasswort,
                                                           OptionSection::Private);
        }
        if (situation.startsWith(QLatin1String("vetted")) || situation == QLatin1String("stale mark"))
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::PasswortAbgefragt,
                                                           OptionSection::Private);
        if (situation == QLatin1String("test flag"))
            vn_setTestFlags(2);
        if (situation == QLatin1String("iotest"))
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-iotest")});
        openPreviousCase();

        DarkeningRecorder script;
        CaseFileFixture::answerInOrder(script, answers);
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), opened ? 1 : 0);
        vn_setTestFlags(0);
        QCOMPARE(script.transcript().size(), questions);
        QCOMPARE(script.pendingAnswers(), 0);
        // The password is asked over the darkened window; the load's own
        // messages are not.
        for (int i = 0; i < questions; ++i) {
            if (script.transcript().at(i).kind == AskKind::Password)
                QVERIFY(script.darkened.at(i));
            if (script.transcript().at(i).title == QLatin1String("Hinweis"))
                QVERIFY(!script.darkened.at(i));
        }
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
        QCoreApplication::processEvents();
        if (opened) {
            QCOMPARE(m_window->getFName(), path);
            QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Muster"));
            QVERIFY(!m_window->commands.contains(CommandId::CloseCase));
        } else {
            // Nothing of the refused case stays: an empty unnamed case, then the
            // close command, which asks nothing and uses up the skip.
            QVERIFY(m_window->getFName().isEmpty());
            QVERIFY(activeCase()->isAllEmpty());
            QVERIFY(CasePassword::digestOf(activeCase()).isEmpty());
            QCOMPARE(m_window->commands, QList<int>{CommandId::CloseCase});
            QCOMPARE(script.transcript().size(), questions);
            QCOMPARE(
                vnOptionsGlobal::getOptionData(OptionKey::UeberspringeFrageNachNeuemProjekt, OptionSection::Private)
                    .toInt(),
                0);
        }
        // The question's state lives for one load; neither password nor
        // digest ever reaches the option file.
        QVERIFY(!CasePassword::wasQueryPassed());
        QVERIFY(CasePassword::vettedDigest().isEmpty());
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::SaveAs);
        const QString options = optionFileText();
        QVERIFY(options.contains(OptionKey::SaveAs));
        QVERIFY(!options.contains(kPassword));
        QVERIFY(!options.contains(QStringLiteral("pbkdf2")));
        QVERIFY(!options.contains(QStringLiteral("Passwort")));
        // The file keeps a digest, never the password.
        const QString stored = HortelProjectInfo(path).getXmlInfo().value(CasePassword::kDigestProperty).toQString();
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!stored.contains(kPassword));
    }

    void saveUnnamedCaseUnderProposedName()
    {
        Steuer* steuer = activeCase();
        steuer->setValue(kFirstName, DatenTyp("Max"));
        steuer->setValue(kLastName, DatenTyp("Muster"));
        const QString target = filePath(QStringLiteral("Muster, Max - ESt 2017.tolm2017"));
        ScriptedUserInteraction script;
        script.answerFiles({target});
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);

        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::SaveFile);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::SaveAsCalledBySave, OptionSection::Private).toInt(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::SaveAsFirstSave, OptionSection::Private).toInt(), 1);
        QCOMPARE(m_window->getFName(), target);
        QCOMPARE(steuer->SichernNoetig(), 0);
        QCOMPARE(RecentProjectList::path(1), target);
        // A real save locks the file and restarts the auto-save.
        QVERIFY(QFile::exists(target + QStringLiteral(".lck")));
        QCOMPARE(LockFile::lockedPath(), target);
        QCOMPARE(HortelProjectInfo(target).getProgramInfoPtr()->getNachname(), QStringLiteral("Muster"));
        QCOMPARE(HortelProjectInfo(target).getXmlInfo().value(QStringLiteral("FallName")).toQString(),
                 QStringLiteral("Muster, Max - ESt 2017"));
    }

    // In client-management mode a save writes the case at the path the
    // bound peer named (its folder made), sets status bit 2 and tells the
    // peer.
    void clientManagementSaveWritesTheNamedCase()
    {
        m_window.reset();
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
        m_window = makeWindow();
        FenuTest::MvPeer link;
        const QString target = filePath(QStringLiteral("mandant/Fall.tolm2017"));
        QCOMPARE(link.send(MV_CASE_PATH, 0, target), 1);
        activeCase()->setValue(kLastName, DatenTyp("Mandant"));
        ScriptedUserInteraction script;
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(HortelProjectInfo(target).getProgramInfoPtr()->getNachname(), QStringLiteral("Mandant"));
        QCOMPARE(vn_mvGetStatus(), int(MV_STATUS_SAVED));
        const auto notice = link.bound().waitForNotification(5000);
        QVERIFY(notice);
        QCOMPARE(notice->message, QStringLiteral("mv_waitfor_fenu"));
    }

    void titleBarSaveSavesTheOpenCase()
    {
        const QString path = filePath(QStringLiteral("offen.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        activeCase()->setValue(kLastName, DatenTyp("Neu"));
        m_window->slotTitlebarSave();
        QCoreApplication::sendPostedEvents(m_window.get(), vnEvent::EventType);
        QCOMPARE(HortelProjectInfo(path).getProgramInfoPtr()->getNachname(), QStringLiteral("Neu"));
        QCOMPARE(activeCase()->SichernNoetig(), 0);
        QCOMPARE(script.transcript().size(), 0);
    }

    // A name without the program's extension gets it; when that file exists
    // the user is asked, and declining keeps the old name so that the next
    // save asks again instead of overwriting the other file.
    void replaceDeclinedThenSaveAgain()
    {
        const QString other = filePath(QStringLiteral("fall.tolm2017"));
        CaseContents otherContents;
        otherContents.last = QStringLiteral("Andere");
        writeCase(other, otherContents);
        const QByteArray otherBytes = contentsOf(other);
        const QString bare = filePath(QStringLiteral("fall"));
        activeCase()->setValue(kLastName, DatenTyp("Meiner"));
        m_window->setFName(bare);

        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel);
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 0);
        QCOMPARE(script.last().title, QStringLiteral("Achtung"));
        QCOMPARE(script.last().text, QStringLiteral("Die Datei existiert schon. Möchten Sie diese Datei ersetzen?"));
        QCOMPARE(script.last().buttons, (QStringList{QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")}));
        QCOMPARE(m_window->getFName(), bare);
        QCOMPARE(contentsOf(other), otherBytes);
        QVERIFY(activeCase()->SichernNoetig() != 0);

        script.answerChoice(DialogButton::Replace);
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(m_window->getFName(), other);
        QCOMPARE(HortelProjectInfo(other).getProgramInfoPtr()->getNachname(), QStringLiteral("Meiner"));
        QVERIFY(!QFile::exists(bare));
    }

    // Targets that cannot be written are reported and handed to save-as;
    // nothing is written to them.
    void unwritableTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("write-protected medium") << "flag" << "Der Datenträger ist schreibgeschützt.";
        QTest::newRow("read-only file") << "read-only" << "Der Datenträger ist schreibgeschützt.";
        QTest::newRow("folder gone") << "vanished" << "Das angegebene Verzeichnis existiert nicht.";
        QTest::newRow("locked by another program")
            << "locked" << "<p><b>Die Datei ist durch ein anderes Programm gesperrt.";
    }

    void unwritableTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        if (target == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("the superuser writes read-only files");
        QString path = filePath(QStringLiteral("ziel.tolm2017"));
        writeCase(path, CaseContents());
        QLockFile otherProgram(path + QStringLiteral(".lck"));
        if (target == QLatin1String("flag"))
            m_window->setFlag(vnProjectMainWindow::WriteProtected);
        else if (target == QLatin1String("read-only"))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        else if (target == QLatin1String("locked"))
            QVERIFY(otherProgram.tryLock(0));
        else if (target == QLatin1String("vanished"))
            path = filePath(QStringLiteral("weg/ziel.tolm2017"));
        const QByteArray before = contentsOf(path);
        m_window->setFName(path);
        activeCase()->setValue(kLastName, DatenTyp("Neu"));

        const QString elsewhere = filePath(QStringLiteral("anderswo.tolm2017"));
        ScriptedUserInteraction script;
        script.answerNothing().answerFiles({elsewhere});
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().at(0).title, QStringLiteral("Fehler"));
        QVERIFY2(script.transcript().at(0).text.startsWith(message), qPrintable(script.transcript().at(0).text));
        QCOMPARE(script.transcript().at(1).kind, AskKind::SaveFile);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::SaveAsCalledBySave, OptionSection::Private).toInt(), 1);
        QCOMPARE(contentsOf(path), before);
        QCOMPARE(m_window->getFName(), elsewhere);
        QCOMPARE(HortelProjectInfo(elsewhere).getProgramInfoPtr()->getNachname(), QStringLiteral("Neu"));
        QVERIFY(!m_window->isFlag(vnProjectMainWindow::WriteProtected));
    }

    void cancelledSaveAsKeepsTheName()
    {
        m_window->setFlag(vnProjectMainWindow::RestoredCopy);
        const QString path = filePath(QStringLiteral("kopie.tolm2017"));
        m_window->setFName(path);
        ScriptedUserInteraction script;
        script.answerNothing();
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 0);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::SaveFile);
        QCOMPARE(m_window->getFName(), path);
        QVERIFY(!QFile::exists(path));
    }

    void interruptedSaveLeavesTheOldFile()
    {
        const QString path = filePath(QStringLiteral("alt.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        const QByteArray before = contentsOf(path);
        activeCase()->setValue(kLastName, DatenTyp("Halb"));
        CaseStore::setSaveInterruptionForTests([](CaseStore::SaveStep step) {
            return step == CaseStore::SaveStep::ContentWritten;
        });
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 0);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(script.last().text,
                 CaseFileErrors::message(CaseFileWriteFailed).toHtmlEscaped() + QStringLiteral("<br>Datei: ") + path);
        QCOMPARE(contentsOf(path), before);
        QVERIFY(activeCase()->SichernNoetig() != 0);
        // The lock of the open case stays; no temporary file does.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("alt.tolm2017"), QStringLiteral("alt.tolm2017.lck")}));
    }

    void sampleCaseIsNotSaved()
    {
        const QString path = filePath(QStringLiteral("muster.tolm2017"));
        m_window->setFName(path);
        activeCase()->setProperty(OptionKey::Musterfall, DatenTyp(true));
        activeCase()->setValue(kLastName, DatenTyp("Geändert"));
        ScriptedUserInteraction script;
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 0);
        QCOMPARE(script.transcript().size(), 0);
        QVERIFY(!QFile::exists(path));
    }

    // Leaving a changed sample case asks about it by name and offers only a
    // new name: the case goes into a file of the user's own, an ordinary case
    // there; the sample's own file is never written over, and a new name not
    // given keeps the user where he is.
    void sampleCaseSaveQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("target"); // "": the file dialog closed; "sample": the sample's own file
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("configurator"); // opened from its configurator: no file, named by its kind
        QTest::newRow("not saved") << int(DialogButton::Discard) << "" << true << false;
        QTest::newRow("from the configurator, not saved") << int(DialogButton::Discard) << "" << true << true;
        QTest::newRow("under a new name") << int(DialogButton::Save) << "eigener Fall.tolm2017" << true << false;
        QTest::newRow("from the configurator, under a new name")
            << int(DialogButton::Save) << "eigener Fall.tolm2017" << true << true;
        QTest::newRow("no new name given") << int(DialogButton::Save) << "" << false << false;
        QTest::newRow("the sample's own file") << int(DialogButton::Save) << "sample" << false << false;
    }
    void sampleCaseSaveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, target);
        QFETCH(bool, left);
        QFETCH(bool, configurator);
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        const QString sample = filePath(QStringLiteral("muster.tolm2017"));
        const QString chosen = target == QLatin1String("sample") ? sample : target.isEmpty() ? QString() : filePath(target);
        m_window->setFName(configurator ? QString() : sample);
        m_window->setProperty("MusterfallType", configurator ? 1 : 0);
        activeCase()->setProperty(OptionKey::Musterfall, DatenTyp(true));
        activeCase()->setValue(kLastName, DatenTyp("Geändert"));
        ScriptedUserInteraction script;
        script.answerChoice(answer);
        if (answer == DialogButton::Save)
            chosen.isEmpty() ? script.answerNothing() : script.answerFiles({chosen});
        QCOMPARE(m_window->passCaseGate().has_value(), left);
        const KvoServices::TranscriptEntry question = script.transcript().first();
        const QString name = configurator ? vnMusterfaelle::byKind(1).shownName() : QStringLiteral("muster");
        QCOMPARE(question.text, QStringLiteral("Möchten Sie die Änderungen an „%1“ unter einem neuen Namen "
                                               "speichern? Der Musterfall selbst bleibt, wie er ist.")
                                    .arg(name.toHtmlEscaped()));
        QCOMPARE(question.buttons,
                 (QStringList{"Unter neuem Namen speichern …", "Nicht speichern", "Abbrechen"}));
        QVERIFY(!QFile::exists(sample));
        const bool saved = !chosen.isEmpty() && chosen != sample;
        QCOMPARE(QFile::exists(filePath(QStringLiteral("eigener Fall.tolm2017"))), saved);
        QCOMPARE(vn_isSampleCase(), !saved);
        if (saved) {
            QCOMPARE(m_window->getFName(), chosen);
            QCOMPARE(CaseFileFixture::lastNameIn(chosen), QStringLiteral("Geändert"));
            QVERIFY(!HortelProjectInfo(chosen).getXmlInfo().value(OptionKey::Musterfall).toBool());
        }
        if (target == QLatin1String("sample"))
            QVERIFY(script.last().text.startsWith(QStringLiteral("Der Musterfall selbst wird nicht überschrieben.")));
    }

    void autoSaveIsNoSave()
    {
        const QString path = filePath(QStringLiteral("auto.tolm2017"));
        m_window->setFName(path);
        activeCase()->setValue(kLastName, DatenTyp("Ungesichert"));
        const int slot = ProjektIndex::activeIndex().slot();
        QCOMPARE(m_window->saveProjectDB(AutoSave::getAutoSaveName(), slot).code, 0);
        QVERIFY(activeCase()->SichernNoetig() != 0);
        QVERIFY(LockFile::lockedPath().isEmpty());
        QVERIFY(!QFile::exists(path));

        m_window->setFlag(vnProjectMainWindow::RestoredCopy | vnProjectMainWindow::WriteProtected);
        QCOMPARE(m_window->saveProjectDB(path, slot).code, 0);
        QCOMPARE(activeCase()->SichernNoetig(), 0);
        QCOMPARE(LockFile::lockedPath(), path);
        QVERIFY(!QFile::exists(AutoSave::getAutoSaveName()));
        QVERIFY(!m_window->isFlag(vnProjectMainWindow::RestoredCopy));
        QVERIFY(!m_window->isFlag(vnProjectMainWindow::WriteProtected));
        QCOMPARE(m_window->saveProjectToFile(QString()), 0);
    }

    // A save writes the church tax that remains as special expenses into
    // the case's derived field; that alone is no change to save.
    void saveFillsTheRemainingChurchTax()
    {
        const QString path = filePath(QStringLiteral("kirche.tolm2017"));
        activeCase()->setValue(QStringLiteral("N_[M]\\N0001_\\n1_KirchensteuerAN"), DatenTyp::amount(300));
        activeCase()->setValue(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_KirchensteuerErstattet"), DatenTyp::amount(40));
        QCOMPARE(m_window->saveProjectDB(path, ProjektIndex::activeIndex().slot()).code, 0);
        QCOMPARE(activeCase()->getValue(QStringLiteral("Sa_[M]\\Sa0001_\\sa1_VerbleibendeKirchensteuer")).toDouble(), 260.0);
        QCOMPARE(activeCase()->SichernNoetig(), 0);
    }

    void proposedName_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("saveAsOption");
        QTest::addColumn<QString>("originalName");
        QTest::addColumn<QString>("dueFile");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("proposal");
        const quint32 est = PROGRAM_MODE::EST;
        QTest::newRow("last name first") << est << "Max" << "Muster" << 0 << QString() << QString() << QString()
                                         << "Muster, Max - ESt 2017.tolm2017";
        QTest::newRow("first name first") << est << "Max" << "Muster" << 2 << QString() << QString() << QString()
                                          << "Max Muster - ESt 2017.tolm2017";
        QTest::newRow("last name only") << est << QString() << "Muster" << 0 << QString() << QString() << QString()
                                        << "Muster - ESt 2017.tolm2017";
        QTest::newRow("characters a file name cannot hold")
            << est << "Max" << "Mus/ter?" << 0 << QString() << QString() << QString() << "Muster, Max - ESt 2017.tolm2017";
        QTest::newRow("no names") << est << QString() << QString() << 0 << QString() << QString() << QString()
                                  << "Datei1 - ESt 2017.tolm2017";
        QTest::newRow("no names, first number taken") << est << QString() << QString() << 0 << QString() << QString()
                                                      << "Datei1 - ESt 2017.tolm2017" << "Datei2 - ESt 2017.tolm2017";
        QTest::newRow("name the case was made with")
            << est << "Max" << "Muster" << 0 << "/alt/Familie Muster.tolm2016" << QString() << QString()
            << "Familie Muster.tolm2017";
        QTest::newRow("profit takeover of last year") << quint32(PROGRAM_MODE::EUE) << "Max"
                                                      << "Muster" << 0 << QString() << "/alt/Bäckerei EÜR 2017.eur2017"
                                                      << QString() << "Bäckerei EÜR 2018.eur2017";
    }

    void proposedName()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, saveAsOption);
        QFETCH(QString, originalName);
        QFETCH(QString, dueFile);
        QFETCH(QString, existing);
        QFETCH(QString, proposal);
        KVO::Project::setCurrentModi(mode);
        Steuer* steuer = activeCase();
        steuer->setValue(kFirstName, DatenTyp(first));
        steuer->setValue(kLastName, DatenTyp(last));
        vnOptionsGlobal::updateOptionData(DatenTyp(saveAsOption), OptionKey::SaveAs);
        if (!originalName.isEmpty()) {
            steuer->setProperty(QStringLiteral("FallUrspruenglicherModi"), DatenTyp(int(mode)));
            steuer->setProperty(QStringLiteral("FallUrspruenglicherName"), DatenTyp(originalName));
        }
        m_window->setProjectDueFilename(dueFile);
        if (!existing.isEmpty())
            writeBytes(filePath(existing), "x");
        QCOMPARE(m_window->defaultSaveAsName(ProjektIndex::activeIndex()), proposal);
        QVERIFY(m_window->getProjectDueFilename().isEmpty());
    }

    // A new case, in the mode or after a switch, is not named after the
    // file an earlier takeover started from.
    void newCaseForgetsTheTakeoverFile_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::newRow("new profit case") << quint32(PROGRAM_MODE::EUE);
        QTest::newRow("switch into the profit mode") << quint32(PROGRAM_MODE::EST);
    }
    void newCaseForgetsTheTakeoverFile()
    {
        QFETCH(quint32, from);
        KVO::Project::setCurrentModi(from);
        m_window->setProjectDueFilename(QStringLiteral("/alt/familie-kruegers.tolm2016"));
        m_window->slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::NewCase, QString());
        // In the same mode "Neu" is posted.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EUE);
        QVERIFY(m_window->getProjectDueFilename().isEmpty());
        QVERIFY2(!m_window->defaultSaveAsName(ProjektIndex::activeIndex()).contains(QStringLiteral("kruegers")),
                 qPrintable(m_window->defaultSaveAsName(ProjektIndex::activeIndex())));
    }

    // A business's case without a person is named by its entrepreneur or
    // its firm, from the master data of its mode.
    void businessNamesItsCase_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("entrepreneur");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("proposal");
        const QString profit = QStringLiteral("Kont_[M]\\Stamm001_[0]\\");
        const QString vat = QStringLiteral("Kont_[M]\\Stamm001_\\");
        QTest::newRow("profit firm") << quint32(PROGRAM_MODE::EUE) << profit << QString() << "Tischlerei Brandt"
                                     << "Tischlerei Brandt - EÜR 2017.eur2017";
        QTest::newRow("profit entrepreneur") << quint32(PROGRAM_MODE::EUE) << profit << "Brandt" << "Tischlerei Brandt"
                                             << "Brandt - EÜR 2017.eur2017";
        QTest::newRow("VAT firm") << quint32(PROGRAM_MODE::UST) << vat << QString() << "Tischlerei Brandt"
                                  << "Tischlerei Brandt - USt 2017.umsatz2017";
    }

    void businessNamesItsCase()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, record);
        QFETCH(QString, entrepreneur);
        QFETCH(QString, firm);
        KVO::Project::setCurrentModi(mode);
        activeCase()->setValue(record + QStringLiteral("st1_Firma"), DatenTyp(firm));
        activeCase()->setValue(record + QStringLiteral("st1_NachnameUnternehmer"), DatenTyp(entrepreneur));
        QTEST(m_window->defaultSaveAsName(ProjektIndex::activeIndex()), "proposal");
    }

    void saveQuestion_data()
    {
        QTest::addColumn<bool>("caseCreated");
        QTest::addColumn<int>("answer"); // -1: nothing is asked
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("saved");
        QTest::newRow("no case created yet") << false << -1 << true << false;
        QTest::newRow("cancel") << true << int(DialogButton::Cancel) << false << false;
        QTest::newRow("do not save") << true << int(DialogButton::Discard) << true << false;
        QTest::newRow("save") << true << int(DialogButton::Save) << true << true;
    }

    void saveQuestion()
    {
        QFETCH(bool, caseCreated);
        QFETCH(int, answer);
        QFETCH(bool, goOn);
        QFETCH(bool, saved);
        const QString path = filePath(QStringLiteral("frage.tolm2017"));
        m_window->setFName(path);
        activeCase()->setValue(kLastName, DatenTyp("Ungesichert"));
        vnOptionsGlobal::updateOptionData(DatenTyp(caseCreated ? 0 : 1), OptionKey::KeinFallAngelegt,
                                          OptionSection::Private);
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        QCOMPARE(m_window->passCaseGate().has_value(), goOn);
        QCOMPARE(script.transcript().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
            QCOMPARE(script.last().text, QStringLiteral("Möchten Sie die Änderungen an „frage“ speichern?"));
            QCOMPARE(script.last().buttons, (QStringList{QStringLiteral("Speichern"), QStringLiteral("Nicht speichern"),
                                                         QStringLiteral("Abbrechen")}));
        }
        QCOMPARE(QFile::exists(path), saved);
    }

    // The case's name goes into the question as written; a filing kept since
    // the last save is named until the case is saved.
    void saveQuestionNamesTheCaseAndAnUnsavedFiling()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        const QString path = filePath(QStringLiteral("Müller & <b>Söhne $TR(x).tolm2017"));
        m_window->setFName(path);
        activeCase()->setValue(kLastName, DatenTyp("Ungesichert"));
        kvoAbgabeDaten print;
        print.setDescription(QStringLiteral("Ausdruck <i>vom</i> 01.06.2018"));
        activeCase()->Prt()->saveAbgabe(print);
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel).answerChoice(DialogButton::Save).answerChoice(DialogButton::Cancel);
        QVERIFY(!m_window->passCaseGate().has_value());
        QCOMPARE(script.last().text,
                 QStringLiteral("Möchten Sie die Änderungen an „Müller &amp; &lt;b&gt;Söhne $TR(x)“ speichern?"
                                "<br><br>Seit dem letzten Speichern ist eine Abgabe vermerkt: Ausdruck &lt;i&gt;vom&lt;/i&gt; "
                                "01.06.2018. Ohne Speichern geht dieser Vermerk mit den anderen Änderungen verloren."));

        QVERIFY(m_window->passCaseGate().has_value());
        QVERIFY(QFile::exists(path));
        activeCase()->setValue(kLastName, DatenTyp("Wieder geändert"));
        QVERIFY(!m_window->passCaseGate().has_value());
        QVERIFY(!script.last().text.contains(QStringLiteral("Abgabe")));
    }

    void failedSaveKeepsTheCase()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        activeCase()->setValue(kLastName, DatenTyp("Ungesichert"));
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Save).answerNothing();
        QVERIFY(!m_window->passCaseGate().has_value());
        QCOMPARE(script.transcript().size(), 2);
        QVERIFY(activeCase()->SichernNoetig() != 0);
    }

    void reloadAfterAFailedSaveKeepsTheCase()
    {
        const QString path = filePath(QStringLiteral("zuletzt.tolm2017"));
        writeCase(path, CaseContents());
        openPreviousCase();
        // Unnamed: the save asks for a file, and the question is closed.
        m_window->setFName(QString());
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Save).answerNothing();
        QCOMPARE(m_window->reloadLastProject(path), -1);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Vorher"));
        QVERIFY(activeCase()->SichernNoetig() != 0);
    }

    void recentListRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("listed");
        QTest::newRow("current file") << "good" << 1 << true;
        QTest::newRow("earlier version") << "earlier" << 0 << false;
        QTest::newRow("not a case") << "text" << 0 << false;
        QTest::newRow("client list mode") << "client list" << 0 << false;
        QTest::newRow("client management") << "client management" << 0 << false;
    }

    void recentListRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        QFETCH(bool, listed);
        const QString path = filePath(QStringLiteral("liste.tolm2017"));
        CaseContents contents;
        if (kind == QLatin1String("earlier"))
            contents.year = 2016;
        writeCase(path, contents);
        if (kind == QLatin1String("text"))
            writeBytes(path, "kein Fall");
        if (kind == QLatin1String("client list"))
            KVO::Project::setCurrentModi(PROGRAM_MODE::MANDANTEN);
        if (kind == QLatin1String("client management")) {
            m_window.reset();
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
            m_window = makeWindow();
        }
        QSignalSpy clientCaption(m_window.get(), &vnFhoMainWindow::signal_setMandantText);
        QCOMPARE(m_window->updateLastProject(path), answer);
        QCOMPARE(RecentProjectList::indexOf(path) == 1, listed);
        QCOMPARE(clientCaption.count(), kind == QLatin1String("client management") ? 1 : 0);
    }

    void recentEntryAsksBeforeLeavingTheCase()
    {
        const QString path = filePath(QStringLiteral("zuletzt.tolm2017"));
        writeCase(path, CaseContents());
        m_window->updateLastProject(path);
        openPreviousCase();
        vnCommandEvt entry(m_window.get(), CommandId::RecentProjectFirst);

        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Cancel);
        QCOMPARE(m_window->MenuLastProject(&entry), 1);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Vorher"));
        QCOMPARE(m_window->getFName(), filePath(QStringLiteral("vorher.tolm2017")));

        script.answerChoice(DialogButton::Discard);
        QCOMPARE(m_window->MenuLastProject(&entry), 1);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Muster"));
        QCOMPARE(m_window->getFName(), path);
        QCOMPARE(RecentProjectList::path(1), path);
    }

    void recentPathThatFailsKeepsTheCase()
    {
        const QString path = filePath(QStringLiteral("kaputt.tolm2017"));
        writeBytes(path, "kein Fall");
        openPreviousCase();
        const QString previous = m_window->getFName();
        vnCommandEvt byPath(m_window.get(), CommandId::RecentProjectFirst);
        byPath.setStringValue(path);
        // The changed case is asked about first; given up, it stays when the
        // file fails.
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Discard);
        QCOMPARE(m_window->MenuLastProject(&byPath), 1);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().first().title, QStringLiteral("Änderungen speichern"));
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(m_window->getFName(), previous);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Vorher"));
        QCOMPARE(RecentProjectList::count(), 0);
    }
    // Another program changed the open case's file since it was read: the
    // save asks before it overwrites, and closing the box writes nothing. The
    // file name goes into the question as written, never as a macro.
    void changedFileOnDiskIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<int>("answer"); // 0: the box is closed
        QTest::addColumn<QString>("fileHolds");
        QTest::addColumn<int>("result");
        QTest::newRow("box closed") << 0 << "Ihre" << 0;
        QTest::newRow("cancel") << int(DialogButton::Cancel) << "Ihre" << 0;
        QTest::newRow("overwrite") << int(DialogButton::Replace) << "Unsere" << 1;
        QTest::newRow("save under another name") << int(DialogButton::Save) << "Ihre" << 1;
    }

    void changedFileOnDiskIsNotOverwrittenUnasked()
    {
        QFETCH(int, answer);
        QFETCH(QString, fileHolds);
        QFETCH(int, result);
        const QString path = filePath(QStringLiteral("x$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,Mallory))k.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        activeCase()->setValue(kLastName, DatenTyp("Unsere"));
        CaseContents theirs;
        theirs.last = QStringLiteral("Ihre");
        writeCase(path, theirs);

        const QString elsewhere = filePath(QStringLiteral("anders.tolm2017"));
        if (answer == 0)
            script.answerNothing();
        else
            script.answerChoice(answer);
        script.answerFiles({elsewhere});
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), result);

        const KvoServices::TranscriptEntry question = script.transcript().first();
        QCOMPARE(question.title, QStringLiteral("Achtung"));
        QCOMPARE(question.buttons, (QStringList{QStringLiteral("Überschreiben"),
                                                QStringLiteral("Unter anderem Namen speichern"),
                                                QStringLiteral("Abbrechen")}));
        QVERIFY2(question.text.contains(QStringLiteral("x$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,Mallory))k")),
                 qPrintable(question.text));
        QCOMPARE(activeCase()->getValue(kLastName).toQString(), QStringLiteral("Unsere"));
        QCOMPARE(HortelProjectInfo(path).getProgramInfoPtr()->getNachname(), fileHolds);
        QCOMPARE(QFile::exists(elsewhere), answer == int(DialogButton::Save));
        if (result == 1) {
            // Saved: the next save is no longer a question.
            activeCase()->setValue(kFirstName, DatenTyp("Erika"));
            script.clearTranscript();
            QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
            QCOMPARE(script.transcript().size(), 0);
        }
    }

    void touchedFileIsNoChange()
    {
        const QString path = filePath(QStringLiteral("beruehrt.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        activeCase()->setValue(kLastName, DatenTyp("Neu"));
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QCOMPARE(script.transcript().size(), 0);
        QCOMPARE(HortelProjectInfo(path).getProgramInfoPtr()->getNachname(), QStringLiteral("Neu"));
    }

    // A case the user opens is read on a worker while the window answers:
    // meanwhile the open case stays whole, and another open and quitting
    // are refused with a line; then the case read comes in whole, and a page
    // built during the read (of the case there was) is built again.
    void openReadsTheCaseOnAWorker()
    {
        const QString open = filePath(QStringLiteral("offen.tolm2017"));
        const QString next = filePath(QStringLiteral("naechster.tolm2017"));
        CaseContents nextContents;
        nextContents.last = QStringLiteral("Gelesen");
        writeCase(open, CaseContents());
        writeCase(next, nextContents);
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, open, 0, false), 1);

        bool onWindowThread = false;
        QString caseWhileRead;
        int secondOpen = -1;
        bool closed = true;
        QPointer<zWinDialog> pageWhileRead;
        QString line;
        QSemaphore answered;
        duringNextRead() = [&] {
            onWindowThread = QThread::currentThread() == qApp->thread();
            if (onWindowThread)
                return;
            QMetaObject::invokeMethod(
                m_window.get(),
                [&] {
                    caseWhileRead = lastNameOfActiveCase();
                    secondOpen = FenuTest::loadThroughGate(*m_window, open, 0, false);
                    line = m_window->statusBar()->currentMessage();
                    closed = m_window->close();
                    pageWhileRead = new PageWhileRead;
                    GetFensterStack(1)->push(pageWhileRead);
                    answered.release();
                },
                Qt::QueuedConnection);
            answered.acquire();
        };
        QCOMPARE(FenuTest::loadThroughGate(*m_window, next, 0, false), 1);
        QVERIFY(!onWindowThread);
        QCOMPARE(caseWhileRead, QStringLiteral("Muster"));
        QCOMPARE(secondOpen, 0);
        QVERIFY(!closed);
        QCOMPARE(line, QStringLiteral("Der Fall wird noch gelesen: bitte warten Sie, bis er geöffnet ist."));
        // Once the case is in, the line no longer says so.
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Gelesen"));
        QCOMPARE(m_window->getFName(), next);
        QCOMPARE(LockFile::lockedPath(), next);
        QVERIFY(!pageWhileRead);
        QCOMPARE(script.transcript().size(), 0);
        GetFensterStack(1)->KillAll();
    }

    // A read that does not end (a file that does not answer) is given up
    // with "Abbrechen": the open case stays as it was, with its name and its
    // lock, and nothing more is asked.
    void anOpenWhoseReadDoesNotEndIsCancelled()
    {
        const QString open = filePath(QStringLiteral("offen.tolm2017"));
        const QString next = filePath(QStringLiteral("stockend.tolm2017"));
        writeCase(open, CaseContents());
        writeCase(next, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, open, 0, false), 1);
        auto fileAnswers = std::make_shared<QSemaphore>();
        duringNextRead() = [fileAnswers] {
            if (QThread::currentThread() != qApp->thread())
                fileAnswers->acquire();
        };
        // The user clicks "Abbrechen" once the progress window shows.
        bool cancelled = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [this, &user, &cancelled] {
            auto* progress = m_window->findChild<QProgressDialog*>();
            if (!progress || !progress->isVisible())
                return;
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Abbrechen")) {
                    user.stop();
                    cancelled = true;
                    button->click();
                }
            }
        });
        user.start(0);
        QCOMPARE(FenuTest::loadThroughGate(*m_window, next, 0, false), 0);
        fileAnswers->release();
        QVERIFY(cancelled);
        QCOMPARE(m_window->getFName(), open);
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Muster"));
        QCOMPARE(LockFile::lockedPath(), open);
        QVERIFY(!WorkInProgress::running());
        QCOMPARE(script.transcript().size(), 0);
    }

    // The save writes behind the window: meanwhile the window says so and
    // answers, refuses a second save and a close, and a change made then is
    // not in the file and stays unsaved; the file lands whole.
    void theSaveWritesBehindTheWindow()
    {
        const QString path = filePath(QStringLiteral("hinten.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        activeCase()->setValue(kLastName, DatenTyp("Gespeichert"));

        bool onWindowThread = true;
        QString line, refusal;
        int secondSave = -1;
        bool closed = true;
        QSemaphore answered;
        CaseStore::setSaveInterruptionForTests([&](CaseStore::SaveStep step) {
            if (step != CaseStore::SaveStep::ContentWritten)
                return false;
            onWindowThread = QThread::currentThread() == qApp->thread();
            QMetaObject::invokeMethod(
                m_window.get(),
                [&] {
                    line = m_window->statusBar()->currentMessage();
                    secondSave = m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString());
                    refusal = m_window->statusBar()->currentMessage();
                    closed = m_window->close();
                    activeCase()->setValue(kLastName, DatenTyp("Danach"));
                    answered.release();
                },
                Qt::QueuedConnection);
            answered.acquire();
            return false;
        });
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        CaseStore::setSaveInterruptionForTests({});
        QVERIFY(!onWindowThread);
        QCOMPARE(line, QStringLiteral("Wird gespeichert …"));
        QCOMPARE(secondSave, 0);
        QCOMPARE(refusal,
                 QStringLiteral("Der Fall wird noch gespeichert: bitte warten Sie, bis er auf dem Datenträger ist."));
        QVERIFY(!closed);
        QCOMPARE(CaseFileFixture::lastNameIn(path), QStringLiteral("Gespeichert"));
        QCOMPARE(lastNameOfActiveCase(), QStringLiteral("Danach"));
        QVERIFY(activeCase()->SichernNoetig() != 0);
        QVERIFY(!m_window->caseFileChangedOnDisk());
        QCOMPARE(script.transcript().size(), 0);
        // The next save takes the change.
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QCOMPARE(CaseFileFixture::lastNameIn(path), QStringLiteral("Danach"));
        QCOMPARE(activeCase()->SichernNoetig(), 0);
    }

    // The case file is locked while it is open; one that another program
    // holds opens write-protected, says who holds it and is saved elsewhere.
    void caseFileIsLockedWhileOpen()
    {
        const QString first = filePath(QStringLiteral("erste.tolm2017"));
        const QString second = filePath(QStringLiteral("zweite.tolm2017"));
        writeCase(first, CaseContents());
        writeCase(second, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, first, 0, false), 1);
        QCOMPARE(LockFile::lockedPath(), first);
        QVERIFY(FenuTest::isPrivateFile(first + QStringLiteral(".lck")));
        QVERIFY(!m_window->isFlag(vnProjectMainWindow::WriteProtected));

        // Opening another case lets the first go.
        QCOMPARE(FenuTest::loadThroughGate(*m_window, second, 0, false), 1);
        QCOMPARE(LockFile::lockedPath(), second);
        QVERIFY(!QFile::exists(first + QStringLiteral(".lck")));
        QCOMPARE(script.transcript().size(), 0);

        // A refused password lets the case go as well.
        CaseContents locked;
        locked.digest = m_digest;
        writeCase(first, locked);
        script.answerText(QString());
        QCOMPARE(FenuTest::loadThroughGate(*m_window, first, 0, false), 0);
        QVERIFY(LockFile::lockedPath().isEmpty());
        QVERIFY(!QFile::exists(first + QStringLiteral(".lck")));
    }

    void caseHeldByAnotherProgramOpensWriteProtected()
    {
        const QString path = filePath(QStringLiteral("belegt.tolm2017"));
        writeCase(path, CaseContents());
        QLockFile otherProgram(path + QStringLiteral(".lck"));
        QVERIFY(otherProgram.tryLock(0));
        const QByteArray before = contentsOf(path);

        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        QCOMPARE(m_window->getFName(), path);
        QVERIFY(m_window->isFlag(vnProjectMainWindow::WriteProtected));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        const QString text = script.last().text;
        QVERIFY2(text.contains(QStringLiteral("in einem anderen Programm geöffnet")), qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(path + QStringLiteral(".lck")).owner()), qPrintable(text));
        QVERIFY2(text.contains(QSysInfo::machineHostName()), qPrintable(text));
        QVERIFY2(text.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(text));

        activeCase()->setValue(kLastName, DatenTyp("Neu"));
        const QString elsewhere = filePath(QStringLiteral("kopie.tolm2017"));
        script.clearTranscript();
        script.answerNothing().answerFiles({elsewhere});
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 1);
        QVERIFY(script.transcript().first().text.startsWith(QStringLiteral("<p><b>Die Datei ist durch ein anderes")));
        QCOMPARE(contentsOf(path), before);
        QCOMPARE(m_window->getFName(), elsewhere);
        QCOMPARE(LockFile::lockedPath(), elsewhere);
    }

    // A save-as without the recent list writes a copy: the case keeps its
    // file, its lock and its protection against another program's change.
    void copyLeavesTheLockOnTheCase()
    {
        const QString path = filePath(QStringLiteral("fall.tolm2017"));
        const QString copy = filePath(QStringLiteral("kopie.tolm2017"));
        writeCase(path, CaseContents());
        ScriptedUserInteraction script;
        QCOMPARE(FenuTest::loadThroughGate(*m_window, path, 0, false), 1);
        activeCase()->setValue(kLastName, DatenTyp("Kopiert"));
        script.answerFiles({copy});
        QCOMPARE(m_window->saveAs(nullptr, ProjektIndex::activeIndex(), 1, QString()), 1);
        QCOMPARE(HortelProjectInfo(copy).getProgramInfoPtr()->getNachname(), QStringLiteral("Kopiert"));
        QCOMPARE(m_window->getFName(), path);
        QCOMPARE(LockFile::lockedPath(), path);
        QVERIFY(!QFile::exists(copy + QStringLiteral(".lck")));
        QCOMPARE(m_window->fileStamp().path, path);

        CaseContents theirs;
        theirs.last = QStringLiteral("Ihre");
        writeCase(path, theirs);
        script.clearTranscript();
        script.answerNothing();
        QCOMPARE(m_window->save(nullptr, ProjektIndex::activeIndex(), 0, QString()), 0);
        QCOMPARE(script.last().title, QStringLiteral("Achtung"));
        QCOMPARE(HortelProjectInfo(path).getProgramInfoPtr()->getNachname(), QStringLiteral("Ihre"));
    }
};

FENU_TEST_MAIN(CaseFilesTest)
#include "tst_casefiles.moc"
