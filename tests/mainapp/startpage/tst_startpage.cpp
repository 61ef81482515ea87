// The start page's text commands (backstageAction) and the open commands:
// fOpen, openProjectByPath with the case named on the command line, loadFall.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/crypto/passworddigest.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnhtmlview.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/news/newsmanager.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/opendialog/musterfallpage.h"
#include "mainapp/opendialog/opendialog.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/kvodialog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

using KVO::DialogButton;
using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

// The option group that start() and the tests write to and that privateText() reads from. An
// option stored under another group would not be found there, so reads and writes share this one
// constant.
const QString kPrivate = QStringLiteral("Private");
// Option key under which a chosen file waits for the mode selection. Tests read it with
// privateText(): the path means the file was handed over, an empty text means nothing was.
const QString kHandedOver = QStringLiteral("DatenuebernahmeDateiAusProgrammAuswahl");
// The one field that tells which case is in memory: makeCase() stores "Muster" in it, a case just
// created has it empty, and tests that edit the open case put "Offen" there.
const QString kLastName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
// makeCase() stores the digest of this text and caseOnTheCommandLine() types it back in, so both
// have to use the same constant.
const QString kPassword = QStringLiteral("Start#Seite17");
// %1 takes the file's path as the test made it. The result is compared as a beginning only, so the
// message may go on after it.
const QString kPreviousYearText = QStringLiteral("Die Datei %1 kann nicht geladen werden, da es sich um eine "
                                                 "Vorjahresdatei handelt.");

// Puts a bare file name into the test's home folder. cleanup() clears that folder by the pattern
// *2017*, so a file whose name lacks 2017 has to be removed by the test that wrote it.
QString casePath(const QString& name)
{
    return QDir(FenuTest::homeDir()).filePath(name);
}

// Changes one header value in a case file already on disk, which gives headers that a normal save
// by this program would not write. The file must exist, so makeCase() calls it after
// CaseStore::save().
void setHeader(const QString& path, const QString& key, const QString& value)
{
    CaseFileFixture::runSql(path, {CaseFileFixture::headerUpdate(key, value)});
}

// A case file of the kind: "good" (income tax 2017), "vat" (a VAT return),
// "forecast" (an income-tax forecast), "both income-tax" (a file both
// income-tax modes open, as the sample cases are), "later" (2018),
// "earlier" (2016), "newer" (a newer program version), "other program",
// "damaged" (cut in half), "protected" (with a password) or "digest" (a
// password digest left without the protection).
QString makeCase(const QString& kind, const QString& name = QStringLiteral("fall.tolm2017"))
{
    const QString path = casePath(name);
    // The case is built in a free slot rather than the active one, so the case open in the window
    // stays as it is while test files are made.
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(work);
    // Only three kinds bring a mode of their own. The rest, such as "good", "earlier" or
    // "damaged", fall through to 0x1, so they differ from "good" in just the one property their
    // name gives.
    const quint32 mode = kind == QLatin1String("vat")              ? 0x80
                         : kind == QLatin1String("forecast")       ? 0x10000
                         : kind == QLatin1String("both income-tax") ? 0x4
                                                                     : 0x1;
    steuer->setProgramMode(mode);
    // The year is stored in the case while the default file name keeps its 2017 ending. An
    // "earlier" file is thus fall.tolm2017 with 2016 inside, and only the content gives the year
    // away.
    steuer->setTaxYear(kind == QLatin1String("earlier") ? 2016 : kind == QLatin1String("later") ? 2018 : 2017);
    steuer->setValue(kLastName, DatenTyp(QStringLiteral("Muster")));
    // Cuts the name at its last dot: "fall.tolm2017" gives "fall".
    steuer->setProperty(QStringLiteral("FallName"), DatenTyp(QFileInfo(path).completeBaseName()));
    // Both kinds get the digest, but only "protected" also gets the switch below that turns
    // protection on. A "digest" file therefore opens without a question and still carries
    // something that must not be displayed.
    if (kind == QLatin1String("protected") || kind == QLatin1String("digest"))
        steuer->setProperty(CasePassword::kDigestProperty, DatenTyp(PasswordDigest::makeDigest(kPassword)));
    if (kind == QLatin1String("protected"))
        steuer->setProperty(CasePassword::kProtectionProperty, DatenTyp(CasePassword::kProtectionOn));
    // Saving comes before the header changes and the cutting below, since both work on the
    // finished file. The slot is given back right after, so repeated calls don't pile up cases in
    // memory.
    CaseStore::save(path, work);
    DeleteSteuerPtr(work);
    if (kind == QLatin1String("newer"))
        setHeader(path, QStringLiteral("program_version"), QStringLiteral("18.0.9"));
    else if (kind == QLatin1String("other program"))
        setHeader(path, QStringLiteral("program_id"), QStringLiteral("1"));
    // ReadWrite keeps the content, where WriteOnly alone would empty the file on opening. Halving
    // then leaves the beginning of the file intact and its end missing, so it is damaged rather
    // than empty.
    if (kind == QLatin1String("damaged")) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.resize(file.size() / 2);
    }
    return path;
}

// Uses the recent list's own hash function, so a command built in a test names an entry exactly as
// the list does.
QString hashOf(const QString& path)
{
    return kvoDateiXmlEntry::filePathHash(path);
}

// An option that was never set is expected to read as an empty text here; the tests compare with
// QString() to prove that nothing was handed over.
QString privateText(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, kPrivate).toQString();
}

// The main window with the mode selections and the videos it is asked for
// recorded (the selection runs only when asked), and the answer of the
// newer-version check chosen (1: its own).
class StartPageWindow : public FenuTest::RecordingWindow
{
    Q_OBJECT

public:
    // Grows by one text for each mode selection, in the order of the calls. A test that checks a
    // second step either clears it first or compares its size.
    QStringList selections;
    QList<int> videos;
    // Off, a selection is written down and goes no further, so the mode and the open case stay put
    // and can be compared. Tests that need the case really opened or created switch it on.
    bool runSelections = false;
    // 1 is a marker and not an error value: it lets the real check run. Any other number is
    // returned as the check's result, for example -12 for a user who declined, without reading the
    // file.
    int tooNewAnswer = 1;

    // Notes the call before passing it on, so the entry is there even when the base class goes on
    // to load a case or ask questions.
    void slotHandleModiSelection(PROGRAM_MODE mode, ulong command, QString startCode) override
    {
        // The mode is written in hex, the command in decimal: mode 128 with command 1316 and
        // NOTAVAILABLE gives "0x80 1316 NOTAVAILABLE". An empty start code leaves a blank at the
        // end, as in "0x1 1304 ", and the expected texts must have it too.
        selections.append(QStringLiteral("0x%1 %2 %3").arg(ulong(mode), 0, 16).arg(command).arg(startCode));
        if (runSelections)
            FenuTest::RecordingWindow::slotHandleModiSelection(mode, command, startCode);
    }

    // Replaces only the answer of the check. newerVersionCheck() goes round this override with a
    // qualified call, because there the real check is what is tested.
    int testDVersionTooNew(int error, const HortelProjectInfo& info, quint32 modes, bool ask) override
    {
        return tooNewAnswer == 1 ? FenuTest::RecordingWindow::testDVersionTooNew(error, info, modes, ask) : tooNewAnswer;
    }

    // Runs what the command queued (the guard's start page among it).
    void flush() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

public slots:
    // Being a slot, it can be called by name through Qt's meta-object system. It only notes the
    // number, so no video is played during a test.
    void showVideo(int id) { videos.append(id); }
};

// A connected help-association connector that hands over a file, or fails.
class HandingConnector : public vnPlhImport
{
public:
    // The object registers itself for as long as it lives and withdraws in its destructor. Keep it
    // as a local variable of the test: the file commands see a connector exactly while it is in
    // scope, and the next test starts without one.
    HandingConnector() { vnPlhImport::setInstance(this); }
    ~HandingConnector() override { vnPlhImport::setInstance(nullptr); }

