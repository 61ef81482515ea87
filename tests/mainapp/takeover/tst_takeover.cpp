// The start of a data takeover (startDueAuswahl, the recent takeover
// folders, the window after the wizard), the takeover into the profit
// determination with its temporary case file (doAfterDueLoad,
// deleteFileAfterDue), the clean-up of the online storage's takeover copies
// and the pre-release mark.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/eurstartassi.h"
#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/params/startcode.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenuafterdue.h"
#include "mainapp/fenuduestart.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/takeoverwizard/duwizzarddialog.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QSignalSpy>

using KVO::DialogButton;
using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kLastName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
const QLatin1String kFolders("LastDueDirectoriesList");

QString homePath(const QString& name)
{
    return QDir(FenuTest::homeDir()).filePath(name);
}

QString privateText(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private).toQString();
}

int privateInt(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private).toInt();
}

void setPrivate(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::Private);
}

// A case file of the mode and year in the folder.
QString writeCase(const QString& folder, const QString& name, quint32 mode, int year)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    CaseFileFixture::CaseContents contents;
    contents.mode = mode;
    contents.year = year;
    CaseFileFixture::writeCase(path, contents);
    return path;
}

// The recent takeover folders as "mode folder".
QStringList recordedFolders()
{
    QStringList list;
    auto* group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(kFolders));
    for (int index = 1; group && index <= group->arraySize(); ++index)
        list.append(QStringLiteral("0x%1 %2")
                        .arg(unsigned(group->getOptionData(QStringLiteral("LastDueDirectoriesListModi"), index).toInt()),
                             0, 16)
                        .arg(group->getOptionData(QStringLiteral("LastDueDirectoriesListDir"), index).toQString()));
    return list;
}

// The main window with the mode selections, the start-page commands and
// the showing of the start page recorded. A selection with 1316 reopens the
// last case as the mode selection does: the file of the ini's
// "LastProject" becomes the window's file in that mode.
class TakeoverWindow : public FenuTest::RecordingWindow
{
    Q_OBJECT

public:
    QStringList selections;
    QStringList startPageCommands;
    // The current mode and the held-back recurring bookings at each selection.
    QList<quint32> modesAtSelection;
    QList<int> heldBackAtSelection;
    // The answer the passage of a selection holds.
    QList<CasePassage::Answer> answersAtSelection;

    void slotHandleModiSelection(PROGRAM_MODE mode, ulong command, QString startCode) override
    {
        select(mode, command, startCode);
    }

    void handleModeSelection(const CasePassage& passage, PROGRAM_MODE mode, ulong command) override
    {
        answersAtSelection.append(passage.answer());
        select(mode, command, QString());
    }

    void select(PROGRAM_MODE mode, ulong command, const QString& startCode)
    {
        selections.append(QStringLiteral("0x%1 %2 %3").arg(ulong(mode), 0, 16).arg(command).arg(startCode));
        modesAtSelection.append(KVO::Project::getCurrentModi());
        heldBackAtSelection.append(privateInt(OptionKey::DoEueDueNotCallRegelmaessigBuchen));
        if (command == CommandId::ReopenLastCase) {
            KVO::Project::setCurrentModi(mode);
            setFName(FenuIni().getString(IniKey::LastProject));
        }
    }

    void backstageAction(QString command) override { startPageCommands.append(command); }

    void flush() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }
};

// A connected help-association connector that records the action asked for.
class Connector : public vnPlhImport
{
public:
    Connector() { vnPlhImport::setInstance(this); }
    ~Connector() override { vnPlhImport::setInstance(nullptr); }
    bool isConnected() const override { return true; }
    void setPlhAction(int action) override { actions.append(action); }
    QList<int> actions;
};

} // namespace

class TakeoverTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TakeoverWindow> m_window;

    void start(const QStringList& args = {})
    {
        m_window.reset();
        ModeFixture::startWith(args);
        KvoServices::vn_resetNotAvailableLog();
        // The start page inside the window, which reports when it shows.
        setPrivate(OptionKey::UseStartcenter, DatenTyp(0));
        m_window = std::make_unique<TakeoverWindow>();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::EUE
                                       | PROGRAM_MODE::UST | PROGRAM_MODE::UST_VA | PROGRAM_MODE::EST_VORSCHAU
                                       | PROGRAM_MODE::FAHRTENBUCH);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        setPrivate(OptionKey::KeinFallAngelegt, DatenTyp(1));
    }

    Steuer* activeCase() { return GetSteuerPtr(ProjektIndex::activeIndex()); }

    // An open case with unsaved data.
    void changeOpenCase()
    {
        setPrivate(OptionKey::KeinFallAngelegt, DatenTyp(0));
        activeCase()->setValue(kLastName, DatenTyp(QStringLiteral("Vorher")));
        QVERIFY(activeCase()->SichernNoetig());
    }

    // The assistant builds a case with a name in it (1), or answers as given.
    static void installAssistant(int answer, bool fillsCase = true)
    {
        vn_setEurStartAssi([answer, fillsCase](int, const QString&, QWidget*) {
            if (fillsCase)
                GetSteuerPtr(ProjektIndex::activeIndex())->setValue(kLastName, DatenTyp(QStringLiteral("Neu")));
            return answer;
        });
    }