    // Connected even when there is no file to give, so the row "nothing handed over" differs from
    // having no connector at all.
    bool isConnected() const override { return true; }
    QString getFilename(bool, bool, int) override
    {
        // An error text takes precedence over a file. With both fields left empty the function
        // returns an empty name, which is how a connector says it has nothing to hand over.
        if (!error.isEmpty())
            throw vnPlhError(1, error);
        return file;
    }

    // Set these before the command runs, since getFilename() reads them at the moment it is
    // called.
    QString file;
    QString error;
};

// Answers the option box of a removal: the button, and the don't-ask-again tick.
ScriptedUserInteraction::DialogStep answerRemoval(DialogButton::ButtonType button, bool dontAskAgain,
                                                  QString* question = nullptr)
{
    // The lambda runs later, when the dialog appears, so button and tick are captured by value.
    // The question pointer is copied as a pointer: the string it names must still exist when the
    // dialog is answered.
    return [=](QDialog& dialog) {
        // The cast is not checked at run time. This step fits only dialogs that are a KVO::Dialog
        // and have the label "question" and the box "dontAskAgain".
        auto& box = static_cast<KVO::Dialog&>(dialog);
        if (question)
            *question = box.findChild<QLabel*>(QStringLiteral("question"))->text();
        // The tick has to be set before the click, because the click ends the dialog and its
        // result is read straight afterwards.
        box.findChild<QCheckBox*>(QStringLiteral("dontAskAgain"))->setChecked(dontAskAgain);
        box.button(button)->click();
        return box.result();
    };
}

} // namespace

// Each test gets a fresh window from init(), and rows that need other program arguments call
// start() again. The usual pattern is to make the files, queue the answers in a
// ScriptedUserInteraction, run a command, deliver what it posted with flush(), and then compare
// the window's records, the transcript and the options. The answers must be queued before the
// command, as dialogs are answered while it runs.
class StartPageTest : public QObject
{
    Q_OBJECT

private:
    // Owned here and destroyed before the program state is reset, both in start() and in
    // cleanup(), so that no window is left working on a state that is gone.
    std::unique_ptr<StartPageWindow> m_window;

    // Builds the whole starting state and can be called again in the middle of a test. Everything
    // set on the old window, such as runSelections or a file name, is lost with it and must be set
    // anew.
    void start(const QStringList& args = {})
    {
        m_window.reset();
        ModeFixture::startWith(args);
        // developerQuestionForAFileOfAnotherProgram() sets a test flag for the whole program.
        // Without this line the flag would stay on in the tests that follow.
        vn_setTestFlags(0);
        KvoServices::vn_resetNotAvailableLog();
        // The start page inside the window: its commands and how it comes back.
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("UseStartcenter"), kPrivate);
        // The start-page option is written before the window is built and "KeinFallAngelegt" after
        // it. Tests that need a changed, open case set that second option back to 0 themselves.
        m_window = std::make_unique<StartPageWindow>();
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("KeinFallAngelegt"), kPrivate);
    }

private slots:
    // Also runs before each data row. A row with arguments of its own replaces this window at once
    // by calling start(args).
    void init() { start(); }

    void cleanup()
    {
        m_window.reset();
        ModeFixture::cleanUp();
        // Matches by name only: "offen.tolm2017" and "umsatz.umsatz2017" go, "liste.txt" does not.
        // Left behind, a file could be found by a later test that uses the same name.
        for (const QString& name : QDir(FenuTest::homeDir()).entryList({QStringLiteral("*2017*")}, QDir::Files))
            QFile::remove(casePath(name));
    }

    // The grammar: case variants, part counts, modes, the video commands.
    void parsing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("selections");
        QTest::addColumn<QList<int>>("videos");
        const QStringList none;
        const QList<int> noVideo;
        // Starts the program as the variant in which a request for mode 1 is expected to arrive as
        // mode 4 with the start code KOR.
        const QStringList korvenna{QStringLiteral("-variant=4")};
        QTest::newRow("start") << none << "Backstage.Modi(8).Start" << QStringList{"0x8 1293 GEF"} << noVideo;
        QTest::newRow("upper case") << none << "BACKSTAGE.MODI(8).START" << QStringList{"0x8 1293 GEF"} << noVideo;
        // Once the empty pieces between double dots are dropped, the three parts Backstage,
        // Modi(8) and Stapel remain, which is a complete command.
        QTest::newRow("empty parts dropped")
            << none << "Backstage..Modi(8)..Stapel" << QStringList{"0x8 1339 GEF"} << noVideo;
        // The blank before the closing quote belongs to the expected value: it separates the
        // command from a start code that is empty here.
        QTest::newRow("sample case, no start code")
            << none << "backstage.modi(1).musterfall" << QStringList{"0x1 1304 "} << noVideo;
        QTest::newRow("new with prefilled data") << none << "Backstage.Modi(2).NewVaSt" << QStringList{"0x2 3060 FB"}
                                                 << noVideo;
        // 512 is 0x200 in the recorded text. The same command is refused in
        // cashBookImportRefusedWhileACaseIsOpen(), so this row covers only a window with no case
        // open.
        QTest::newRow("cash book without a case")
            << none << "Backstage.Modi(512).ImportKasse" << QStringList{"0x200 1214 "} << noVideo;
        QTest::newRow("mode 1") << none << "Backstage.Modi(1).Start" << QStringList{"0x1 1293 EST"} << noVideo;
        // The small letters show that this mapping of the mode does not depend on how the command
        // is written.
        QTest::newRow("mode 1 in the Korvenna program")
            << korvenna << "backstage.modi(1).start" << QStringList{"0x4 1293 KOR"} << noVideo;
        QTest::newRow("mode 0") << none << "Backstage.Modi(0).New" << none << noVideo;
        // The mode is read as a decimal number, so the hex spelling is no number here and the
        // command is dropped without a message.
        QTest::newRow("mode not a number") << none << "Backstage.Modi(0x8).Start" << none << noVideo;
        // 99999999999 is above 4294967295, the largest value 32 bits hold. It has to be dropped
        // and must not wrap round to some other mode.
        QTest::newRow("mode too large") << none << "Backstage.Modi(99999999999).Start" << none << noVideo;
        QTest::newRow("unknown command") << none << "Backstage.Modi(8).Starten" << none << noVideo;
        QTest::newRow("two parts, not a command") << none << "backstage.modi(4)" << none << noVideo;
        QTest::newRow("four parts") << none << "backstage.modi(4).a.b" << none << noVideo;
        // Splitting at the dots gives Backstage, Modi(8), "OpenLastProject(a" and "b)": four
        // parts, so nothing runs. An argument of these commands therefore can't contain a dot, and
        // recent files are named by hash or position, not by path.
        QTest::newRow("a dot in the argument") << none << "Backstage.Modi(8).OpenLastProject(a.b)" << none << noVideo;
        QTest::newRow("video") << none << "backstage.showvideo(3)" << none << QList<int>{3};
        // Together with the next row this fixes the rule for capitals: the word after the dot may
        // be written either way, the prefix of a video command may not.
        QTest::newRow("video, command in capitals") << none << "backstage.ShowVideo(12)" << none << QList<int>{12};
        QTest::newRow("video, prefix in capitals") << none << "Backstage.showvideo(3)" << none << noVideo;
        // 0 counts as no video, and in the next row text after the bracket spoils the command.
        // Neither may reach showVideo().
        QTest::newRow("video 0") << none << "backstage.showvideo(0)" << none << noVideo;
        QTest::newRow("video with more") << none << "backstage.showvideo(3)x" << none << noVideo;
    }

    // Commands may only post their work, so the records are compared after flush(). The empty
    // transcript is checked for every row: a command that isn't understood is ignored silently
    // instead of showing an error.
    void parsing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, command);
        QFETCH(QStringList, selections);
        QFETCH(QList<int>, videos);
        start(args);
        ScriptedUserInteraction script;
        m_window->backstageAction(command);
        m_window->flush();
        QCOMPARE(m_window->selections, selections);
        QCOMPARE(m_window->videos, videos);
        QCOMPARE(script.transcript().size(), 0);
        // Only the command for prefilled data leaves this mark on the window. The selection itself
        // was checked above; the property tells the later steps that the new case starts from such
        // data.
        if (command.endsWith(QLatin1String("NewVaSt")))
            QVERIFY(m_window->property("newvast").toBool());
    }

    void cashBookImportRefusedWhileACaseIsOpen()
    {
        // Being open is set by hand together with a file name, so no real case has to be loaded.
        // The refusal must come before any mode selection, hence the check for an empty list
        // first.
        m_window->setCaseOpen(true);
        m_window->setFName(casePath(QStringLiteral("offen.eur2017")));
        ScriptedUserInteraction script;
        m_window->backstageAction(QStringLiteral("Backstage.Modi(512).ImportKasse"));
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(script.last().title, QStringLiteral("Achtung"));
        QVERIFY(script.last().text.startsWith(QStringLiteral("Sie haben bereits eine Datei geöffnet.")));
    }

    // A text without the prefix is a link of the start page: the link
    // dispatcher's rules apply.
    void textWithoutThePrefixIsALink()
    {
        QSignalSpy dialogs(m_window->mainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        // The link carries a full command as its argument and must give the same record as the
        // command given directly.
        m_window->backstageAction(QStringLiteral("slot:///main/backstageAction(QString=Backstage.Modi(8).Start)"));
        m_window->flush();
        QCOMPARE(m_window->selections, QStringList{"0x8 1293 GEF"});
        // Neither a file address nor a command that lacks its prefix may start anything. The count
        // stays at the one selection from the link above.
        m_window->backstageAction(QStringLiteral("file:///etc/passwd"));
        m_window->backstageAction(QStringLiteral("Modi(8).Start"));
        m_window->flush();
        QCOMPARE(m_window->selections.size(), 1);
    }

    // Open a recent file (openlastproject) and another file (OeffnenWeitere)
    // by what the file check says: the message, the start page shown again,
    // the hand-over to the mode selection, and the modes as they were.
    void openingByErrorValue_data()
    {
        QTest::addColumn<QString>("command");
        // The mode is a text because it is pasted into the command as it stands; 2147483648 would
        // not fit into an int.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tooNew"); // the newer-version check's answer; 1: its own
        QTest::addColumn<int>("shown");  // the error value shown; 0: nothing, 1: the previous-year text
        QTest::addColumn<bool>("startPage");
        QTest::addColumn<QString>("selection");
        const QString last = QStringLiteral("openlastproject");
        const QString other = QStringLiteral("oeffnenweitere");
        const QString open1 = QStringLiteral("0x1 1316 NOTAVAILABLE");
        // clang-format off
        QTest::newRow("recent, good") << last << "1" << "good" << 1 << 0 << false << open1;
        // The usual shape of a refusal: the error value's message is shown, the start page comes
        // back and no selection is made.
        QTest::newRow("recent, earlier year") << last << "1" << "earlier" << 1 << -6 << true << QString();
        // With 1 the real check runs. It can read this file, so a newer version alone does not
        // stop the file here; openByPath() expects the opposite for the same kind.
        QTest::newRow("recent, newer version") << last << "1" << "newer" << 1 << 0 << false << open1;
        QTest::newRow("recent, other program") << last << "1" << "other program" << 1 << -17 << true << QString();
        QTest::newRow("recent, other mode") << last << "1" << "vat" << 1 << -7 << true << QString();
        QTest::newRow("recent, damaged") << last << "1" << "damaged" << 1 << -103 << true << QString();
        QTest::newRow("other, good") << other << "1" << "good" << 1 << 0 << false << open1;
        QTest::newRow("other, earlier year") << other << "1" << "earlier" << 1 << -6 << true << QString();
        QTest::newRow("other, newer, readable") << other << "1" << "newer" << 1 << 0 << false << open1;
        // These three rows replace the check's answer. -11 still opens the file, -12 goes back to
        // the start page without a message, and any further error, here -103, is shown like one
        // found in the file.
        QTest::newRow("other, newer, check says -11") << other << "1" << "newer" << -11 << 0 << false << open1;
        QTest::newRow("other, newer, declined") << other << "1" << "newer" << -12 << 0 << true << QString();
        QTest::newRow("other, newer, unreadable") << other << "1" << "newer" << -103 << -103 << true << QString();
        QTest::newRow("other, other program") << other << "1" << "other program" << 1 << -17 << true << QString();
        QTest::newRow("other, damaged") << other << "1" << "damaged" << 1 << -103 << true << QString();
        // For the mode 2147483648 the selection takes the mode stored in the file: the VAT case
        // arrives as 0x80, though the command never named that mode.
        QTest::newRow("other, mode from the file") << other << "2147483648" << "vat" << 1 << 0 << false
                                                   << "0x80 1316 NOTAVAILABLE";
        // Same file as in the row "other, earlier year", but with the mode taken from the file the
        // user sees the previous-year text in place of the message for -6.
        QTest::newRow("other, mode from the file, earlier year") << other << "2147483648" << "earlier" << 1 << 1
                                                                 << true << QString();
        // clang-format on
    }

    void openingByErrorValue()
    {
        QFETCH(QString, command);
        QFETCH(QString, mode);
        QFETCH(QString, file);
        QFETCH(int, tooNew);
        QFETCH(int, shown);
        QFETCH(bool, startPage);
        QFETCH(QString, selection);
        const QString path = makeCase(file);
        // Has to be set before the command runs, as the check is asked while the file is examined.
        m_window->tooNewAnswer = tooNew;
        // Opening may switch the modes for a while to examine a file. Both values are kept here
        // and compared at the end, for refused files as well as for those handed over.
        const ulong availableBefore = KVO::Project::getAvailibleModi();
        const PROGRAM_MODE modeBefore = KVO::Project::getCurrentModi();
        ScriptedUserInteraction script;
        QString text = QStringLiteral("Backstage.Modi(%1).OeffnenWeitere").arg(mode);
        if (command == QLatin1String("openlastproject")) {
            // A hash finds only files that are in the list, so the file is recorded first.
            QVERIFY(kvoDateiXml::instance().recordUse(path, 1));
            // The hash goes through in capitals, as a link may write it.
            text = QStringLiteral("Backstage.Modi(%1).OpenLastProject(%2)").arg(mode, hashOf(path).toUpper());
        } else {
            // One answer for the one file dialog. The other command takes its path from the list
            // and gets none, so a dialog there would show up as an extra transcript entry.
            script.answerFiles({path});
        }
        QSignalSpy shownAgain(m_window.get(), &vnCommonMainWindow::backstageShown);
        const QString lastBefore = FenuIni().getString(QStringLiteral("LastProject"));

        m_window->backstageAction(text);
        m_window->flush();

        QList<KvoServices::TranscriptEntry> messages = script.transcript();
        // The transcript holds dialogs and messages in one sequence. After the file dialog is
        // taken out, both commands can be compared by the same count of messages.
        if (command != QLatin1String("openlastproject"))
            messages.removeFirst(); // the file dialog
        // "shown" combines three cases: 0 expects silence, 1 the previous-year text, and a
        // negative number the message of that error value. Every message must also name the file.
        QCOMPARE(messages.size(), shown == 0 ? 0 : 1);
        if (shown == 1)
            QVERIFY(messages.first().text.startsWith(kPreviousYearText.arg(path)));
        else if (shown < 0)
            QVERIFY2(messages.first().text.startsWith(CaseFileErrors::message(shown)), qPrintable(messages.first().text));
        if (shown != 0) {
            QCOMPARE(messages.first().title, QStringLiteral("Fehler"));
            QVERIFY2(messages.first().text.contains(path), qPrintable(messages.first().text));
        }
        // Asks only whether the page came back, not how often, so showing it twice would pass.
        QCOMPARE(shownAgain.count() > 0, startPage);
        QCOMPARE(m_window->selections, selection.isEmpty() ? QStringList() : QStringList{selection});
        // Selection and option belong together: a path without a selection would leave a file
        // waiting that a later command could pick up.
        QCOMPARE(privateText(kHandedOver), selection.isEmpty() ? QString() : path);
        // Handed over, the file becomes the last case only once it is opened.
        QCOMPARE(FenuIni().getString(QStringLiteral("LastProject")), lastBefore);
        QCOMPARE(KVO::Project::getAvailibleModi(), availableBefore);
        QCOMPARE(KVO::Project::getCurrentModi(), modeBefore);
    }

    // A developer may load a file of a later year in the Korvenna mode after
    // a question; without the test flag the file is refused.
    void developerQuestionForAFileOfAnotherProgram()
    {
        // This file has mode 0x1 and the year 2018. It is used twice, first without and then with
        // the test flag, so only the flag can explain the different outcome.
        const QString later = makeCase(QStringLiteral("later"));
        ScriptedUserInteraction script;
        script.answerFiles({later});
        m_window->backstageAction(QStringLiteral("Backstage.Modi(4).OeffnenWeitere"));
        QCOMPARE(script.last().text.left(CaseFileErrors::message(CaseFileOtherProgram).size()),
                 CaseFileErrors::message(CaseFileOtherProgram));
        QVERIFY(m_window->selections.isEmpty());

        vn_setTestFlags(4);
        // Answers are used up in the order they are queued: the file dialog takes the path, the
        // question after it takes Yes.
        script.answerFiles({later}).answerChoice(DialogButton::Yes);
        m_window->backstageAction(QStringLiteral("Backstage.Modi(4).OeffnenWeitere"));
        QCOMPARE(script.last().title, QStringLiteral("Frage"));
        QCOMPARE(script.last().text, QStringLiteral("Hortel-Dateien können normalerweise nicht in Korvenna geladen "
                                                    "werden. Trotzdem fortfahren?"));
        // The command asked for mode 4, yet the selection is made with 0x1, the mode of the file.
        QCOMPARE(m_window->selections, QStringList{"0x1 1316 NOTAVAILABLE"});
    }

    void recentFileThatIsGone()
    {
        // The name holds markup and something that looks like a formula. No such file is made: the
        // list accepts the path all the same, and its absence is found only when the entry is
        // opened.
        const QString path = casePath(QStringLiteral("weg <b>$IF(1;x;y)</b>.tolm2017"));
        QVERIFY(kvoDateiXml::instance().recordUse(path, 1));
        ScriptedUserInteraction script;
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).openlastproject(%1)").arg(hashOf(path)));
        QCOMPARE(script.transcript().size(), 1);
        // The name is shown as written: escaped, never expanded.
        QCOMPARE(script.last().text, QStringLiteral("Die Datei %1 existiert nicht.").arg(path.toHtmlEscaped()));
        QVERIFY(m_window->selections.isEmpty());
        // Unknown hashes and mode 0 do nothing.
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).openlastproject(abc)"));
        m_window->backstageAction(QStringLiteral("Backstage.Modi(0).openlastproject(%1)").arg(hashOf(path)));
        // Still one entry, the message from above: neither of the two commands before this line
        // may add another.
        QCOMPARE(script.transcript().size(), 1);
    }

    // The start page in the window lists the recent cases of the mode as
    // buttons; a click opens the case of its entry, after checking the entry
    // again: a case deleted meanwhile opens nothing and leaves the page.
    void recentCaseButtons()
    {
        const QString first = makeCase(QStringLiteral("good"), QStringLiteral("erster.tolm2017"));
        const QString second = makeCase(QStringLiteral("good"), QStringLiteral("zweiter.tolm2017"));
        // The file used last stands first, so after these two calls "zweiter" is position 1 and
        // "erster" position 2. The links below rely on that order.
        m_window->updateLastProject(first);
        m_window->updateLastProject(second);
        m_window->showBackStage();
        vnHtmlView* page = m_window->mainWidgetFactory()->getBackStageWidget();
        QVERIFY(page->toPlainText().contains(QStringLiteral("erster.tolm2017")));
        QVERIFY(page->toPlainText().contains(QStringLiteral("zweiter.tolm2017")));
        QVERIFY(page->toHtml().contains(QStringLiteral("vnaction:///Modi(1).OpenLastProject(2)")));

        // Position 2 is the older case, so "erster" must be the file handed over; counting from 0
        // or from the oldest entry would fail here.
        QVERIFY(page->followLink(QStringLiteral("vnaction:///Modi(1).OpenLastProject(2)")));
        m_window->flush();
        QCOMPARE(m_window->selections, QStringList{"0x1 1316 NOTAVAILABLE"});
        QCOMPARE(privateText(kHandedOver), first);

        // Cleared so that any selection still made by the stale links below shows up as a
        // non-empty list.
        m_window->selections.clear();
        // Deletes the file behind position 1 while its button is still on the page. Following that
        // link has to fail on the check made at the click, as the page was built when the file
        // existed.
        QFile::remove(second);
        KvoPlatformApi::LogCapture log;
        QVERIFY(!page->followLink(QStringLiteral("action:///Backstage.Modi(1).OpenLastProject(1)")));
        // Another mode's entry, a position beyond the list: stale as well.
        QVERIFY(!page->followLink(QStringLiteral("vnaction:///Modi(128).OpenLastProject(2)")));
        QVERIFY(!page->followLink(QStringLiteral("vnaction:///Modi(1).OpenLastProject(9)")));
        m_window->flush();
        QVERIFY(m_window->selections.isEmpty());
        QVERIFY(log.contains(QStringLiteral("veraltet")));
        // The failed click also rebuilt the list: the deleted case is gone from it and the
        // remaining one is still offered.
        QVERIFY(!page->toPlainText().contains(QStringLiteral("zweiter.tolm2017")));
        QVERIFY(page->toPlainText().contains(QStringLiteral("erster.tolm2017")));
        // Text from outside never calls the window.
        const vnHtmlView outside(LinkOrigin::Outside);
        // The very link that opened a case from the page above does nothing here. What counts is
        // the origin given to the view, not the text of the link.
        QVERIFY(!outside.followLink(QStringLiteral("vnaction:///Modi(1).OpenLastProject(2)")));
        QVERIFY(!outside.followLink(QStringLiteral("action:///Backstage.Modi(1).New")));
    }

    // News loaded (or failed) while the start page shows: it is built anew a
    // second later; while it is hidden nothing happens.
    void newsReloadTheStartPage()
    {
        KVO::NewsManager* news = KVO::GlobalNewsManager::instance();
        QVERIFY(news);
        // Opening with WriteOnly empties the file first, so each call leaves a feed with exactly
        // one message. The local QFile closes at the end of the lambda, which writes the data out
        // before the page reads it.
        const auto writeFeed = [news](const char* header) {
            QFile feed(news->fileName());
            QVERIFY(feed.open(QIODevice::WriteOnly));
            feed.write(QByteArray("<steuernews><item><header>") + header + "</header></item></steuernews>");
        };
        m_window->showBackStage();
        vnHtmlView* page = m_window->mainWidgetFactory()->getBackStageWidget();
        QVERIFY(page->toPlainText().contains(QStringLiteral("Grundfreibetrag")));
        writeFeed("Neue Nachricht");
        m_window->onNewsLoadStateChange();
        // Right after the call the old page must still stand, which proves that the rebuild is
        // left to the timer and not done inside the call.
        QVERIFY(!page->toPlainText().contains(QStringLiteral("Neue Nachricht")));
        auto* refresh = m_window->findChild<QTimer*>(QStringLiteral("startPageNewsRefresh"));
        QVERIFY(refresh && refresh->isActive());
        QCOMPARE(refresh->interval(), 1000);
        // Starting again with 0 replaces the 1000 ms interval just checked, so the test does not
        // have to wait a second. The timer still fires from the event loop, which the next line
        // keeps running.
        refresh->start(0); // the moment's wait proves nothing more
        QTRY_VERIFY_WITH_TIMEOUT(page->toPlainText().contains(QStringLiteral("Neue Nachricht")), 5000);

        // Hidden, the page is not rebuilt: no refresh is due.
        m_window->mainWidgetFactory()->closeBackStage();
        writeFeed("Spaeter");
        m_window->onNewsLoadStateChange();
        // Also shows that the timer stopped after its first run. If it repeated, it would still be
        // active here.
        QVERIFY(!refresh->isActive());
        QCoreApplication::processEvents();
        QVERIFY(!page->toPlainText().contains(QStringLiteral("Spaeter")));
    }

    // A file dialog reached from the open dialog and cancelled brings the open
    // dialog back (at its "Computer" page), and then the start page.
    void cancelledFileDialogBringsTheOpenDialogBack()
    {
        ScriptedUserInteraction script;
        QSignalSpy shownAgain(m_window.get(), &vnCommonMainWindow::backstageShown);
        // No file was queued as an answer, so the script cancels the file dialog. It was not
        // reached through an open dialog, so only the start page returns.
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffnenWeitere"));
        m_window->flush();
        QVERIFY(!m_window->findChild<OpenDialog*>());
        QCOMPARE(shownAgain.count(), 1);

        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffneOpenDialog"));
        auto* dialog = m_window->findChild<OpenDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Einkommensteuererklärung öffnen"));
        // A QPointer becomes null when its object is deleted, so it can prove further down that
        // the first dialog is really gone and not just hidden.
        QPointer<OpenDialog> first = dialog;
        dialog->findChild<QAbstractButton*>(QStringLiteral("browseButton"))->click();
        // A single blank marks that the coming file dialog was started from the open dialog. After
        // the file dialog returns the property is null again; otherwise the next plain
        // OeffnenWeitere would bring the open dialog up as well.
        QCOMPARE(m_window->property("PathFromOpenDialog").toString(), QStringLiteral(" "));
        // Deletions asked for with deleteLater() wait for the event loop, which does not run by
        // itself inside a test. They are delivered by hand so that the pointer check sees the
        // result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        m_window->flush(); // the queued OeffnenWeitere: its file dialog is cancelled
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QVERIFY(m_window->property("PathFromOpenDialog").isNull());
        dialog = m_window->findChild<OpenDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->kind(), 0);
        // The open dialog comes back first and the start page only with this further round of
        // posted calls, which makes it the second time in this test.
        m_window->flush();
        QCOMPARE(shownAgain.count(), 2);

        // A second dialog takes the place of the first.
        first = dialog;
        // The dialog on screen was not closed by the test, so its deletion shows that the new
        // request replaces it. Otherwise findChild() below could still return the old one.
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffneMusterfallDialog"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        dialog = m_window->findChild<OpenDialog*>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Musterfall öffnen"));
        QVERIFY(dialog->findChild<MusterFallPage*>());
        QVERIFY(!dialog->findChild<QAbstractButton*>(QStringLiteral("browseButton")));
        dialog->reject();
    }

    // The takeover dialog's browse leads to the takeover's file dialog;
    // cancelled, the start page comes back.
    void takeoverDialogBrowse()
    {
        ScriptedUserInteraction script;
        QSignalSpy shownAgain(m_window.get(), &vnCommonMainWindow::backstageShown);
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffneDueDialog"));
        auto* dialog = m_window->findChild<OpenDialog*>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Einkommensteuererklärung - Datenübernahme"));
        // The click only posts the next command. The file dialog appears during flush(), with no
        // answer queued and so cancelled.
        dialog->findChild<QAbstractButton*>(QStringLiteral("browseButton"))->click();
        m_window->flush();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QCOMPARE(script.last().text, QStringLiteral("Datei zur Datenübernahme auswählen"));
        m_window->flush();
        // The return to the start page is posted in turn, which is why a second flush() stands
        // before this count.
        QCOMPARE(shownAgain.count(), 1);
    }

    // Removing a recent file asks first, unless the user said not to ask
    // again; the menu's list forgets the file as well.
    void removingARecentFile()
    {
        const QStringList paths{makeCase(QStringLiteral("good"), QStringLiteral("a.tolm2017")),
                                makeCase(QStringLiteral("good"), QStringLiteral("b.tolm2017")),
                                makeCase(QStringLiteral("good"), QStringLiteral("c.tolm2017"))};
        // Recording through the window fills two lists, the menu's RecentProjectList and the start
        // page's kvoDateiXml. The counts below make sure of both before anything is removed.
        for (const QString& path : paths)
            m_window->updateLastProject(path);
        QCOMPARE(RecentProjectList::count(), 3);
        QCOMPARE(kvoDateiXml::instance().getEntries(0, 0).size(), 3);
        QSignalSpy refreshed(m_window->mainWidgetFactory()->getCentralWidget(),
                             &vnCentralWidget::startPageRefreshRequested);
        const auto remove = [this](const QString& path) {
            m_window->backstageAction(QStringLiteral("backstage.modi(1).deletefile(%1)").arg(hashOf(path)));
        };
        // Asks the start page's list for the entry; an unknown hash gives an invalid entry, not an
        // error.
        const auto listed = [](const QString& path) {
            return kvoDateiXml::instance().getEntryByFilepathHash(hashOf(path)).isValid();
        };

        ScriptedUserInteraction script;
        QString question;
        // Answers No but sets the tick. The tick must count only together with Yes, or one refusal
        // would silently delete on every later click.
        script.answerDialog(answerRemoval(DialogButton::No, true, &question));
        remove(paths[0]);
        QVERIFY(question.startsWith(QStringLiteral("Möchten Sie die Datei aus der Liste der zuletzt verwendeten")));
        QVERIFY(listed(paths[0]));
        QVERIFY(!vnOptionsGlobal::getOption(QStringLiteral("BackstageLoescheZuletztVerwendet"))->dontAskAgain());

        script.answerDialog(answerRemoval(DialogButton::Yes, false));
        remove(paths[0]);
        QVERIFY(!listed(paths[0]));
        // 0 means "not in the list" here, as positions start at 1.
        QCOMPARE(RecentProjectList::indexOf(paths[0]), 0);
        // One refresh after two commands: the refused removal must not have asked for one.
        QCOMPARE(refreshed.count(), 1);

        script.answerDialog(answerRemoval(DialogButton::Yes, true));
        remove(paths[1]);
        QVERIFY(!listed(paths[1]));
        // Not asked again, in this run or the next.
        vnOptionsGlobal::releaseStore();
        // Releasing the store first forces the option to be read again from where it was saved, so
        // the answer must have been stored and not just kept in memory.
        QVERIFY(vnOptionsGlobal::getOption(QStringLiteral("BackstageLoescheZuletztVerwendet"))->dontAskAgain());
        remove(paths[2]);
        // Four removals but three dialogs: the last one went through without a question because of
        // the stored tick.
        QCOMPARE(script.transcript().size(), 3);
        QVERIFY(!listed(paths[2]));
        QCOMPARE(RecentProjectList::count(), 0);
        // The files themselves stay.
        for (const QString& path : paths)
            QVERIFY(QFileInfo::exists(path));
    }

    // A file both income-tax modes open is listed under the mode it is open
    // in: the start page reopens it there and the open dialog lists it.
    void recentFileOfBothIncomeTaxModes()
    {
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        // The file stores mode 0x4 while the program runs in EST. The entry must take the mode the
        // case is open in; with the file's own mode it would be missing from the EST list checked
        // last.
        const QString path = makeCase(QStringLiteral("both income-tax"));
        m_window->updateLastProject(path);
        QCOMPARE(kvoDateiXml::instance().getEntryByFilepathHash(hashOf(path)).getProgrammMode(),
                 quint32(PROGRAM_MODE::EST));
        QCOMPARE(kvoDateiXml::instance().getEntries(PROGRAM_MODE::EST, 0).size(), 1);
    }

    // The properties of a protected file are refused; others are shown,
    // read-only and without the password digest.
    void caseProperties()
    {
        // The "digest" kind is chosen on purpose: the file is not protected, so its properties are
        // shown, and it does carry a digest that has to be left out of the table.
        const QString open = makeCase(QStringLiteral("digest"), QStringLiteral("offen.tolm2017"));
        const QString locked = makeCase(QStringLiteral("protected"), QStringLiteral("geschuetzt.tolm2017"));
        QVERIFY(kvoDateiXml::instance().recordUse(open, 1));
        QVERIFY(kvoDateiXml::instance().recordUse(locked, 1));
        ScriptedUserInteraction script;
        m_window->backstageAction(QStringLiteral("backstage.modi(1).eigenschaften(%1)").arg(hashOf(locked)));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(script.last().text,
                 QStringLiteral("Die Eigenschaften der Datei können nicht angezeigt werden, da diese "
                                "passwortgeschützt ist.<br>Um die Dateieigenschaften anzeigen zu lassen, öffnen Sie "
                                "bitte die Datei und wählen Sie anschließend den Punkt Dateieigenschaften auf der "
                                "Registerkarte Datei aus."));

        QStringList rows;
        script.answerDialog([&rows](QDialog& dialog) {
            const QAbstractItemModel* model = dialog.findChild<QTableView*>()->model();
            // Reads the table through its model, name from the first column and value from the
            // second, giving rows such as "Dateiname=offen" that can be searched as plain text.
            for (int row = 0; row < model->rowCount(); ++row)
                rows << model->index(row, 0).data().toString() + QLatin1Char('=') + model->index(row, 1).data().toString();
            return int(QDialog::Accepted);
        });
        // Mode 0 does not stop the properties.
        m_window->backstageAction(QStringLiteral("backstage.modi(0).eigenschaften(%1)").arg(hashOf(open)));
        QCOMPARE(script.last().kind, AskKind::Dialog);
        QCOMPARE(script.last().title, QStringLiteral("Dateieigenschaften"));
        QVERIFY(rows.contains(QStringLiteral("Dateiname=offen")));
        // Searches both for the property's name and for the beginning of the digest's value, so
        // the digest is also found if it were listed under another name.
        QVERIFY(rows.filter(QStringLiteral("FallPasswort")).isEmpty());
        QVERIFY(rows.filter(QStringLiteral("pbkdf2")).isEmpty());
        // Unknown hashes and last year's list without the file do nothing.
        m_window->backstageAction(QStringLiteral("backstage.modi(1).eigenschaften(abc)"));
        // The file is in the list of recent files but not in last year's, so this hash counts as
        // unknown here. The count stays at the message and the one dialog.
        m_window->backstageAction(QStringLiteral("backstage.modi(1).dueeigenschaften(%1)").arg(hashOf(open)));
        QCOMPARE(script.transcript().size(), 2);
    }

    // The open commands: 1315 (from the mode selection) and 3061 ask to save
    // a changed open case; the file open already, a failed load and a
    // refused password leave the case as they must.
    void openCommand()
    {
        const QString good = makeCase(QStringLiteral("good"), QStringLiteral("gut.tolm2017"));
        const QString damaged = makeCase(QStringLiteral("damaged"), QStringLiteral("kaputt.tolm2017"));
        const QString locked = makeCase(QStringLiteral("protected"), QStringLiteral("geschuetzt.tolm2017"));
        ScriptedUserInteraction script;
        // Calls fOpen() directly with a hand-made event. In this test 1 is the answer for opened,
        // cancelled or nothing to do, and 0 the answer for a command that failed.
        const auto open = [this](unsigned short id) {
            vnCommandEvt evt(m_window.get(), id);
            return m_window->fOpen(&evt, 1, ProjektIndex::activeIndex(), 0, QString());
        };
        // The save question needs both: a case that counts as created and one marked as changed.
        // start() says no case exists, so the option is turned back first.
        const auto unsaved = [] {
            vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("KeinFallAngelegt"), kPrivate);
            ModeFixture::activeCase()->SetSichernNoetig();
        };

        // Cancelled from the mode selection: back to it.
        script.answerNothing();
        QCOMPARE(open(CommandId::OpenCaseFile), 1);
        // Only 1315 returns to the mode selection when it is cancelled, because that is where it
        // was called from. The count in the last line checks that none of the later calls did so.
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::RestartModeSelection});

        unsaved();
        script.answerFiles({good}).answerChoice(DialogButton::Discard);
        QCOMPARE(open(CommandId::OpenCaseFile), 1);
        QCOMPARE(script.transcript().size(), 3); // the two file dialogs and the save question
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
        QCOMPARE(m_window->getFName(), good);
        QCOMPARE(kvoDateiXml::instance().getEntries(0, 0).first().getFilePath(), good);
        // Position 1 is the file used last, so a successful open leads both the menu's list and
        // the start page's list.
        QCOMPARE(RecentProjectList::path(1), good);

        // The same file again: nothing happens.
        script.answerFiles({good});
        QCOMPARE(open(CommandId::OpenCase), 1);
        // One more entry, the file dialog itself. No save question and no message follow when the
        // chosen file is the one already open.
        QCOMPARE(script.transcript().size(), 4);

        unsaved();
        // Cancel at the save question stops before the protected file is touched, so no password
        // is asked. The case stays marked as changed, which is why the next attempt is asked about
        // saving too.
        script.answerFiles({locked}).answerChoice(DialogButton::Cancel);
        QCOMPARE(open(CommandId::OpenCase), 1);
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
        QCOMPARE(m_window->getFName(), good);

        // A failed load keeps the open case and its name.
        script.answerFiles({damaged}).answerChoice(DialogButton::Discard);
        // The user agreed to discard the changes, yet the old case must survive: the damaged file
        // may not take the place of a case that is still usable.
        QCOMPARE(open(CommandId::OpenCase), 0);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(m_window->getFName(), good);
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName).toQString(), QStringLiteral("Muster"));

        // A file of a newer version is refused, naming it, before the open
        // case changes; the command answers it was not done.
        const QString newer = makeCase(QStringLiteral("newer"), QStringLiteral("neuer.tolm2017"));
        script.answerFiles({newer}).answerChoice(DialogButton::Discard);
        QCOMPARE(open(CommandId::OpenCase), 0);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QVERIFY(script.last().text.contains(QStringLiteral("neueren Programmversion")));
        QVERIFY(script.last().text.contains(QDir::toNativeSeparators(newer)));
        QCOMPARE(m_window->getFName(), good);
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName).toQString(), QStringLiteral("Muster"));
        vnCommandEvt viaCommand(m_window.get(), CommandId::OpenCase);
        script.answerFiles({damaged}).answerChoice(DialogButton::Discard);
        // The same failure by way of the command dispatcher. Its answer of 0 has to come through
        // unchanged, so a caller learns that the command was not done.
        QCOMPARE(m_window->commandFirst(&viaCommand), 0);

        // A refused password: an empty case, and the file is no recent file.
        ModeFixture::activeCase()->ClearSichernNoetig();
        // The mark for changes was cleared just before, so no save question comes in between and
        // the second answer really meets the password question.
        script.answerFiles({locked}).answerNothing();
        QCOMPARE(open(CommandId::OpenCase), 1);
        QCOMPARE(script.last().kind, AskKind::Password);
        // Unlike after a failed load, the former case is not kept: name and content are both
        // empty. The protected file may not enter either recent list, since it was never opened.
        QCOMPARE(m_window->getFName(), QString());
        QVERIFY(ModeFixture::activeCase()->getValue(kLastName).toQString().isEmpty());
        QVERIFY(!kvoDateiXml::instance().getEntryByFilepathHash(hashOf(locked)).isValid());
        QCOMPARE(RecentProjectList::indexOf(locked), 0);
        // Only the cancelled 1315 went back to the mode selection.
        QCOMPARE(m_window->postedCommands().count(CommandId::RestartModeSelection), 1);
    }

    // A file the connector hands over is opened without a dialog, and only
    // when it is a case file at an absolute path.
    void fileFromTheConnector_data()
    {
        QTest::addColumn<QString>("file"); // "case", "relative", "text", "none" or "error"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("case file") << "case" << 1 << QString();
        // The file exists in the home folder, but only its bare name is handed over. The path
        // alone is the reason for the refusal.
        QTest::newRow("relative path") << "relative" << 0 << "Die übergebene Datei fall.tolm2017 ist keine Falldatei";
        QTest::newRow("not a case file") << "text" << 0 << "Die übergebene Datei ";
        QTest::newRow("nothing handed over") << "none" << 1 << QString();
        // The connector's text comes from outside the program and is shown in a message that
        // understands markup, so it must arrive escaped.
        QTest::newRow("connector error") << "error" << 0 << "&lt;b&gt;Kein Mitglied&lt;/b&gt;";
    }

    void fileFromTheConnector()
    {
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(QString, message);
        // Registered from here to the end of the test. With an instance connected, fOpen() takes
        // the file from it, and the transcript has to stay free of file dialogs.
        HandingConnector connector;
        const QString path = makeCase(QStringLiteral("good"));
        if (file == QLatin1String("case"))
            connector.file = path;
        else if (file == QLatin1String("relative"))
            connector.file = QFileInfo(path).fileName();
        else if (file == QLatin1String("text"))
            connector.file = casePath(QStringLiteral("liste.txt"));
        else if (file == QLatin1String("error"))
            connector.error = QStringLiteral("<b>Kein Mitglied</b>");
        // Written for every row although only "text" uses it. Its content is no case, and as its
        // name lacks 2017 it is removed at the end of the test and not by cleanup().
        CaseFileFixture::writeBytes(casePath(QStringLiteral("liste.txt")), "Name;Betrag\n");
        ScriptedUserInteraction script;
        vnCommandEvt evt(m_window.get(), CommandId::OpenCase);
        QCOMPARE(m_window->fOpen(&evt, 1, ProjektIndex::activeIndex(), 0, QString()), answer);
        QCOMPARE(m_window->getFName(), file == QLatin1String("case") ? path : QString());
        QCOMPARE(script.transcript().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(script.last().title, QStringLiteral("Fehler"));
            QVERIFY2(script.last().text.startsWith(message), qPrintable(script.last().text));
        }
        QFile::remove(casePath(QStringLiteral("liste.txt")));
    }

    // An entry typed into a form and not taken over ("Übernehmen") is kept
    // by every way of leaving the case, so the save question asks about it;
    // "Abbrechen" stays in the case with the entry.
    void pendingEntryBeforeLeavingTheCase_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"open", "second start", "recent", "new case", "mode switch", "quit"})
            QTest::newRow(way) << way;
    }

    void pendingEntryBeforeLeavingTheCase()
    {
        QFETCH(QString, way);
        const QString other = makeCase(QStringLiteral("good"), QStringLiteral("anderer.tolm2017"));
        const QString own = casePath(QStringLiteral("eigener.tolm2017"));
        // Puts the other case at the top of the recent list, where the way "recent" finds it as
        // the first menu entry.
        m_window->updateLastProject(other);
        // Only the name is set; no such file is written. It serves to show at the end that the
        // window still belongs to the same case.
        m_window->setFName(own);
        // The ways "new case" and "mode switch" go through the selection, which has to run for
        // real here to reach the save question.
        m_window->runSelections = true;
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("KeinFallAngelegt"), kPrivate);
        m_window->mainWidgetFactory()->closeBackStage();
        QVERIFY(m_window->mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("AA[M]\\AA0001")));
        zWinDialog* form = GetFensterStack(1)->GetTop();
        QVERIFY(form);
        // The keys go into the input field only. Nothing confirms the form, so at this point the
        // entry is pending and not yet part of the case.
        QTest::keyClicks(qobject_cast<QLineEdit*>(form->formView()->entryWidget(QStringLiteral("aa1_Name"))),
                         QStringLiteral("Offen"));
        // Takes away any other reason for the save question. If it still appears, it can only be
        // because leaving the case took over the pending entry.
        ModeFixture::activeCase()->ClearSichernNoetig();

        ScriptedUserInteraction script;
        // The file dialog comes before the save question, so its answer must be queued first. The
        // other ways have no file dialog and would give this answer to the wrong question.
        if (way == QLatin1String("open"))
            script.answerFiles({other});
        script.answerChoice(DialogButton::Cancel);
        if (way == QLatin1String("open")) {
            vnCommandEvt evt(m_window.get(), CommandId::OpenCase);
            m_window->fOpen(&evt, 1, ProjektIndex::activeIndex(), 0, QString());
        } else if (way == QLatin1String("second start")) {
            QVERIFY(vnCommonApplication::openCaseFileArgument(m_window.get(), other));
        } else if (way == QLatin1String("recent")) {
            vnCommandEvt entry(m_window.get(), CommandId::RecentProjectFirst);
            m_window->MenuLastProject(&entry);
        } else if (way == QLatin1String("new case") || way == QLatin1String("mode switch")) {
            // The same command for both ways: with the current mode it makes a new case, with EUE
            // it changes the mode as well.
            const PROGRAM_MODE mode = way == QLatin1String("new case") ? KVO::Project::getCurrentModi() : PROGRAM_MODE::EUE;
            m_window->slotHandleModiSelection(mode, CommandId::NewCase, QString());
        } else {
            QCOMPARE(m_window->prepareQuitWithoutInteraction(), 1);
        }
        m_window->flush();
        QVERIFY(!script.transcript().isEmpty());
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
        // The entry is now in the case although the question was cancelled. Cancel stops the
        // leaving; it does not undo the taking over.
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName), DatenTyp("Offen"));
        QCOMPARE(m_window->getFName(), own);
    }

    // openProjectByPath: what the file and the program's state make of it.
    void openByPath_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        // The answer and handedOver are separate because they can differ: a file in a mode this
        // edition lacks is answered with true, shows a message and is still not handed over.
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message"); // the beginning; empty: none
        QTest::addColumn<bool>("handedOver");
        const QStringList none;
        const QString damaged = CaseFileErrors::message(CaseFileDamaged);
        QTest::newRow("good") << none << "good" << true << QString() << true;
        const QString newer = CaseFileErrors::message(CaseFileNewerVersion);
        // openProjectByPath() is stricter than the start page: a newer file is refused with its
        // message, where openingByErrorValue() hands over the same kind.
        QTest::newRow("newer version") << none << "newer" << false << newer << false;
        // A missing file and the file already open are both answered with false and no message, so
        // a caller can't tell these two apart from the answer.
        QTest::newRow("missing") << none << "missing" << false << QString() << false;
        QTest::newRow("the open file") << none << "open" << false << QString() << false;
        QTest::newRow("earlier year") << none << "earlier" << false << "Die Datei " << false;
        QTest::newRow("damaged") << none << "damaged" << false << damaged << false;
        // The reduction application opens forecast files, but this edition
        // does not offer the forecast.
        QTest::newRow("mode not offered") << QStringList{"-edition=3", "-variant=3"} << "forecast" << true
                                          << "Die Datei " << false;
        QTest::newRow("client management") << QStringList{"-mv=1"} << "good" << false
                                           << "Mandantenfälle können nur über die Plattform bearbeitet werden."
                                           << false;
    }

    void openByPath()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        QFETCH(bool, handedOver);
        // Must come before the files are made, since it resets the program state in which
        // makeCase() builds its cases.
        start(args);
        QString path = casePath(QStringLiteral("pfad.tolm2017"));
        if (file == QLatin1String("open")) {
            path = makeCase(QStringLiteral("good"), QStringLiteral("pfad.tolm2017"));
            // Naming the file is enough for it to count as the open one; the case itself is not
            // loaded.
            m_window->setFName(path);
        } else if (file != QLatin1String("missing")) {
            path = makeCase(file, QStringLiteral("pfad.tolm2017"));
        }
        const PROGRAM_MODE modeBefore = KVO::Project::getCurrentModi();
        ScriptedUserInteraction script;
        QCOMPARE(m_window->openProjectByPath(path), answer);
        QCOMPARE(script.transcript().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(script.last().text.startsWith(message), qPrintable(script.last().text));
        QCOMPARE(m_window->selections,
                 handedOver ? QStringList{QStringLiteral("0x1 1316 NOTAVAILABLE")} : QStringList());
        QCOMPARE(privateText(kHandedOver), handedOver ? path : QString());
        QCOMPARE(KVO::Project::getCurrentModi(), modeBefore);
    }

    void loadFallCodes()
    {
        ScriptedUserInteraction script;
        // A missing file fails silently while the damaged one below shows its error, so the
        // transcript holds one entry after both calls.
        QVERIFY(!m_window->loadFall(casePath(QStringLiteral("fehlt.tolm2017"))));
        QVERIFY(!m_window->loadFall(makeCase(QStringLiteral("damaged"), QStringLiteral("kaputt.tolm2017"))));
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(m_window->selections.isEmpty());
        const QString newer = makeCase(QStringLiteral("newer"), QStringLiteral("neuer.tolm2017"));
        // loadFall() hands a newer file over without a message, in contrast to
        // openProjectByPath(). The transcript must still hold only the entry of the damaged file
        // at the end.
        QVERIFY(m_window->loadFall(newer));
        QCOMPARE(m_window->selections, QStringList{"0x1 1316 NOTAVAILABLE"});
        QCOMPARE(privateText(kHandedOver), newer);
        // The last case only once it is opened, which the selection here never does.
        QVERIFY(FenuIni().getString(QStringLiteral("LastProject")) != newer);
        QCOMPARE(script.transcript().size(), 1);
    }

    // The case named on the command line opens in its mode after its
    // password question; a refused password leaves an empty case.
    void caseOnTheCommandLine()
    {
        // Both switches are needed to get past the recording: one lets the mode selection run, the
        // other the commands it posts. With either off, the path would stop before the case is
        // loaded.
        m_window->runSelections = true;
        m_window->runCommands = true;
        const QString vat = makeCase(QStringLiteral("vat"), QStringLiteral("umsatz.umsatz2017"));
        ScriptedUserInteraction script;
        vnCommonApplication::openCaseFileArgument(m_window.get(), vat);
        // Delivers only the window's posted events of this type, which is how the open command
        // arrives. Without it the name and the mode below would still be the old ones.
        QCoreApplication::sendPostedEvents(m_window.get(), vnEvent::EventType);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::UST);
        QCOMPARE(m_window->getFName(), vat);
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName).toQString(), QStringLiteral("Muster"));
        QCOMPARE(script.transcript().size(), 0); // protection is off: no question

        // A new window and program state for the second half, so the VAT mode does not carry over.
        // The two switches belong to the old window and are set again for that reason.
        start();
        m_window->runSelections = true;
        m_window->runCommands = true;
        const QString locked = makeCase(QStringLiteral("protected"), QStringLiteral("geheim.tolm2017"));
        script.clearTranscript();
        // Three wrong passwords are queued, but the check below asks only for at least one
        // question. It does not fix how many tries the program allows.
        script.answerText(QStringLiteral("falsch")).answerText(QStringLiteral("falsch")).answerText(
            QStringLiteral("falsch"));
        vnCommonApplication::openCaseFileArgument(m_window.get(), locked);
        QCoreApplication::sendPostedEvents(m_window.get(), vnEvent::EventType);
        QVERIFY(script.transcript().size() >= 1);
        QCOMPARE(script.transcript().first().kind, AskKind::Password);
        QCOMPARE(m_window->getFName(), QString());
        QVERIFY(ModeFixture::activeCase()->getValue(kLastName).toQString().isEmpty());

        script.clearTranscript();
        // The same window is used again without start(): a refused password must not keep the file
        // from opening on the next try.
        script.answerText(kPassword);
        vnCommonApplication::openCaseFileArgument(m_window.get(), locked);
        QCoreApplication::sendPostedEvents(m_window.get(), vnEvent::EventType);
        QCOMPARE(m_window->getFName(), locked);
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName).toQString(), QStringLiteral("Muster"));
    }

    // The newer-version check reads the whole file into a slot of its own.
    void newerVersionCheck()
    {
        const QString newer = makeCase(QStringLiteral("newer"), QStringLiteral("neuer.tolm2017"));
        const QString damaged = makeCase(QStringLiteral("damaged"), QStringLiteral("kaputt.tolm2017"));
        setHeader(newer, QStringLiteral("program_version"), QStringLiteral("18.0.9"));
        // The open case says "Offen" and the files say "Muster". If the check read a file into the
        // active slot, the last comparison of this test would find the wrong name.
        ModeFixture::activeCase()->setValue(kLastName, DatenTyp(QStringLiteral("Offen")));
        const HortelProjectInfo newerInfo(newer);
        // The file's own error value is "newer version", which is the value the check is then
        // asked to judge by reading the file.
        QCOMPARE(newerInfo.getErrorValue(0), int(CaseFileNewerVersion));
        // The class name in the call bypasses the override in StartPageWindow and runs the real
        // check. A newer file that can be read in full turns the error into CaseFileOk.
        QCOMPARE(m_window->vnSteuerMainWindow::testDVersionTooNew(CaseFileNewerVersion, newerInfo, 1, true),
                 int(CaseFileOk));
        const HortelProjectInfo damagedInfo(damaged);
        // A damaged file passed off as merely newer must come back with the error of its damage,
        // as the check really tries to read it.
        QCOMPARE(m_window->vnSteuerMainWindow::testDVersionTooNew(CaseFileNewerVersion, damagedInfo, 1, true),
                 damagedInfo.getErrorValue(0));
        // Any error other than "newer version" is returned as it came, even with a file that could
        // be read.
        QCOMPARE(m_window->vnSteuerMainWindow::testDVersionTooNew(CaseFileOtherProgram, newerInfo, 1, true),
                 int(CaseFileOtherProgram));
        QCOMPARE(ModeFixture::activeCase()->getValue(kLastName).toQString(), QStringLiteral("Offen"));
    }
};

FENU_TEST_MAIN(StartPageTest)
#include "tst_startpage.moc"