private slots:
    void init() { start(); }

    void cleanup()
    {
        vn_setEurStartAssi(nullptr);
        DUWizzardDialog::replaceWizard(nullptr);
        m_window.reset();
        ModeFixture::cleanUp();
        QDir(FenuTest::homeDir()).removeRecursively();
        QDir().mkpath(FenuTest::homeDir());
    }

    // The assistant's case is stored under the first free temporary name,
    // reopened in the mode from the previous mode, and its file deleted.
    void profitTakeoverStoresReopensAndDeletes_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << QStringList() << "eurtmp";
        QTest::newRow("eurtmp taken") << QStringList{"eurtmp"} << "eurtmp1";
        QTest::newRow("eurtmp and eurtmp1 taken") << QStringList{"eurtmp", "eurtmp1"} << "eurtmp2";
    }

    void profitTakeoverStoresReopensAndDeletes()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
        const QString home = KVO_ApplicationDirectories::getWriteableHomeDir();
        for (const QString& name : taken) {
            QFile file(home + name + extension);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        m_window->realSaves = true;
        installAssistant(1);
        ScriptedUserInteraction script;

        QCOMPARE(m_window->doAfterDueLoad(1, PROGRAM_MODE::EUE, PROGRAM_MODE::EST, QString()), 1);

        const QString temporary = home + expected + extension;
        QCOMPARE(m_window->saves, 1);
        QCOMPARE(FenuIni().getString(IniKey::LastProject), temporary);
        QCOMPARE(privateText(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl), temporary);
        QCOMPARE(privateInt(QStringLiteral("IsAfterDUE")), 1);
        QCOMPARE(m_window->selections,
                 QStringList{QStringLiteral("0x200 1316 %1").arg(vn_getStartcodeForProgrammmode(PROGRAM_MODE::EUE))});
        // The mode starts from the previous mode, with the recurring
        // bookings held back, which are free again afterwards.
        QCOMPARE(m_window->modesAtSelection, QList<quint32>{PROGRAM_MODE::EST});
        QCOMPARE(m_window->heldBackAtSelection, QList<int>{1});
        QCOMPARE(privateInt(OptionKey::DoEueDueNotCallRegelmaessigBuchen), 0);
        // Only the temporary file goes; the case has no name, and the save
        // question follows (closed without an answer: the case counts as
        // changed).
        QVERIFY(!QFile::exists(temporary));
        for (const QString& name : taken)
            QVERIFY(QFile::exists(home + name + extension));
        QCOMPARE(m_window->getFName(), QString());
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FallName"), OptionSection::FileProperties).toQString(),
                 QString());
        QVERIFY(activeCase()->SichernNoetig());
        QCOMPARE(activeCase()->getValue(kLastName).toQString(), QStringLiteral("Neu"));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Jetzt speichern?"));
    }

    // Nothing after the assistant when it built nothing; a case that needs no
    // saving stays unsaved; a failed save answers 0 and leaves no temporary
    // name behind.
    void profitTakeoverOutcomes_data()
    {
        QTest::addColumn<int>("assistant");
        QTest::addColumn<bool>("fillsCase");
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<int>("saves");
        QTest::newRow("assistant cancelled") << 0 << true << 1 << 0 << "Vorher" << 0;
        QTest::newRow("assistant's other answer") << 3 << true << 1 << 3 << "Vorher" << 0;
        QTest::newRow("nothing to save") << 1 << false << 1 << 1 << "" << 0;
        QTest::newRow("save failed") << 1 << true << 0 << 0 << "Neu" << 1;
    }

    void profitTakeoverOutcomes()
    {
        QFETCH(int, assistant);
        QFETCH(bool, fillsCase);
        QFETCH(int, saveResult);
        QFETCH(int, answer);
        QFETCH(QString, lastName);
        QFETCH(int, saves);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        changeOpenCase();
        activeCase()->ClearSichernNoetig();
        activeCase()->setValue(kLastName, DatenTyp(QStringLiteral("Vorher")));
        m_window->setFName(homePath(QStringLiteral("offen.eur2017")));
        m_window->saveResult = saveResult;
        installAssistant(assistant, fillsCase);

        QCOMPARE(m_window->doAfterDueLoad(1, PROGRAM_MODE::EUE, PROGRAM_MODE::EST, QString()), answer);

        QCOMPARE(m_window->saves, saves);
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(activeCase()->getValue(kLastName).toQString(), lastName);
        QCOMPARE(privateText(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl), QString());
        QVERIFY(QDir(KVO_ApplicationDirectories::getWriteableHomeDir())
                    .entryList({QStringLiteral("eurtmp*")}, QDir::Files)
                    .isEmpty());
        if (saves == 1) {
            // Never saved: no later save may go to the temporary name.
            QCOMPARE(m_window->getFName(), QString());
            QVERIFY(activeCase()->SichernNoetig());
        } else if (assistant != 1) {
            QCOMPARE(m_window->getFName(), homePath(QStringLiteral("offen.eur2017")));
        }
    }

    // A case file that is not the takeover's temporary file is never deleted.
    void deleteFileAfterDueKeepsOtherFiles()
    {
        const QString own = writeCase(FenuTest::homeDir(), QStringLiteral("eigen.eur2017"), PROGRAM_MODE::EUE, 2017);
        m_window->setFName(own);
        KvoPlatformApi::LogCapture log;
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window->deleteFileAfterDue();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        m_window->deleteFileAfterDue();
        QVERIFY(QFile::exists(own));
        QCOMPARE(m_window->getFName(), own);
        QVERIFY(log.contains(QStringLiteral("ist nicht die temporäre Datei")));
    }

    void preReleaseMark_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("optionExists");
        QTest::addColumn<int>("mark");
        QTest::newRow("pre-release of the first line") << "HQ_STD" << "18.3.120-beta2" << true << 1;
        QTest::newRow("pre-release of the second line") << "NV_STD" << "18.3.120-rc1" << true << 1;
        QTest::newRow("release build") << "HQ_STD" << "18.3.120" << true << 0;
        QTest::newRow("other program") << "XK_STD" << "18.3.120-beta2" << true << 0;
        QTest::newRow("no option") << "HQ_STD" << "18.3.120-beta2" << false << -1;
    }

    void preReleaseMark()
    {
        QFETCH(QString, progId);
        QFETCH(QString, version);
        QFETCH(bool, optionExists);
        QFETCH(int, mark);
        const QString previousVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        start({QStringLiteral("-progid=") + progId});
        if (optionExists)
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("NuvNoNuv"), OptionSection::Private);
        TakeoverFollowUp::checkPreReleaseEdition();
        QCoreApplication::setApplicationVersion(previousVersion);
        const vnOption* option = vnOptionsGlobal::getOption(QStringLiteral("NuvNoNuv"), OptionSection::Private);
        QCOMPARE(option ? option->data().toInt() : -1, mark);
    }

    // Which current-year files a takeover still accepts for a mode.
    void currentYearPairs_data()
    {
        QTest::addColumn<quint32>("fileMode");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("forecast into reduction") << quint32(0x10000) << quint32(2) << true;
        QTest::newRow("reduction into forecast") << quint32(2) << quint32(0x10000) << true;
        QTest::newRow("profit into advance returns") << quint32(0x200) << quint32(0x20000) << true;
        QTest::newRow("VAT into advance returns") << quint32(0x80) << quint32(0x20000) << true;
        QTest::newRow("trade tax into advance returns") << quint32(0x100) << quint32(0x20000) << true;
        QTest::newRow("income tax into income tax") << quint32(1) << quint32(1) << false;
        QTest::newRow("forecast into income tax") << quint32(0x10000) << quint32(1) << false;
        QTest::newRow("advance returns into VAT") << quint32(0x20000) << quint32(0x80) << false;
    }

    void currentYearPairs()
    {
        QFETCH(quint32, fileMode);
        QFETCH(quint32, mode);
        QFETCH(bool, accepted);
        QCOMPARE(TakeoverStart::isCurrentYearPair(fileMode, mode), accepted);
    }

    // A chosen earlier-year file, or a current-year file of a pair, goes to
    // the mode selection with the takeover command; its folder is recorded.
    void chosenFileGoesToTheModeSelection_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<quint32>("fileMode");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("preset");
        QTest::newRow("earlier income-tax file") << quint32(1) << quint32(1) << 2016 << 8;
        QTest::newRow("forecast of this year into reduction") << quint32(2) << quint32(0x10000) << 2017 << 8;
        QTest::newRow("profit of this year into advance returns") << quint32(0x20000) << quint32(0x200) << 2017 << 0;
    }

    void chosenFileGoesToTheModeSelection()
    {
        QFETCH(quint32, mode);
        QFETCH(quint32, fileMode);
        QFETCH(int, year);
        QFETCH(int, preset);
        const QString folder = homePath(QStringLiteral("quelle"));
        const QString path = writeCase(folder, QStringLiteral("quelle.tolm"), fileMode, year);
        // The choice an earlier income-tax takeover left.
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(8));
        ScriptedUserInteraction script;
        script.answerFiles({path});
        m_window->startDueAuswahl(PROGRAM_MODE(mode), QString());
        m_window->flush();

        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QCOMPARE(m_window->selections, QStringList{QStringLiteral("0x%1 1311 ").arg(mode, 0, 16)});
        QCOMPARE(privateText(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl), path);
        QCOMPARE(privateInt(OptionKey::DatenuebernahmeAusProgrammAuswahl), preset);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        QCOMPARE(recordedFolders(), QStringList{QStringLiteral("0x%1 %2").arg(mode, 0, 16).arg(folder)});
    }

    // A current-year file outside the pairs: the question to open it
    // normally; Yes hands it to the start page's OeffnenWeitere in the mode.
    void currentYearFileQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void currentYearFileQuestion()
    {
        QFETCH(bool, yes);
        const QString path = writeCase(FenuTest::homeDir(), QStringLiteral("aktuell.tolm2017"), PROGRAM_MODE::EST, 2017);
        ScriptedUserInteraction script;
        script.answerFiles({path}).answerChoice(yes ? DialogButton::Yes : DialogButton::No);
        m_window->startDueAuswahl(PROGRAM_MODE::EST, QString());
        m_window->flush();

        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.last().title, QStringLiteral("Frage"));
        QVERIFY(script.last().text.startsWith(QStringLiteral("Diese Datei ist keine Vorjahresdatei")));
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(m_window->startPageCommands,
                 yes ? QStringList{QStringLiteral("Backstage.Modi(1).OeffnenWeitere")} : QStringList());
        QCOMPARE(privateText(OptionKey::DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl),
                 yes ? path : QString());
        QVERIFY(recordedFolders().isEmpty());
    }

    // An unsuitable file is named in a message, a cancelled file dialog says
    // nothing; both bring the start page back and start nothing.
    void unsuitableOrNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("messages");
        QTest::newRow("no file chosen") << "none" << 0;
        QTest::newRow("not a case file") << "text" << 1;
        QTest::newRow("current-year file of another mode") << "vat" << 1;
    }

    void unsuitableOrNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, messages);
        QString path = homePath(QStringLiteral("quelle.tolm2017"));
        if (kind == QLatin1String("text")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Name;Betrag\n");
        } else if (kind == QLatin1String("vat")) {
            path = writeCase(FenuTest::homeDir(), QStringLiteral("quelle.tolm2017"), PROGRAM_MODE::UST, 2017);
        }
        ScriptedUserInteraction script;
        if (kind == QLatin1String("none"))
            script.answerNothing();
        else
            script.answerFiles({path});
        QSignalSpy shown(m_window.get(), &vnCommonMainWindow::backstageShown);
        m_window->startDueAuswahl(PROGRAM_MODE::EST, QString());
        m_window->flush();
        m_window->flush();

        QCOMPARE(script.transcript().size(), 1 + messages);
        if (messages)
            QVERIFY2(script.last().text.contains(QDir::toNativeSeparators(path)), qPrintable(script.last().text));
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
    }

    // The save question: only with unsaved data of a case that was made;
    // Cancel or a failed save end the call.
    void saveQuestion_data()
    {
        QTest::addColumn<bool>("noCaseYet");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("no case made yet") << true << 0 << 1 << false << true;
        QTest::newRow("saved") << false << int(DialogButton::Save) << 1 << true << true;
        QTest::newRow("save failed") << false << int(DialogButton::Save) << 0 << true << false;
        QTest::newRow("not to be saved") << false << int(DialogButton::Discard) << 1 << true << true;
        QTest::newRow("cancel") << false << int(DialogButton::Cancel) << 1 << true << false;
    }

    void saveQuestion()
    {
        QFETCH(bool, noCaseYet);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(bool, asked);
        QFETCH(bool, goesOn);
        changeOpenCase();
        setPrivate(OptionKey::KeinFallAngelegt, DatenTyp(noCaseYet ? 1 : 0));
        m_window->saveResult = saveResult;
        ScriptedUserInteraction script;
        if (asked)
            script.answerChoice(answer);
        script.answerNothing();
        m_window->startDueAuswahl(PROGRAM_MODE::EST, QString());

        const QList<KvoServices::TranscriptEntry> shown = script.transcript();
        QCOMPARE(shown.size(), int(asked) + int(goesOn));
        if (asked)
            QCOMPARE(shown.first().text, QStringLiteral("Möchten Sie die Änderungen an „Neuer Fall“ speichern?"));
        if (goesOn)
            QCOMPARE(shown.last().kind, AskKind::OpenFile);
        QCOMPARE(m_window->saves, answer == int(DialogButton::Save) ? 1 : 0);
        // Only a save makes the case count as saved: a takeover that stops
        // (here at the file dialog) leaves declined changes asked for.
        QCOMPARE(activeCase()->SichernNoetig() == 0, asked && answer == int(DialogButton::Save) && goesOn);
    }

    // Changes the user declined to save go with the takeover: its mode
    // selection has the answer, which replaces the case without asking.
    void declinedChangesGoWithTheTakeover()
    {
        changeOpenCase();
        const QString path = writeCase(homePath(QStringLiteral("quelle")), QStringLiteral("quelle.tolm"),
                                       PROGRAM_MODE::EST, 2016);
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Discard).answerFiles({path});
        m_window->startDueAuswahl(PROGRAM_MODE::EST, QString());
        QCOMPARE(m_window->selections, QStringList{QStringLiteral("0x1 1311 ")});
        QCOMPARE(m_window->answersAtSelection, QList<CasePassage::Answer>{CasePassage::Answer::NotSaved});
        QCOMPARE(script.transcript().size(), 2);
    }

    // The profit determination's assistant from the takeover start: when
    // it was cancelled, or did not run (the bookkeeping's windows are not
    // loaded), nothing follows: the open case keeps its data, its name and
    // its unsaved changes, and the mode stays.
    void profitAssistantThatDidNotRunEndsTheStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancelled") << 0;
        QTest::newRow("did not run") << kEurStartAssiDidNotRun;
    }

    void profitAssistantThatDidNotRunEndsTheStart()
    {
        QFETCH(int, answer);
        changeOpenCase();
        m_window->setFName(homePath(QStringLiteral("offen.tolm2017")));
        installAssistant(answer, false);
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Discard);
        m_window->startDueAuswahl(PROGRAM_MODE::EUE, QString());

        QVERIFY(!m_window->commands.contains(CommandId::CloseCase));
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        QCOMPARE(activeCase()->getValue(kLastName).toQString(), QStringLiteral("Vorher"));
        QCOMPARE(m_window->getFName(), homePath(QStringLiteral("offen.tolm2017")));
        QVERIFY(activeCase()->SichernNoetig() != 0);
    }

    // The logbook starts without a file dialog; edition kind 11 starts no
    // takeover at all.
    void logbookAndEditionWithoutTakeover()
    {
        ScriptedUserInteraction script;
        m_window->startDueAuswahl(PROGRAM_MODE::FAHRTENBUCH, QString());
        QCOMPARE(m_window->selections, QStringList{QStringLiteral("0x4000000 1311 ")});
        QCOMPARE(script.transcript().size(), 0);

        start({QStringLiteral("-edition=11")});
        ScriptedUserInteraction second;
        changeOpenCase();
        m_window->startDueAuswahl(PROGRAM_MODE::EST, QString());
        m_window->startDueAuswahl(PROGRAM_MODE::FAHRTENBUCH, QString());
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(second.transcript().size(), 0);
    }

    // One entry per mode and folder, the newest first; vanished folders
    // leave the list; a copy from the online storage is not recorded.
    void recentTakeoverFolders()
    {
        const QString first = homePath(QStringLiteral("a"));
        const QString second = homePath(QStringLiteral("b"));
        const QString fileA = writeCase(first, QStringLiteral("x.tolm"), PROGRAM_MODE::EST, 2016);
        const QString fileB = writeCase(second, QStringLiteral("y.tolm"), PROGRAM_MODE::EST, 2016);
        TakeoverStart::recordTakeoverFolder(PROGRAM_MODE::EST, fileA);
        TakeoverStart::recordTakeoverFolder(PROGRAM_MODE::EST, fileA);
        QCOMPARE(recordedFolders(), QStringList{QStringLiteral("0x1 ") + first});
        TakeoverStart::recordTakeoverFolder(PROGRAM_MODE::FREIBETRAG, fileA);
        TakeoverStart::recordTakeoverFolder(PROGRAM_MODE::EST, fileB);
        QCOMPARE(recordedFolders(), (QStringList{QStringLiteral("0x1 ") + second, QStringLiteral("0x2 ") + first,
                                                 QStringLiteral("0x1 ") + first}));

        // A takeover from the online storage neither records nor tidies.
        QVERIFY(QDir(first).removeRecursively());
        const QString cloudCopy = writeCase(vnTolmCloudUtils::cloudDueFileDirectory(true), QStringLiteral("z.tolm"),
                                            PROGRAM_MODE::EST, 2016);
        ScriptedUserInteraction script;
        m_window->startDueAuswahl(PROGRAM_MODE::EST, cloudCopy);
        QCOMPARE(m_window->selections, QStringList{QStringLiteral("0x1 1311 ")});
        QCOMPARE(recordedFolders().size(), 3);
        m_window->startDueAuswahl(PROGRAM_MODE::EST, fileB);
        QCOMPARE(recordedFolders(), QStringList{QStringLiteral("0x1 ") + second});
        // Stored: a new run reads the same list.
        vnOptionsGlobal::releaseStore();
        QCOMPARE(recordedFolders(), QStringList{QStringLiteral("0x1 ") + second});
    }

    // The takeover copies of the online storage go only from its own
    // takeover folder, with their ".acc" companions; the marks are reset.
    void cloudTakeoverCopies_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("the storage's takeover folder") << true;
        QTest::newRow("another folder") << false;
    }

    void cloudTakeoverCopies()
    {
        QFETCH(bool, ownFolder);
        const QString folder = ownFolder ? vnTolmCloudUtils::cloudDueFileDirectory(true) : homePath(QStringLiteral("eigen"));
        const QString copy = writeCase(folder, QStringLiteral("kopie.tolm"), PROGRAM_MODE::EST, 2016);
        const QString cases = vnTolmCloudUtils::cloudFileDirectory(true);
        const QString companion = QDir(cases).filePath(QStringLiteral("kopie.tolm.acc"));
        const QString otherCompanion = QDir(cases).filePath(QStringLiteral("andere.tolm.acc"));
        for (const QString& path : {companion, otherCompanion}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(true), OptionKey::DueFromTolmcloud, OptionSection::Private);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(folder), OptionKey::TolmcloudDuePath,
                                                       OptionSection::Private);
        KvoPlatformApi::LogCapture log;
        vn_removeCloudDueFiles();
        QCOMPARE(QFile::exists(copy), !ownFolder);
        QCOMPARE(QFile::exists(companion), !ownFolder);
        QVERIFY(QFile::exists(otherCompanion));
        QCOMPARE(log.contains(QStringLiteral("nichts gelöscht")), !ownFolder);
        QCOMPARE(privateInt(OptionKey::DueFromTolmcloud), 0);
        QCOMPARE(privateText(OptionKey::TolmcloudDuePath), QString());
    }

    // The window after the takeover wizard, by its result, with and without
    // the help association's connection.
    void afterTheWizard_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("connected");
        QTest::newRow("done") << 1 << false;
        QTest::newRow("done, connected") << 1 << true;
        QTest::newRow("cancelled") << 2 << false;
        QTest::newRow("new case instead, connected") << 4 << true;
        QTest::newRow("cancelled, connected") << 2 << true;
    }

    void afterTheWizard()
    {
        QFETCH(int, result);
        QFETCH(bool, connected);
        std::unique_ptr<Connector> connector(connected ? new Connector : nullptr);
        QString wizardPath;
        DUWizzardDialog::replaceWizard([&wizardPath, result](QWidget*, const QString& path) {
            wizardPath = path;
            return result;
        });
        m_window->setFName(homePath(QStringLiteral("alt.tolm2017")));
        setPrivate(OptionKey::KeinFallAngelegt, DatenTyp(5));
        m_window->show();
        QSignalSpy closed(m_window.get(), &vnCommonMainWindow::mainWindowClosed);
        QSignalSpy shown(m_window.get(), &vnCommonMainWindow::backstageShown);
        KvoPlatformApi::LogCapture log;

        m_window->prepareAfterDatenuebernahmeDialog(homePath(QStringLiteral("vorjahr.tolm2016")));
        QCoreApplication::processEvents();

        QCOMPARE(wizardPath, homePath(QStringLiteral("vorjahr.tolm2016")));
        QCOMPARE(m_window->property("PLH_CREATE_NEU_AFTER_DUE"),
                 connected ? QVariant(result == 4) : QVariant());
        if (result == 1) {
            QCOMPARE(m_window->getFName(), QString());
            QCOMPARE(privateInt(OptionKey::KeinFallAngelegt), 0);
            QVERIFY(m_window->property("SKIP_NEXT_STORESPLITTERSIZES").toBool());
            // The follow-up ran from the event loop and refreshed the window.
            QVERIFY(m_window->refreshes.contains(1));
        } else if (connected) {
            QCOMPARE(connector->actions, result == 4 ? QList<int>{1} : QList<int>());
            QCOMPARE(m_window->postedCommands(),
                     result == 4 ? QList<int>{CommandId::RestartModeSelection} : QList<int>());
            QCOMPARE(closed.count(), result == 4 ? 0 : 1);
        } else {
            QCOMPARE(privateInt(OptionKey::KeinFallAngelegt), 1);
            QCOMPARE(shown.count(), 1);
            QCOMPARE(activeCase()->getValue(kLastName).toQString(), QString());
        }
    }
};

FENU_TEST_MAIN(TakeoverTest)
#include "tst_takeover.moc"
