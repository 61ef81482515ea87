// The developer command switch: which codes act, and the diagnostics family
// (log file and the test flag that keeps assertion boxes away).
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/params/testmode.h"
#include "core/options/vnoptionsglobal.h"
#include "mainapp/fenutest/calccompareslots.h"
#include "mainapp/fenutest/devcommandwindow.h"
#include "mainapp/fenutest/devcomputationxml.h"
#include "mainapp/fenutest/devreceipttestdata.h"
#include "mainapp/fenutest/devefilingtests.h"
#include "base/dirs/directories.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "gui/message/vnmessageex.h"
#include "mainapp/fenutest/helpsearchblock.h"
#include "mainapp/fenutest/helpsearchindextest.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"
#include "base/dirs/devdirectories.h"
#include "core/case/steuer.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/notices/losst.h"
#include "core/options/optionnames.h"
#include "core/project/project.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/formcatalog.h"
#include "mainapp/fenutest/devdiagnostics.h"
#include "mainapp/fenutest/devdumps.h"
#include "mainapp/fenutest/computationroot.h"
#include "casefixture.h"
#include "devtest/testobjects.h"
#include "core/case/projektindex.h"
#include "gui/dialogs/varlisthtmldlg.h"
#include "kvoservices/cursor/waitcursor.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"
#include "gui/dialogs/vndatabasecopydlg.h"
#include "gui/links/runfile.h"
#include "kvoservices/dialog/flyouttestschalter.h"
#include "widgets/dialog/kvodialog.h"
#include "gui/dialogs/vnmonatesteuerjahrdebugdlg.h"
#include "mainapp/fenutest/harnesstools.h"
#include "core/model/datenbase.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QTextBrowser>
#include <QProcess>
#include <QAbstractItemView>
#include <QJsonObject>
#include <QFileInfo>

#include <QApplication>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTextEdit>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Kept as quint32 so that 0x11u | kNoAssert has the same type as the value of vn_getTestFlags();
// QCOMPARE wants matching types on both sides.
const quint32 kNoAssert = DevDiagnostics::noAssertMessages;

// Looks through the top-level widgets for a QTextEdit of that object name. A widget that has the
// name but is another kind of window is passed over and the search goes on. Without a match the
// result is a null string, so a window that never opened shows up in the caller as a failed text
// compare.
QString textOfWindow(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName)
            if (auto* edit = qobject_cast<QTextEdit*>(widget))
                return edit->toPlainText();
    }
    return QString();
}

// The entry of that text below the model's items, depth first.
QModelIndex findEntry(const QAbstractItemModel& model, const QString& text, const QModelIndex& parent = {})
{
    // Only column 0 is searched, and an entry's children come before its next sibling, so of
    // several equal texts the first in depth-first order wins.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        // The recursion ends by itself: below a leaf rowCount() is 0, the loop does not run and
        // the invalid index comes back.
        const QModelIndex below = findEntry(model, text, index);
        if (below.isValid())
            return below;
    }
    // An invalid index stands for "not found"; callers check isValid() or hand the index on to
    // activate().
    return {};
}

// Builds a new FenuIni for each read, so it reports what the command stored rather than the flags
// held in memory. The flag tests check both places.
int storedFlags()
{
    // The default -1 tells a key that was never written from stored flags, which the tests expect
    // as 0x11 with or without the assertion bit.
    return FenuIni().getInt(QStringLiteral("TestFlags"), -1);
}

// A root's entries as "name|type|value" lines.
QStringList entryLines(const VarlistHtmlDlg::Root& root)
{
    // The order of the entries is kept. Two roots therefore give equal lists only when names,
    // types, values and sequence agree, which the export and import test relies on. An amount
    // comes out as "Eigene.Summe|W|12,00".
    QStringList lines;
    for (const VarlistHtmlDlg::Root::Entry& entry : root.entries())
        lines.append(entry.name + QLatin1Char('|') + QLatin1Char(entry.type) + QLatin1Char('|') + entry.value);
    return lines;
}

// True only when the file opened and took all the bytes. Empty content also succeeds, as 0 bytes
// written equal a size of 0, and leaves an empty file; the help-search test needs just that. The
// file is closed on return, before the code under test reads it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array. The callers use this to check that
// nothing was written, so do not turn a failed open into a test failure here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A retrieval of receipts, each "id:idnr" (an id that is no receipt id
// cannot be exported).
kvoVaStDaten retrievalOf(const QStringList& receipts)
{
    // Builds one retrieval from short texts: "A:111" gives a receipt with id "A" and tax id "111".
    // How receipts are spread over several calls of this helper matters to the export test, since
    // requests are counted per retrieval.
    QList<kvoVaStBeleg> list;
    for (const QString& receipt : receipts) {
        kvoVaStBeleg beleg;
        // section() cuts at the colon: part 0 is the receipt id, part 1 the tax id. A slash stays
        // in the id, so "x/y:222" gives "x/y", the id the export test uses for a receipt that
        // fails.
        beleg.setBelegID(receipt.section(QLatin1Char(':'), 0, 0));
        beleg.setSteuerIdNr(receipt.section(QLatin1Char(':'), 1, 1));
        // The hash is derived from the id, for instance "hash-V", so different ids get different
        // hashes and the same id gets the same one each time.
        beleg.setHashwert(QStringLiteral("hash-") + beleg.getBelegID());
        beleg.setData(QJsonObject{{QStringLiteral("id"), beleg.getBelegID()}});
        list.append(beleg);
    }
    kvoVaStDaten daten;
    daten.setBelegeList(list);
    return daten;
}


// A case file of the program's year: a taxpayer with a wage, with a spouse
// filing apart when asked; locked by the password when one is given.
void writeReturnCase(const QString& path, bool couple, const QString& password = QString())
{
    // The case is built in the next free slot, so the case that a test has active is left alone.
    // The slot is released at the end, once the file is written.
    const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(slot);
    // The keys are full paths of record, subrecord and field. Backslashes are doubled for C++
    // only; the stored key has single ones.
    const auto set = [steuer](const char* key, const DatenTyp& value) { steuer->setValue(QLatin1String(key), value); };
    set("Aa_[M]\\Aa0001_\\aa1_Vorname", DatenTyp("Erika"));
    set("Aa_[M]\\Aa0001_\\aa1_Name", DatenTyp("Muster"));
    set("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString", DatenTyp("86095742719"));
    set("N_[M]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(42000));
    // The batch test builds on these fields: a file written with them must yield two filings, one
    // per owner, where the single case yields one. The spouse gets a wage and a tax id of their
    // own for that.
    if (couple) {
        set("Aa_[M]\\Aa0001_\\aa1_Familienstand", DatenTyp(1));
        set("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit", DatenTyp(QDate(2010, 5, 1)));
        set("Aa_[M]\\Aa0001_\\aa1_beideEintragen", DatenTyp(true));
        set("Aa_[M]\\Aa0001_\\aa1_Veranlagungsart", DatenTyp(8));
        set("Aa_[M]\\Aa0006_\\aa6_Vorname", DatenTyp("Max"));
        set("Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString", DatenTyp("47150319261"));
        set("N_[F]\\N0001_\\n1_Bruttoarbeitslohn", DatenTyp::amount(30000));
    }
    // The password has to be set before saving, because it is the saved file that must be locked.
    // An empty password leaves the file open.
    if (!password.isEmpty())
        CasePassword::setPassword(steuer, password);
    // A save that works returns 0. QCOMPARE leaves just this helper when it fails: the test is
    // marked as failed, but the calling test function goes on with its next line.
    QCOMPARE(vn_sichernDB(path, slot), 0);
    DeleteSteuerPtr(slot);
}

// Reads the report from disk again at each call, so a test can run the command several times and
// look at the latest text. Without a report file the result is an empty string.
QString batchReport()
{
    return QString::fromUtf8(readFile(vn_messageExFilePath(QStringLiteral("StapeldatenübernahmeErgebnis.html"))));
}

// The files of the private test printer in the data folder.
QStringList testPrints()
{
    // entryList() returns bare file names, so a caller that wants to delete the prints has to join
    // them with the data folder again.
    return QDir(KvoPlatformApi::Directories::dataDir())
        .entryList({QStringLiteral("JSON-TestPrinter_*.pdf")}, QDir::Files);
}

// A help-search block with hits of the given rankings.
QString searchBlock(const QString& word, int hits, const QList<int>& rankings)
{
    // The number of hits and the hit lines are independent: "hits" goes into the Hits and
    // HELPINDEXCOUNT lines, while each ranking makes one hit line. So 7 hits with five rankings
    // give a block that announces 7 and lists 5.
    QString block = QStringLiteral("Searchword::%1\nHits::%2\n").arg(word).arg(hits);
    // The first arg() fills both places marked %1, the second the ranking. With rankings {30, 20}
    // the lines are "Hit 1::Seite 1 (30) [HITEND]" and "Hit 2::Seite 2 (20) [HITEND]".
    for (int i = 0; i < rankings.size(); ++i)
        block += QStringLiteral("Hit %1::Seite %1 (%2) [HITEND]\n").arg(i + 1).arg(rankings.at(i));
    // The block ends without a line break; whoever strings several blocks together puts the break
    // between them.
    return block + QStringLiteral("[EXTRA]\n\tHELPINDEXCOUNT::%1\n\tQUERY::%2\n[EXTRAEND]\n[SEARCHWORDEND]").arg(hits).arg(word);
}

} // namespace

// Most tests follow one path: start the program in a mode, set up a case, options or flags, queue
// the answers of a scripted user, send a command code to a recording window, then check the
// transcript, options, files or log. Answers must be queued before the command, since a command
// asks while it runs. The temporary folder is one for all test functions of the object, so tests
// that share it use file names of their own or remove the file first.
class DevCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The caller owns the window and normally keeps it in a local variable, so it is gone before
    // cleanup() runs. An empty argument list starts the program outside the developer mode.
    std::unique_ptr<FenuTest::RecordingWindow> start(const QStringList& arguments)
    {
        // The mode is set up before the window is made, so that the window is constructed in the
        // mode the test asked for.
        ModeFixture::startWith(arguments);
        return std::make_unique<FenuTest::RecordingWindow>();
    }
    std::unique_ptr<FenuTest::RecordingWindow> startDeveloper() { return start({QStringLiteral("-TEST=DEV")}); }

private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed halfway. That keeps a log file opened by one command from leaking into the next test.
    void cleanup()
    {
        vn_deleteLogFile();
        ModeFixture::cleanUp();
    }

    void unlistedCodesDoNothing_data()
    {
        QTest::addColumn<int>("code");
        // Samples of codes without an action, with 0 and a negative number as edge cases. A code
        // that gets an action has to leave this list. The row name is the number itself.
        for (int code : {0, 3, 22, 65, 141, 143, -1})
            QTest::addRow("%d", code) << code;
    }

    void unlistedCodesDoNothing()
    {
        QFETCH(int, code);
        auto window = startDeveloper();
        // A starting value with two bits set, so that both a wiped flag word and an added bit
        // would be noticed.
        vn_setTestFlags(0x11);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(code);
        QVERIFY(user.transcript().isEmpty());
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QVERIFY(!vn_isLogFile());
    }

    // The two codes are chosen because they have visible effects in the developer mode: 62 changes
    // the test flags and 71 asks for a file. Unchanged flags and an empty transcript show that
    // neither was carried out.
    void outsideDeveloperModeOnlyLogs()
    {
        auto window = start({});
        vn_setTestFlags(0x11);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(62);
        window->debugHistory(71);
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QVERIFY(user.transcript().isEmpty());
    }

    // Only the number of interactions is checked, one for the command; title and text are left
    // open.
    void previousYearNoticesAnswerFromTheLedger()
    {
        auto window = startDeveloper();
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(139);
        QCOMPARE(user.transcript().size(), 1);
    }

    void noAssertFlagKeepsTheOtherBits()
    {
        auto window = startDeveloper();
        // Two unrelated bits are set beforehand. Code 62 must add its bit to them and 63 must take
        // away that one alone, so the value goes 0x11, 0x11 with the bit, 0x11. A command that
        // assigned the word instead of changing one bit would fail.
        vn_setTestFlags(0x11);
        window->debugHistory(62);
        QCOMPARE(vn_getTestFlags(), 0x11u | kNoAssert);
        // The stored flags must follow the flags in memory at each step. The cast to int matches
        // the type that the ini file returns.
        QCOMPARE(storedFlags(), int(0x11u | kNoAssert));
        window->debugHistory(63);
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QCOMPARE(storedFlags(), 0x11);
    }

    void chooseAndCloseLogFile()
    {
        auto window = startDeveloper();
        const QString path = m_dir.filePath(QStringLiteral("chosen.txt"));
        KvoServices::ScriptedUserInteraction user;
        // Answers are used in the order they are queued: the first call of code 60 gets no file
        // and must open no log, the second gets the path.
        user.answerNothing().answerFiles({path});
        window->debugHistory(60);
        QVERIFY(!vn_isLogFile());
        window->debugHistory(60);
        QVERIFY(vn_isLogFile());
        // Entry 1 is the second question. value() returns a default entry when there are fewer, so
        // a missing question fails the compare instead of stopping the program.
        QCOMPARE(user.transcript().value(1).kind, KvoServices::AskKind::SaveFile);
        QCOMPARE(user.transcript().value(1).title, QStringLiteral("LogFile"));
        // Closing ends the logging but keeps the file on disk, as the last check confirms.
        window->debugHistory(61);
        QVERIFY(!vn_isLogFile());
        QVERIFY(QFile::exists(path));
    }

    // With a log file open and the flag unset, the box speaks only of the
    // flag; with both in place no box comes up.
    void gridWidthTestWithALogFileOpen()
    {
        auto window = startDeveloper();
        const QString own = m_dir.filePath(QStringLiteral("own.txt"));
        QVERIFY(vn_openLogFile(own, false));
        // Flags with one other bit and without the assertion bit, so that the command has just the
        // flag to complain about; the log file is open already.
        vn_setTestFlags(0x1);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().title, QStringLiteral("LogFile"));
        // The text must name the flag and must not mention the log file. By then the command has
        // already added the missing bit, and the bit set beforehand is still there.
        QVERIFY(user.last().text.contains(QStringLiteral("TESTFLAG_NO_ASSERT_MSG")));
        QVERIFY(!user.last().text.contains(QStringLiteral("Log-Datei")));
        QCOMPARE(vn_getTestFlags(), 0x1u | kNoAssert);
        // An open log file is used as it is, so the command must not create its own. The file name
        // has to be spelled letter for letter as the command writes it, here and in the next test.
        QVERIFY(!QFile::exists(GetGlobal()->GetWriteableHomeDir() + QStringLiteral("dialogGrid_mimimumWidth.txt")));

        // The first call set the flag, so now both conditions hold and the transcript stays at its
        // one old entry.
        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        QVERIFY(vn_isLogFile());
    }

    // The counterpart of the test before: the flag is set and the log file is missing. The box
    // must then speak of the file and not of the flag, and the command must have opened the file
    // itself.
    void gridWidthTestOpensItsLogFile()
    {
        auto window = startDeveloper();
        vn_setTestFlags(kNoAssert);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        const QString path = GetGlobal()->GetWriteableHomeDir() + QStringLiteral("dialogGrid_mimimumWidth.txt");
        // The box text is HTML, so the path has to be escaped the same way before it is searched
        // for.
        QVERIFY(user.last().text.contains(path.toHtmlEscaped()));
        QVERIFY(!user.last().text.contains(QStringLiteral("TESTFLAG_NO_ASSERT_MSG")));
        QVERIFY(vn_isLogFile());
        window->debugHistory(61);
        QVERIFY(QFile::exists(path));
    }

    // Each option switch: what it writes after a stored value, and its box.
    void optionSwitches_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");
        const QString p = QStringLiteral("Private");
        // The row name combines code and stored value, as in "66 after 2", which keeps several
        // rows of one code apart. The message goes through fromUtf8 because it can hold umlauts;
        // the other columns are plain ASCII.
        auto row = [&](int code, const char* key, const char* stored, const char* written, const char* message,
                       const QString& section) {
            QTest::addRow("%d after %s", code, stored) << code << QString::fromLatin1(key) << section
                                                      << QString::fromLatin1(stored) << QString::fromLatin1(written)
                                                      << QString::fromUtf8(message);
        };
        // These switches go by zero or not zero: a stored 0 becomes 1, and any other number
        // tested, such as 2 here or 5 for code 82, becomes 0. An empty stored value counts as off
        // and becomes 1, as the rows for 67 and 95 show.
        row(66, "DebugAnlage", "0", "1", "Anlage-Debug-Logs an.", p);
        row(66, "DebugAnlage", "2", "0", "Anlage-Debug-Logs aus.", p);
        row(67, "TestFinanzamtsdatenUpdate", "", "1", "Test des Finanzamtsdatenupdate aktiviert.", p);
        row(79, "UseStartcenter", "1", "0", "Startcenter deaktiviert.", p);
        // The wording does not follow the written value in one uniform way: code 80 writes 1 and
        // says "deaktiviert", code 84 writes 1 and says "aktiviert". Each expected text is
        // therefore spelled out per row and must not be derived from the number.
        row(80, "performanceUpdateAll", "0", "1", "performanceUpdateAll deaktiviert.", p);
        row(81, "performanceDoActionInControlsMap", "1", "0", "performanceDoActionInControlsMap aktiviert.", p);
        row(82, "performanceSteuerberechnung", "5", "0", "performanceSteuerberechnung aktiviert.", p);
        row(84, "performanceDeleteUpdateBlocker", "0", "1", "performanceDeleteUpdateBlocker aktiviert.", p);
        row(86, "UseELSTERZuordnung", "1", "0", "Steuerberechnung mittels ELSTER-Zuordnung-DB befüllen -> deaktiviert.", p);
        row(88, "UseMacStyleOnWindows", "1", "0", "Windows-Style aktiviert. Bitte das Programm neu starten.", p);
        row(94, "checkIfDifferentFileDeaktivieren", "0", "1",
            "Neuladen des bereits geladenen Falles ohne vorheriges Schließen aktiviert.", p);
        row(95, "disableStatusCalcAtDue", "", "1", "Statusberechnung bei der Datenübernahme deaktiviert.", p);
        row(107, "enableNewHistory", "1", "0", "neue History deaktiviert.", p);
        row(108, "enableIndoRedo", "0", "1", "Undo/Redo aktiviert.", p);
        row(109, "useNewEmbeddedAssistants", "1", "0",
            "Eingebettete Assistenten werden nicht verwendet (Bspw. Bescheidprüfung).", p);
        row(117, "enableDlgSubFlyout", "0", "1", "DLGSublist-Flyout aktiviert.", p);
        // The driver switch works on names. "VNODBC" turns into "QSQLITE", while an empty or other
        // name, here "ODBC", turns into "VNODBC".
        row(64, "DatenbankTreiber", "VNODBC", "QSQLITE", "Der Datenbank-Treiber wurde auf \"QSQLITE\" umgeschaltet.", p);
        row(64, "DatenbankTreiber", "", "VNODBC", "Der Datenbank-Treiber wurde auf \"VNODBC\" umgeschaltet.", p);
        row(64, "DatenbankTreiber", "ODBC", "VNODBC", "Der Datenbank-Treiber wurde auf \"VNODBC\" umgeschaltet.", p);
        // Three states instead of two: 0 goes to 1 and 1 to 2, and the value 5, which is none of
        // the three, goes to 0. This option lies in the empty section, unlike those above.
        row(68, "VaSt-Web", "0", "1", "Der VaSt-Web-Assistent startet.", QString());
        row(68, "VaSt-Web", "1", "2", "Der normale VaSt-Assistent startet.", QString());
        row(68, "VaSt-Web", "5", "0", "Der neue VaSt-Assistent startet.", QString());
    }

    void optionSwitches()
    {
        QFETCH(int, code);
        QFETCH(QString, key);
        QFETCH(QString, section);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(QString, message);
        auto window = startDeveloper();
        // A text that starts with a digit is stored as a number, the rest as text, so the option
        // has the type the switch normally meets. The empty check comes first because at(0) needs
        // a character.
        const bool number = !stored.isEmpty() && stored.at(0).isDigit();
        // The switch computes the new value from the stored one, so this has to happen before the
        // command runs.
        vnOptionsGlobal::updateOptionData(number ? DatenTyp(stored.toInt()) : DatenTyp(stored), key, section);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(code);
        QCOMPARE(vnOptionsGlobal::getOptionData(key, section).toQString(), written);
        QCOMPARE(user.transcript().size(), 1);
        // Compared in escaped form because the box shows HTML: the arrow in the message of code 86
        // arrives as "-&gt;" and the quotes around a driver name as "&quot;".
        QCOMPARE(user.last().text, message.toHtmlEscaped());
    }

    // The box follows the cache map, which starts on, whatever the option.
    void cacheMapSwitchTwice()
    {
        auto window = startDeveloper();
        const QString key = QStringLiteral("performanceDBLeerCache");
        vnOptionsGlobal::updateOptionData(DatenTyp(1), key, QStringLiteral("Private"));
        KvoServices::ScriptedUserInteraction user;
        // The cache map is on at the start, so the first call turns it off and writes 0, the
        // second turns it on and writes 1. Two calls also leave the map in the state in which the
        // test found it.
        window->debugHistory(83);
        QCOMPARE(vnOptionsGlobal::getOptionData(key, QStringLiteral("Private")).toInt(), 0);
        QCOMPARE(user.last().text, QStringLiteral("performanceDBLeerCache deaktiviert."));
        window->debugHistory(83);
        QCOMPARE(vnOptionsGlobal::getOptionData(key, QStringLiteral("Private")).toInt(), 1);
        QCOMPARE(user.last().text, QStringLiteral("performanceDBLeerCache aktiviert."));
    }

    // The code works as a toggle on one dialog that is a child of the window: the first call makes
    // and shows it, the second hides it.
    void monthsDialogShownThenHidden()
    {
        auto window = startDeveloper();
        window->debugHistory(75);
        auto* dialog = window->findChild<vnMonateSteuerjahrDebugDlg*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->model()->rowCount(), 12);
        // The list starts with January at 0, so entry 1 is February, the month whose length
        // depends on the year: 28 days in 2017.
        QVERIFY(dialog->model()->stringList().at(1).contains(QStringLiteral("28.02.2017, 28 Tage")));
        window->debugHistory(75);
        // The same pointer must come back: the dialog is hidden and not deleted or made a second
        // time.
        QCOMPARE(window->findChild<vnMonateSteuerjahrDebugDlg*>(), dialog);
        QVERIFY(!dialog->isVisible());
    }

    // The copy of an open database: a new file with its rows; never over
    // the source or another file, never of a database not open.
    void databaseCopy()
    {
        const QString source = m_dir.filePath(QStringLiteral("quelle.db"));
        const QString target = m_dir.filePath(QStringLiteral("kopie.db"));
        {
            // The connection lives in a block of its own. removeDatabase() must be called when no
            // QSqlDatabase or query object of that connection exists any more, otherwise Qt warns
            // that it is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copytest"));
            db.setDatabaseName(source);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
            QSqlQuery(db).exec(QStringLiteral("INSERT INTO t VALUES (42)"));
            // The copy offers and accepts files of open connections only, so the source has to
            // appear in this list while the connection is open.
            QVERIFY(vnDatabaseCopyDlg::openDatabaseFiles().contains(source));
            QString reason;
            QVERIFY(vnDatabaseCopyDlg::copyDatabase(source, target, &reason));
            // The same call that has just worked must now fail, because the target exists. The
            // reason says that it is not overwritten.
            QVERIFY(!vnDatabaseCopyDlg::copyDatabase(source, target, &reason));
            QVERIFY(reason.contains(QStringLiteral("nicht überschrieben")));
            QVERIFY(!vnDatabaseCopyDlg::copyDatabase(source, source, &reason));
            // Here the source is a path for which no connection is open, while the target would be
            // free, so the refusal can only come from the source.
            QVERIFY(!vnDatabaseCopyDlg::copyDatabase(m_dir.filePath(QStringLiteral("zu.db")),
                                                     m_dir.filePath(QStringLiteral("neu.db")), &reason));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copytest"));
        {
            // Reads the copy through a connection of its own. Finding the value 42 proves that the
            // rows came along and not just the table definition.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copycheck"));
            copy.setDatabaseName(target);
            QVERIFY(copy.open());
            // A QSqlQuery built from a text and a connection runs at once, so next() can follow
            // directly.
            QSqlQuery rows(QStringLiteral("SELECT x FROM t"), copy);
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toInt(), 42);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copycheck"));
    }

    // The frame dialogs with the library's button types 4, 5 and 6 (4 and 5
    // for the flyouts), the flyout content and the overview page's link.
    void dialogTests_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("closeButton");
        // The last column says whether the frame has a Close button. The two flyout dialogs must
        // have none; they are checked for Retry and Ignore instead.
        QTest::newRow("97") << 97 << QStringLiteral("modeless Dialog") << true;
        QTest::newRow("98") << 98 << QStringLiteral("Modaler Dialog") << true;
        QTest::newRow("101") << 101 << QStringLiteral("Test Flyouts") << false;
        QTest::newRow("102") << 102 << QStringLiteral("Test Plausi-Flyouts") << false;
        QTest::newRow("103") << 103 << QStringLiteral("Übersichtsseite") << true;
    }

    void dialogTests()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(bool, closeButton);
        auto window = startDeveloper();
        KvoServices::ScriptedUserInteraction user;
        QString seen;
        bool ok = false;
        // Runs while the dialog is open, which is the only time its buttons and children can be
        // looked at. Findings go into local variables because the Qt Test macros return without a
        // value and so cannot stand in a function that returns int. If no dialog opens, "ok" stays
        // false and the test fails.
        user.answerDialog([&](QDialog& dialog) {
            seen = dialog.windowTitle();
            auto* kit = qobject_cast<KVO::Dialog*>(&dialog);
            // A dialog that is no KVO::Dialog gives a null pointer and fails here. The lines below
            // start with "ok &&" or run for known codes, so they build on this check.
            ok = kit && (kit->button(KVO::DialogButton::Close) != nullptr) == closeButton;
            if (code == 101 || code == 102) {
                auto* content = kit->findChild<KvoServices::FlyoutTestSchalter*>();
                ok = ok && content && kit->button(KVO::DialogButton::Retry) && kit->button(KVO::DialogButton::Ignore);
                // The comparison binds tighter than the "and": for code 102 the text must start
                // with "Prüfhinweis", for 101 it must not. The content pointer was checked one
                // line earlier, and "ok" keeps it from being used when null.
                ok = ok && content->flyoutText().startsWith(QStringLiteral("Prüfhinweis")) == (code == 102);
            }
            if (code == 103) {
                // The text form of the signal is needed because the dialog is known only as a
                // QDialog here, and doLinkAction belongs to the actual class.
                QSignalSpy links(&dialog, SIGNAL(doLinkAction(QString)));
                auto* label = dialog.findChild<QLabel*>(QStringLiteral("link"));
                ok = ok && label && label->text().contains(QStringLiteral("vndlg://AA[M]"));
                // Emitting the label's signal takes the place of a click. The dialog must pass it
                // on as exactly one doLinkAction.
                if (label)
                    emit label->linkActivated(QStringLiteral("about:blank"));
                ok = ok && links.count() == 1;
            }
            return int(QDialog::Rejected);
        });
        window->debugHistory(code);
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(seen, title);
        QVERIFY(ok);
    }

    // Code 71 writes the active computation, 72 reads it back: the same
    // variables with the same values, the partial computations as roots of
    // their own, and the box of the variables found.
    void computationXmlExportImportsBackUnchanged()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(40000));
        // This pointer is not owned by the test. It is read again after the import as the
        // yardstick for the values, so the case must not be changed or closed in between.
        const TSteuer* active = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        const QString path = m_dir.filePath(QStringLiteral("export.xml"));
        KvoServices::ScriptedUserInteraction user;
        user.answerFiles({path});
        window->debugHistory(71);
        QVERIFY(QFileInfo::exists(path));

        QList<VarlistHtmlDlg::Root> shown;
        // Three answers for three interactions in a fixed order: the file to read, the box of the
        // variables found, and the list dialog. The roots are copied out of the dialog because it
        // is gone once the command returns.
        user.answerFiles({path}).answerNothing().answerDialog([&](QDialog& dialog) {
            auto* list = qobject_cast<VarlistHtmlDlg*>(&dialog);
            if (list)
                shown = list->roots();
            return int(QDialog::Rejected);
        });
        window->debugHistory(72);
        QVERIFY(!vn_isWaitCursor());
        // The list dialog is the last entry of the transcript, so the box lies one before it.
        QCOMPARE(user.transcript().at(user.transcript().size() - 2).title, QStringLiteral("Gefundene Steuervariablen"));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().name(), QStringLiteral("Hortel-Steuer"));
        // The imported list is compared with one built directly from the live computation, so a
        // value lost or rounded in the file shows up as a differing line.
        QCOMPARE(entryLines(shown.first()), entryLines(computationRoot(*active, QString())));
        // Guards against two lists that agree because they are both empty: the wage of 40000 set
        // above must be in it.
        QVERIFY(entryLines(shown.first()).join(QLatin1Char('\n')).contains(QStringLiteral("40000,00")));
        int parts = 0;
        // Some of the five pointers can be null. "parts" counts those present and gives the
        // position in the list, while the name keeps the original index. With parts at 0 and 3,
        // for example, the root at position 2 is called MultiSteuerPtr[3].
        for (int i = 0; i < 5; ++i) {
            if (const TSteuer* part = active->MultiSteuerPtr[i]) {
                // The bounds are checked first, because at() does not allow an index past the end.
                QVERIFY(parts + 1 < shown.size());
                QCOMPARE(shown.at(parts + 1).name(), QStringLiteral("MultiSteuerPtr[%1]").arg(i));
                QCOMPARE(entryLines(shown.at(parts + 1)), entryLines(computationRoot(*part, QString())));
                ++parts;
            }
        }
        // One main computation plus the parts, and nothing more.
        QCOMPARE(shown.size(), parts + 1);
    }

    // The estimator's flat form: one root, no box of the variables found.
    void estimatorImportShowsOneRoot()
    {
        auto window = startDeveloper();
        const QString path = m_dir.filePath(QStringLiteral("schaetzer.xml"));
        QVERIFY(writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SteuerSchaetzer jahr=\"2017\">"
                                "<Wert name=\"ZuVersteuerndesEinkommen\">12345,67</Wert>"
                                "<Wert name=\"Eigene.Summe\">12</Wert></SteuerSchaetzer>"));
        KvoServices::ScriptedUserInteraction user;
        QList<VarlistHtmlDlg::Root> shown;
        // Two answers only, file and list. A box of the variables found would be an extra
        // interaction, and the count of 2 below would not hold.
        user.answerFiles({path}).answerDialog([&](QDialog& dialog) {
            if (auto* list = qobject_cast<VarlistHtmlDlg*>(&dialog))
                shown = list->roots();
            return int(QDialog::Rejected);
        });
        window->debugHistory(70);
        QCOMPARE(user.transcript().size(), 2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().name(), QStringLiteral("SteuerSchätzer"));
        QVERIFY(entryLines(shown.first()).contains(QStringLiteral("ZuVersteuerndesEinkommen|W|12345,67")));
        // A name the computation lacks is an amount of its own.
        QVERIFY(entryLines(shown.first()).contains(QStringLiteral("Eigene.Summe|W|12,00")));
    }

    // A file missing, too large, malformed, of another year, with a
    // document type or a value that does not fit: the error names the file,
    // no list opens, the wait cursor is gone.
    void computationXmlImportFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString unloadable = QStringLiteral("konnte nicht geladen werden.");
        const QString unimportable = QStringLiteral("konnte nicht importiert werden.");
        // Empty content means that no file is written at all; see the condition in the test
        // function.
        QTest::newRow("missing") << 72 << QByteArray() << unloadable;
        // One byte more than the limit, so the size is refused at the first value past the
        // boundary. The content is blanks and is not meant to be parsed.
        QTest::newRow("too large") << 72 << QByteArray(int(DevComputationXml::maxFileBytes) + 1, ' ') << unloadable;
        QTest::newRow("malformed") << 72 << QByteArray("<Steuerberechnung><Wert name=\"a\">") << unimportable;
        // A well-formed file of the kind that code 70 reads, given to code 72: the root element
        // decides whether a file fits.
        QTest::newRow("another root") << 72 << QByteArray("<SteuerSchaetzer jahr=\"2017\"/>") << unimportable;
        // Same root element as the estimator's file, but 2016 where the program works with 2017.
        QTest::newRow("another year") << 70 << QByteArray("<SteuerSchaetzer jahr=\"2016\"/>") << QStringLiteral("Steuerjahr");
        QTest::newRow("document type")
            << 72 << QByteArray("<!DOCTYPE x [<!ENTITY e \"1\">]><Steuerberechnung><Wert name=\"a\">&e;</Wert></Steuerberechnung>")
            << QStringLiteral("Dokumenttyp");
        QTest::newRow("value not an amount")
            << 72 << QByteArray("<Steuerberechnung><Wert name=\"ZuVersteuerndesEinkommen\">viel</Wert></Steuerberechnung>")
            << QStringLiteral("viel");
        // The partial computations have the indices 0 to 4, so 5 is the first that does not exist.
        // The message must name it.
        QTest::newRow("sixth partial computation")
            << 72 << QByteArray("<Steuerberechnung><Wert name=\"Teil[5].Einkommen\">1,00</Wert></Steuerberechnung>")
            << QStringLiteral("Teil[5]");
    }

    void computationXmlImportFailures()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        auto window = startDeveloper();
        const QString path = m_dir.filePath(QStringLiteral("fehler.xml"));
        // The rows share one folder and one file name. Without the removal, the row for the
        // missing file could find a file of an earlier row or run.
        QFile::remove(path);
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        KvoServices::ScriptedUserInteraction user;
        bool listShown = false;
        // An answer for the list dialog is queued although none should open. If one opens after
        // all, it is closed and the flag reports it.
        user.answerFiles({path}).answerDialog([&](QDialog&) {
            listShown = true;
            return int(QDialog::Rejected);
        });
        window->debugHistory(code);
        QVERIFY(!listShown);
        QVERIFY(!vn_isWaitCursor());
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QVERIFY2(user.last().text.contains(message), qPrintable(user.last().text));
        QVERIFY(user.last().text.contains(QStringLiteral("fehler.xml")));
    }

    // The list shows values as text and takes new roots at the next build.
    void variableListDialogRebuilds()
    {
        // With true as the second argument a root drops entries without a value: two are added
        // below and one remains. With false, as in the second root, the empty entry stays and is
        // shown with its type.
        VarlistHtmlDlg::Root first(QStringLiteral("Erste <Liste>"), true);
        first.add(QStringLiteral("a"), DatenTyp::Text, QStringLiteral("<i>x</i>"));
        first.add(QStringLiteral("leer"), DatenTyp::Amount, QString());
        VarlistHtmlDlg dialog({first}, nullptr, true);
        QCOMPARE(first.entries().size(), 1);
        // Names and values are escaped in the HTML, so markup inside a value appears as typed. The
        // view's plain text further down confirms it from the reader's side.
        const QString html = VarlistHtmlDlg::html(dialog.roots());
        QVERIFY(html.contains(QStringLiteral("&lt;i&gt;x&lt;/i&gt;")));
        QVERIFY(html.contains(QStringLiteral("Erste &lt;Liste&gt;")));
        auto* view = dialog.findChild<QTextBrowser*>();
        QVERIFY(view && view->isReadOnly());
        QVERIFY(view->toPlainText().contains(QStringLiteral("<i>x</i>")));
        VarlistHtmlDlg::Root second(QStringLiteral("Zweite"), false);
        second.add(QStringLiteral("leer"), DatenTyp::Amount, QString());
        // setRoot() only stores the new roots; what is shown changes with build(). The checks
        // before and after that call fix this order.
        dialog.setRoot({second});
        QVERIFY(view->toPlainText().contains(QStringLiteral("Erste")));
        dialog.build();
        QVERIFY(view->toPlainText().contains(QStringLiteral("Zweite")));
        QVERIFY(view->toPlainText().contains(QStringLiteral("Betrag")));
    }

    // Code 89: without receipts no question; with them, after yes, the list
    // is empty and the case wants saving. Code 133 asks, and on no keeps
    // last year's receipts.
    void deleteReceipts()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        KvoServices::ScriptedUserInteraction user;
        // An empty list leads to a single notice and no question, so no answer has to be queued
        // for it.
        window->debugHistory(89);
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().text, QStringLiteral("Keine Daten zum Löschen vorhanden"));

        Prt_* prt = fixture.steuer()->Prt();
        // Three receipts in two retrievals. The box later speaks of 2, so its number is not the
        // count of single receipts.
        prt->setVastDatenList({retrievalOf({QStringLiteral("A:1"), QStringLiteral("B:1")}), retrievalOf({QStringLiteral("C:2")})});
        prt->setVastDatenVorjahrList({retrievalOf({QStringLiteral("V:1")})});
        // Setting up the case may have marked it as changed. The mark is cleared so that the check
        // after the deletion shows the effect of the command.
        fixture.steuer()->ClearSichernNoetig();
        user.clearTranscript();
        user.answerChoice(KVO::DialogButton::Yes);
        window->debugHistory(89);
        QCOMPARE(user.last().text, QStringLiteral("Es wurden 2 Beleg(e) gelöscht."));
        QVERIFY(prt->getVastDatenList().isEmpty());
        QVERIFY(fixture.steuer()->SichernNoetig() != 0);

        // On "no" last year's list keeps its one retrieval. This also shows that code 89 before it
        // left that list alone.
        user.answerChoice(KVO::DialogButton::No);
        window->debugHistory(133);
        QCOMPARE(prt->getVastDatenVorjahrList().size(), 1);
        user.answerChoice(KVO::DialogButton::Yes);
        window->debugHistory(133);
        QVERIFY(prt->getVastDatenVorjahrList().isEmpty());
    }

    // Code 90: one request per tax id and retrieval (two receipts of one id
    // give one, the same id in two retrievals two); a receipt that cannot be
    // exported is counted but grants nothing.
    void exportReceiptsWithRightsList_data()
    {
        // The expected number of requests is -1 where no list of rights may be written at all.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        // Both receipts are exported, but within one retrieval the tax id 111 is asked for once.
        QTest::newRow("one id twice") << QStringList{"A:111", "B:111"} << QStringList{} << 1
                                      << QStringLiteral("Es wurden 2 Beleg(e) erfolgreich exportiert.");
        QTest::newRow("one id in two retrievals") << QStringList{"A:111"} << QStringList{"B:111"} << 2
                                                  << QStringLiteral("Es wurden 2 Beleg(e) erfolgreich exportiert.");
        // The id with a slash fails, so 1 of 2 is reported, and its tax id 222 must not show up as
        // a request: one request remains, for 111.
        QTest::newRow("one of two exported") << QStringList{"A:111", "x/y:222"} << QStringList{} << 1
                                             << QStringLiteral("Es wurde(n) nur 1 von 2 Beleg-Vorlagen erstellt.");
        QTest::newRow("none exported") << QStringList{"x/y:222"} << QStringList{} << -1
                                       << QStringLiteral("Es konnte kein Beleg exportiert werden.");
    }

    void exportReceiptsWithRightsList()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(int, requests);
        QFETCH(QString, message);
        auto window = startDeveloper();
        CaseFixture fixture;
        QList<kvoVaStDaten> retrievals{retrievalOf(first)};
        if (!second.isEmpty())
            retrievals.append(retrievalOf(second));
        fixture.steuer()->Prt()->setVastDatenList(retrievals);
        // A folder of its own for each row, so that files of an earlier row cannot pass for the
        // result of this one.
        QTemporaryDir target;
        // The command works only when the window has a case file name; the test of the refusals
        // covers the other case.
        window->setFName(target.filePath(QStringLiteral("fall.fenu")));
        KvoServices::ScriptedUserInteraction user;
        user.answerFiles({target.path()});
        window->debugHistory(90);
        QVERIFY2(user.last().text.contains(message), qPrintable(user.last().text));
        const QString rights = QString::fromUtf8(readFile(target.filePath(QStringLiteral("rechteliste.xml"))));
        // When nothing could be exported the list must be missing or empty, and the checks on its
        // content do not apply.
        if (requests < 0) {
            QVERIFY(rights.isEmpty());
            return;
        }
        QVERIFY(rights.startsWith(QStringLiteral("<SpezRechtListe version=\"2\">\n<Antrag ")));
        QVERIFY(rights.endsWith(QStringLiteral("</Antrag>\n</SpezRechtListe>")));
        // Each request carries this right once, so counting it counts the requests. Two retrievals
        // with the same tax id give 2.
        QCOMPARE(rights.count(QStringLiteral("<Recht>AbrufEBelege</Recht>")), requests);
        QVERIFY(rights.contains(QStringLiteral("<DateninhaberIdNr>111</DateninhaberIdNr>")));
        QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("belege/A.json"))));
    }

    // Code 90 without a case file or receipts, or with a folder that went
    // away: a warning or nothing, no file.
    void exportReceiptsRefused()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        KvoServices::ScriptedUserInteraction user;
        // The three refusals come in the order in which the command meets its conditions: a file
        // name first, then receipts, then a usable folder. Each step fulfils one more condition.
        window->debugHistory(90);
        QCOMPARE(user.last().text, QStringLiteral("Bitte zunächst eine Datei öffnen."));
        window->setFName(m_dir.filePath(QStringLiteral("fall.fenu")));
        window->debugHistory(90);
        QCOMPARE(user.last().text, QStringLiteral("Es wurden keine Belegdaten in der aktuellen Datei gefunden."));
        fixture.steuer()->Prt()->setVastDatenList({retrievalOf({QStringLiteral("A:111")})});
        user.clearTranscript();
        user.answerFiles({m_dir.filePath(QStringLiteral("weg"))});
        window->debugHistory(90);
        // The single entry is the question for the folder. The command ends after it without a
        // further box and does not create the folder.
        QCOMPARE(user.transcript().size(), 1);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("weg"))));
    }

    // Code 91: nine templates that the tax office's reader takes; into a
    // place that is no folder none.
    void receiptTemplates()
    {
        auto window = startDeveloper();
        QTemporaryDir target;
        KvoServices::ScriptedUserInteraction user;
        user.answerFiles({target.path()});
        window->debugHistory(91);
        QCOMPARE(user.last().text, QStringLiteral("9 Beleg-Vorlagen wurden erfolgreich erstellt."));
        // The templates are checked by the reader they are made for, not by their text: each kind
        // must have a file of its name that the reader accepts, and a refusal prints the kind and
        // the problem.
        for (const QString& kind : kvoVaStBeleg::sampleKinds()) {
            TaxOfficeReceipt receipt;
            KvoServices::MessageText problem;
            QVERIFY2(TaxOfficeReceipt::read(readFile(target.filePath(kind + QStringLiteral(".json"))),
                                            FormCatalog::instance(), &receipt, &problem),
                     qPrintable(kind + QLatin1Char(' ') + problem.text()));
        }
        // The path of a template just written: it exists but is a file, so nothing can be stored
        // below it.
        const QString file = target.filePath(QStringLiteral("VaSt_Pers1.json"));
        user.answerFiles({file});
        window->debugHistory(91);
        QCOMPARE(user.last().text, QStringLiteral("Es wurde keine Beleg-Vorlagen erzeugt. Bitte Zugriffrechte prüfen."));
    }

    // Codes 106 and 132 list last year's receipts; 106 marks those whose
    // hash it knows.
    void lastYearsReceipts()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        fixture.steuer()->Prt()->setVastDatenVorjahrList({retrievalOf({QStringLiteral("V:1")})});
        KvoServices::ScriptedUserInteraction user;
        QStringList states;
        // Shared by both commands and collects column 3 of each row. If the dialog has no list
        // view, nothing is collected and the size check below fails.
        const auto readList = [&](QDialog& dialog) {
            auto* view = dialog.findChild<QAbstractItemView*>();
            for (int row = 0; view && row < view->model()->rowCount(); ++row)
                states.append(view->model()->index(row, 3).data().toString());
            return int(QDialog::Rejected);
        };
        user.answerDialog(readList);
        window->debugHistory(132);
        user.answerDialog(readList);
        window->debugHistory(106);
        // One receipt per list, so the first state belongs to code 132 and the last to 106. The
        // remark about the known hash may be in the second only.
        QCOMPARE(states.size(), 2);
        QVERIFY(!states.first().contains(QStringLiteral("Hashwert bekannt")));
        QVERIFY(states.last().contains(QStringLiteral("Hashwert bekannt")));
    }

    // Code 136 drops both owners' filings and the filing properties, 137
    // this year's notice lists, 138 the account data without marking the
    // case; a "no" keeps everything.
    void filingResets()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        Prt_* prt = fixture.steuer()->Prt();
        // One filing for each owner, so that the reset can be checked for both and not just for
        // the first.
        for (int owner : {1, 2}) {
            kvoAbgabeDaten filing(kvoAbgabeDaten::Druck, owner);
            prt->saveAbgabe(filing);
        }
        const auto property = [](const char* key) {
            return vnOptionsGlobal::getOptionData(QLatin1String(key), OptionSection::FileProperties).toQString();
        };
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("3")), QStringLiteral("AbgabeArtCode"),
                                          OptionSection::FileProperties);
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("konto")), QStringLiteral("AbgabeAbgabeOXUDatenGatte"),
                                          OptionSection::FileProperties);
        // Code 137 needs a list to remove; without this line the null check further down would
        // hold from the start.
        fixture.steuer()->Losst()->createElsterBDSListe(0);
        KvoServices::ScriptedUserInteraction user;
        // The answer "no" is given first and the data checked afterwards, before the same code
        // runs again with "yes".
        user.answerChoice(KVO::DialogButton::No);
        window->debugHistory(136);
        QCOMPARE(prt->getAllAbgabeDaten(2).size(), 1);

        // Cleared so that the next check can show that code 138 leaves the case unmarked. The code
        // asks nothing, so no answer is queued.
        fixture.steuer()->ClearSichernNoetig();
        window->debugHistory(138);
        QVERIFY(property("AbgabeAbgabeOXUDatenGatte").isEmpty());
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);

        user.answerChoice(KVO::DialogButton::Yes);
        window->debugHistory(136);
        QVERIFY(prt->getAllAbgabeDaten(1).isEmpty() && prt->getAllAbgabeDaten(2).isEmpty());
        // The filing kind goes back to "0" and not to an empty text, unlike the account data.
        QCOMPARE(property("AbgabeArtCode"), QStringLiteral("0"));
        QVERIFY(fixture.steuer()->SichernNoetig() != 0);

        fixture.steuer()->ClearSichernNoetig();
        user.answerChoice(KVO::DialogButton::Yes);
        window->debugHistory(137);
        QVERIFY(!fixture.steuer()->Losst()->GetElsterBDSListe(0));
        QVERIFY(fixture.steuer()->SichernNoetig() != 0);
        QCOMPARE(user.transcript().first().title, QStringLiteral("Frage"));
    }

    // The JSON codes tell a missing, malformed or foreign file and go no
    // further: nothing reaches the tax office.
    void jsonCodesRefuseBadFiles_data()
    {
        // The expected text is compared as a beginning only, because the parser's own description
        // follows the prefix for the syntax rows. For the other year the full sentence is known
        // and given.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString jsonError = QStringLiteral("Beim Lesen der JSON-Daten ist ein Fehler aufgetreten: ");
        // Empty content stands for a cancelled file dialog. The path in the message is then empty,
        // hence "[Datei:]".
        QTest::newRow("124 cancelled") << 124 << QByteArray() << QStringLiteral("Datei ist nicht vorhanden. [Datei:]");
        // Three different syntax errors: an object that breaks off after a comma, a missing comma
        // between two members, and again a broken-off object for the filing code.
        QTest::newRow("125 syntax") << 125 << QByteArray("{\"besitzer\": 1,") << jsonError;
        QTest::newRow("126 syntax") << 126 << QByteArray("{\"jahr\": 2017 \"werte\": {}}") << jsonError;
        QTest::newRow("128 syntax") << 128 << QByteArray("{\"jahr\": 2017,") << jsonError;
        QTest::newRow("128 other year") << 128 << QByteArray("{\"jahr\": 2016, \"werte\": {}}")
                                        << jsonError + QStringLiteral("Die Daten gehören nicht zum Steuerjahr 2017.");
    }

    void jsonCodesRefuseBadFiles()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        auto window = startDeveloper();
        CaseFixture fixture;
        QTemporaryDir dir;
        // Points the local tax office to a folder that does not exist yet. Anything filed in spite
        // of the error would appear below it and fail the check of the outbox.
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(dir.filePath(QStringLiteral("finanzamt"))));
        const QString path = dir.filePath(QStringLiteral("daten.json"));
        KvoServices::ScriptedUserInteraction user;
        if (content.isEmpty()) {
            user.answerNothing();
        } else {
            QVERIFY(writeFile(path, content));
            user.answerFiles({path});
        }
        window->debugHistory(code);
        qunsetenv(TaxOfficeFolder::rootVariable());
        // Exactly the file question and the error box: the command stops there and shows no
        // success or follow-up question.
        QCOMPARE(user.transcript().size(), 2);
        // Of the codes tested, 124 and 125 read objection data, while 126 and 128 read annual
        // return data, which shows in the title of the file question.
        QCOMPARE(user.transcript().first().title, code < 126 ? QStringLiteral("Einspruch-Daten öffnen ...")
                                                             : QStringLiteral("Jahressteuer-Daten öffnen ..."));
        QVERIFY2(user.last().text.startsWith(message), qPrintable(user.last().text));
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        // Both a missing and an empty outbox are fine, since the folder may have been set up
        // without anything being filed.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("finanzamt/outbox"))).exists()
                || QDir(dir.filePath(QStringLiteral("finanzamt/outbox"))).isEmpty());
        QVERIFY(fixture.steuer()->Prt()->getAllAbgabeDaten(1).isEmpty());
    }

    // Code 128 files the return of the file with the local tax office and
    // prints it on the private test printer; a send that fails prints
    // nothing, and neither does an objection that cannot be sent.
    void annualReturnFromJsonFilesAndPrints()
    {
        auto window = startDeveloper();
        CaseFixture fixture;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("erklaerung.json"));
        // Backslashes pass through two stages: four in the C++ text are two in the JSON and one in
        // the key itself. The wage is text in German notation and must reach the office unchanged.
        QVERIFY(writeFile(path, "{\"jahr\": 2017, \"steuernummer\": \"12/345/67890\", \"idnr\": \"86095742719\","
                                " \"personen\": [{\"idnr\": \"86095742719\", \"name\": \"Erika Muster\"}],"
                                " \"werte\": {\"N_[M]\\\\N0001_\\\\n1_Bruttoarbeitslohn\": \"42.000,00\"}}"));
        // Prints of earlier runs are removed first, so that the counts below start from zero.
        for (const QString& print : testPrints())
            QFile::remove(QDir(KvoPlatformApi::Directories::dataDir()).filePath(print));
        KvoServices::ScriptedUserInteraction user;

        // An office that cannot be used: nothing filed, nothing printed.
        QFile blocker(dir.filePath(QStringLiteral("datei")));
        // Opening and closing creates an empty file. A folder path that leads through a file
        // cannot be created, so the office below it is unusable.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(dir.filePath(QStringLiteral("datei/finanzamt"))));
        user.answerFiles({path});
        window->debugHistory(128);
        QVERIFY(testPrints().isEmpty());
        QVERIFY(fixture.steuer()->Prt()->getAllAbgabeDaten(1).isEmpty());

        // The same file is sent again, now to an office that can be set up. The first attempt and
        // this one differ in the office alone, so the file itself cannot be why the first one
        // failed.
        const QString outbox = dir.filePath(QStringLiteral("finanzamt/outbox"));
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(dir.filePath(QStringLiteral("finanzamt"))));
        user.answerFiles({path});
        window->debugHistory(128);
        const QStringList filed = QDir(outbox).entryList(QDir::Files);
        QCOMPARE(filed.size(), 1);
        QVERIFY(readFile(QDir(outbox).filePath(filed.first())).contains("42.000,00"));
        QCOMPARE(testPrints().size(), 1);

        // The made-up objection goes without certificate: refused, not printed.
        user.clearTranscript();
        window->debugHistory(123);
        QVERIFY(user.last().text.contains(QStringLiteral("Zertifikat")));
        // Both counts stay at 1: the refused objection added neither a print nor a file in the
        // outbox.
        QCOMPARE(testPrints().size(), 1);
        QCOMPARE(QDir(outbox).entryList(QDir::Files).size(), 1);
        qunsetenv(TaxOfficeFolder::rootVariable());
        QCOMPARE(DevEfilingTests::testObjection().getBegruendungen().value(2).text.size(), 477);
    }

    // Code 135 stores every case file below the folder on the ELSTER batch,
    // each owner of a couple filing apart on its own, and reports by file;
    // the printer options it writes are back afterwards.
    void batchFilingTest()
    {
        auto window = startDeveloper();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("faelle"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/unten")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("leer"))));
        // One case at the top, one in a subfolder, one that is locked, and a text file that is no
        // case. Together they show that the search goes down the tree, that one unreadable file
        // does not stop the batch, and that other files are skipped.
        const QString single = folder + QStringLiteral("/einzeln.tolm2017");
        const QString couple = folder + QStringLiteral("/unten/paar.tolm2017");
        const QString locked = folder + QStringLiteral("/gesperrt.tolm2017");
        writeReturnCase(single, false);
        writeReturnCase(couple, true);
        writeReturnCase(locked, false, QStringLiteral("geheim"));
        QVERIFY(writeFile(folder + QStringLiteral("/notiz.txt"), "kein Fall"));
        const auto printerOption = [](const QLatin1String& key) {
            return vnOptionsGlobal::getOptionData(key, OptionSection::Printer).toInt();
        };
        const auto setPrinterOption = [](const QLatin1String& key, int value) {
            vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Printer);
        };
        // Known values for the options that the command overwrites while it works; the checks
        // after the run expect these three back.
        setPrinterOption(OptionKey::Abgabeart, 1);
        setPrinterOption(OptionKey::AuswahlStpfl, 1);
        setPrinterOption(OptionKey::AuswahlGatte, 1);
        QStringList errors;
        // Replaces the input check with one that returns the local list by reference, so adding an
        // error later changes the result without setting the check again. The former check is kept
        // and goes back at the end, because this one refers to a variable of the test.
        const kvoElsterTaxCore::InputCheck before =
            kvoElsterTaxCore::setInputCheck([&errors](ProjektIndex, int) { return errors; });
        // The batch may already hold rows, so the test compares the difference: one for the single
        // case and two for the couple make 3.
        const int rowsBefore = kvoElsterStapelData().rows().size();
        // The command loads one case after another, yet the case active before must be the active
        // one afterwards.
        const ProjektIndex active = ProjektIndex::activeIndex();

        KvoServices::ScriptedUserInteraction user;
        user.answerFiles({folder});
        user.answerNothing(); // the locked file's password
        window->debugHistory(135);
        QString report = batchReport();
        // The locked file counts as an error and is listed with its path. The others are stored
        // all the same, a couple with the owner in brackets behind the file name.
        QVERIFY2(report.contains(QStringLiteral("<li>Fehler1: %1</li>").arg(locked)), qPrintable(report));
        for (const QString& stored : {single, couple + QStringLiteral(" (Steuerpflichtiger)"),
                                      couple + QStringLiteral(" (Ehegatte)")})
            QVERIFY2(report.contains(QStringLiteral("<li>%1</li>").arg(stored)), qPrintable(report));
        QCOMPARE(kvoElsterStapelData().rows().size(), rowsBefore + 3);
        QCOMPARE(printerOption(OptionKey::Abgabeart), 1);
        QCOMPARE(printerOption(OptionKey::AuswahlStpfl), 1);
        QCOMPARE(printerOption(OptionKey::AuswahlGatte), 1);
        QCOMPARE(ProjektIndex::activeIndex().slot(), active.slot());
        // Saved with the filing: the file's history knows it.
        {
            CaseFixture reread;
            // Reads the file from disk again. The one filing found there shows that the command
            // saved the case after storing it and did not just record the filing in memory.
            QCOMPARE(vn_ladenDB(single, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
            QCOMPARE(GetSteuerPtr(ProjektIndex::defaultIndex())->Prt()->getAllAbgabeDaten(1).size(), 1);
        }

        // Only the spouse selected, and a check that finds an error.
        QFile::remove(locked);
        // This selects among the two owners of a couple only: the single case is still taken. With
        // an error reported for each, two lines are expected, one for the single case and one for
        // the spouse.
        setPrinterOption(OptionKey::AuswahlStpfl, 0);
        errors = QStringList{QStringLiteral("Lohn fehlt")};
        user.answerFiles({folder});
        window->debugHistory(135);
        report = batchReport();
        QVERIFY(report.contains(QStringLiteral("<li>Fehler1: %1 [Elster-Daten nicht valide.]</li>").arg(single)));
        QCOMPARE(report.count(QStringLiteral("Elster-Daten nicht valide.")), 2);
        QVERIFY(!report.contains(QStringLiteral("(Steuerpflichtiger)")));

        // A folder without case files: the box says so, no report follows.
        QFile::remove(vn_messageExFilePath(QStringLiteral("StapeldatenübernahmeErgebnis.html")));
        // The transcript is cleared to count the interactions of this run, which are the folder
        // question and the notice.
        user.clearTranscript();
        user.answerFiles({dir.filePath(QStringLiteral("leer"))});
        window->debugHistory(135);
        // The notice is read from the same HTML file that a report goes into. That is why the file
        // was removed before the run: an old one must not answer this check.
        QVERIFY(batchReport().contains(QStringLiteral("keine übernahmefähige Datei")));
        QCOMPARE(user.transcript().size(), 2);
        kvoElsterTaxCore::setInputCheck(before);
    }

    // Code 30 ends the process through a fault: run in a child process of
    // this test program, which must not end normally.
    void crashTestEndsTheProcess()
    {
        const QByteArray childMark("FENU_DEVCOMMANDS_CRASH_CHILD");
        // The same function runs in two roles. In the child, which finds the variable set, it
        // calls the crashing command; in the parent it starts the child and judges its end.
        // Without the variable the child would start children of its own.
        if (qEnvironmentVariableIsSet(childMark.constData())) {
            auto window = startDeveloper();
            window->debugHistory(30);
            QFAIL("code 30 returned");
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the presence of the variable counts, not its value, and it is set in the child's
        // environment alone.
        environment.insert(QString::fromLatin1(childMark), QStringLiteral("1"));
        // The crash leaves the child's temporary folders behind: in ours.
        const QTemporaryDir childTemp;
        environment.insert(QStringLiteral("TMPDIR"), childTemp.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // A function name as argument makes Qt Test run just that function, so the child does not
        // repeat the whole suite.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("crashTestEndsTheProcess")});
        // The limit of 120000 ms, two minutes, keeps a child that hangs from blocking the test
        // run.
        QVERIFY(child.waitForFinished(120000));
        // A failed check would end the child with an error code but still as a normal exit. The
        // exit status tells a real fault from that, and the output must not contain the text
        // printed when the command returns.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!child.readAll().contains("code 30 returned"));
    }

    // The compare of the help-search blocks: three hits compare three hit
    // lines, seven the first five; a changed second ranking is one warning;
    // a changed count stops that word's hit lines.
    void helpSearchCompare_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("comparedLines");
        QTest::addColumn<QString>("warning");
        const QString three = searchBlock(QStringLiteral("Rente"), 3, {30, 20, 10});
        const QString seven = searchBlock(QStringLiteral("Rente"), 7, {70, 60, 50, 40, 30});
        // The number of compared lines is the word line, the count line and the hit lines: 2 + 3 =
        // 5 for three hits, and 2 + 5 = 7 for seven, where only five hits are listed.
        QTest::newRow("three hits") << three << three << 5 << QString();
        QTest::newRow("seven hits") << seven << seven << 7 << QString();
        // The ranking 21 instead of 20 is reported once, but the compare goes on to the end of the
        // block, so the number of lines stays 5.
        QTest::newRow("second ranking") << three << searchBlock(QStringLiteral("Rente"), 3, {30, 21, 10}) << 5
                                        << QStringLiteral("Suchergebnis(-reihenfolge) hat sich geändert!");
        // A different count ends the word's compare after two lines, word and count. In the row
        // below, a different word ends it after the first.
        QTest::newRow("count") << three << searchBlock(QStringLiteral("Rente"), 4, {30, 20, 10, 5}) << 2
                               << QStringLiteral("Trefferanzahl hat sich geändert.");
        QTest::newRow("word") << three << searchBlock(QStringLiteral("Renten"), 3, {30, 20, 10}) << 1
                              << QStringLiteral("Suchwort stimmt nicht");
    }

    void helpSearchCompare()
    {
        QFETCH(QString, test);
        QFETCH(QString, reference);
        QFETCH(int, comparedLines);
        QFETCH(QString, warning);
        KvoPlatformApi::LogCapture log;
        // A second word follows, cut off the reference after the first.
        const QString other = searchBlock(QStringLiteral("Spenden"), 0, {});
        // The blocks under test are passed as a list, the reference as one text. The second word
        // must be found in that text even when the compare of the first stopped early.
        HelpSearchIndexTest::compare({test, other}, reference + QLatin1Char('\n') + other);
        // The second word has no hits and adds two compared lines, word and count. So the row with
        // three hits expects 5 + 2 = 7 and the row with the changed count 2 + 2 = 4.
        QCOMPARE(log.count(QStringLiteral(" == ")), comparedLines + 2);
        if (warning.isEmpty())
            QVERIFY(!log.contains(QStringLiteral("geändert")) && !log.contains(QStringLiteral("stimmt nicht")));
        else
            QCOMPARE(log.count(warning), 1);
        QVERIFY(log.contains(QStringLiteral("[EXTRA SRC=REF]")));
    }

    // The blocks of the program's help: the count lines by mode; a run over
    // a reference made of its own blocks warns of nothing; without a
    // reference or a case the run ends.
    void helpSearchIndexTestRun()
    {
        const QStringList words = HelpSearchBlock::testSearchWords();
        QVERIFY(words.size() >= 3);
        const KVO::HelpIndex index(KVO::HelpPages::instance());
        // The last argument decides whether the block has the DBINDEXCOUNT line; word, hits and
        // end of the block are in place with it.
        const QString inModes = HelpSearchBlock::build(index, words.first(), true);
        QVERIFY(inModes.contains(QStringLiteral("\tDBINDEXCOUNT::0\n")));
        QVERIFY(!HelpSearchBlock::build(index, words.first(), false).contains(QStringLiteral("DBINDEXCOUNT")));
        QVERIFY(inModes.startsWith(QStringLiteral("Searchword::") + words.first() + QStringLiteral("\nHits::")));
        QVERIFY(inModes.endsWith(QStringLiteral("[EXTRAEND]\n[SEARCHWORDEND]")));

        const QString caseFile = m_dir.filePath(QStringLiteral("hilfe.fenu"));
        {
            KvoPlatformApi::LogCapture log;
            // The run refuses step by step: no case file name, then no reference file, then an
            // empty reference. Each time it returns false and logs its own reason, so the steps
            // below remove one obstacle after another.
            QVERIFY(!HelpSearchIndexTest(QStringLiteral("HelpSearchIndexTest"), QString()).run());
            QVERIFY(log.contains(QStringLiteral("Es wurde kein Fall geladen!")));
            QVERIFY(!HelpSearchIndexTest(QStringLiteral("HelpSearchIndexTest"), caseFile).run());
            QVERIFY(log.contains(QStringLiteral("Referenzdatei konnte nicht geöffnet werden!")));
        }
        const QString reference = HelpSearchIndexTest::referencePath(caseFile);
        // The reference lies in a folder derived from the case file's path, and opening a file for
        // writing does not create folders.
        QVERIFY(QDir().mkpath(QFileInfo(reference).path()));
        QVERIFY(writeFile(reference, QByteArray()));
        {
            KvoPlatformApi::LogCapture log;
            QVERIFY(!HelpSearchIndexTest(QStringLiteral("HelpSearchIndexTest"), caseFile).run());
            QVERIFY(log.contains(QStringLiteral("Referenzdatei ist leer!")));
        }
        QStringList blocks;
        // The reference is made with the current mode, because the mode changes the lines of a
        // block. Made from the program's own index, it must compare without any warning about a
        // change.
        for (const QString& word : words)
            blocks.append(HelpSearchBlock::build(index, word, KVO::Project::isModiActive(0x10035)));
        QVERIFY(writeFile(reference, blocks.join(QLatin1Char('\n')).toUtf8()));
        KvoPlatformApi::LogCapture log;
        QVERIFY(HelpSearchIndexTest(QStringLiteral("HelpSearchIndexTest"), caseFile).run());
        QVERIFY(!log.contains(QStringLiteral("geändert")));
        // One such section per word shows that the run went through the whole word list and did
        // not stop after the first.
        QCOMPARE(log.count(QStringLiteral("[EXTRA SRC=TEST]")), words.size());
    }

    // Nothing happens to the case between the two codes, so the window that shows the comparison
    // must report no difference.
    void historyWithoutChangeSaysSo()
    {
        auto window = startDeveloper();
        window->debugHistory(1);
        window->debugHistory(2);
        QCOMPARE(textOfWindow(QStringLiteral("Debug-Verify")), QStringLiteral("Kein Unterschied"));
    }

    // The command window offers the developer menu's entries, which act as
    // the menu's do.
    void commandWindowRunsTheMenusEntries()
    {
        auto window = startDeveloper();
        // Starts from zero so that the flags can be compared as a whole after the entry was
        // activated.
        vn_setTestFlags(0);
        DevCommandWindow::showFor(window.get());
        DevCommandWindow* commands = DevCommandWindow::instance();
        QVERIFY(commands);
        // Showing the window stores that it is visible; the later steps depend on this value.
        QCOMPARE(FenuIni(QStringLiteral("DevCmdWin")).getInt(QStringLiteral("visible")), 1);
        QVERIFY(findEntry(*commands->model(), QStringLiteral("Entwickler")).isValid());
        // A group heading is found but cannot be activated and returns false, while the entry
        // below it returns true.
        QVERIFY(!commands->activate(findEntry(*commands->model(), QStringLiteral("Log-Datei und Testflags"))));
        QVERIFY(commands->activate(findEntry(*commands->model(), QStringLiteral("TESTFLAG_NO_ASSERT_MSG setzen"))));
        // Waits for the value because the entry may act after activate() has returned, once events
        // are processed.
        QTRY_COMPARE(vn_getTestFlags(), kNoAssert);

        // A mode switch deletes it; the next start in a developer mode shows
        // it again.
        DevCommandWindow::destroyInstance();
        // Destroying the window leaves the stored visibility alone, which is why it can come back
        // below. Closing it writes 0, so it would then stay away.
        QVERIFY(!DevCommandWindow::instance());
        DevCommandWindow::showWhenRemembered(window.get());
        QVERIFY(DevCommandWindow::instance());
        DevCommandWindow::instance()->close();
        QCOMPARE(FenuIni(QStringLiteral("DevCmdWin")).getInt(QStringLiteral("visible")), 0);
        DevCommandWindow::destroyInstance();
    }

    void commandWindowOnlyInADeveloperMode()
    {
        // The stored value asks for the window, so it can only be the mode that keeps it from
        // showing.
        FenuIni(QStringLiteral("DevCmdWin")).writeInt(QStringLiteral("visible"), 1);
        auto window = start({});
        DevCommandWindow::showWhenRemembered(window.get());
        QVERIFY(!DevCommandWindow::instance());
    }

    void keyValueLines()
    {
        // The separator is the first " = " with both blanks: "b = x = y" has the value "x = y",
        // and "c=3" is no pair. Lines without a key are dropped, a later line replaces an earlier
        // one with the same key, so "a" ends as "2 " with its trailing blank, and "d" keeps an
        // empty value.
        const QMap<QString, QString> values = parseKeyValueLines(
            {QStringLiteral("a = 1"), QStringLiteral("b = x = y"), QStringLiteral(" = kein Schlüssel"),
             QStringLiteral("ohne Trenner"), QStringLiteral("a = 2 "), QStringLiteral("c=3"), QStringLiteral("d = ")});
        const QMap<QString, QString> expected{{QStringLiteral("a"), QStringLiteral("2 ")},
                                              {QStringLiteral("b"), QStringLiteral("x = y")},
                                              {QStringLiteral("d"), QString()}};
        QCOMPARE(values, expected);
    }

    // Records of level 2 or deeper that hold a value, and only for a file
    // name that asks for them.
    void usedDialogsByName()
    {
        DatenBase root;
        // This value lies in a record of level 2 and gives the one expected line. The next value
        // sits directly in the record of level 1 and gives none.
        root.setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Mann"));
        root.setValue(QStringLiteral("Aa_[M]\\aa0_Wert"), DatenTyp(1));
        QString text;
        QTextStream stream(&text);
        KvoPlatformApi::LogCapture log;
        writeUsedDialogsByName(root, stream, QStringLiteral("fall_useddlg.txt"));
        stream.flush();
        QCOMPARE(text.count(QLatin1Char('\n')), 1);
        QVERIFY2(text.endsWith(QStringLiteral("#Aa_[M]\\Aa0001_\n")), qPrintable(text));
        text.clear();
        // Without "_useddlg" in the file name nothing is written, and the log says that the mode
        // is not implemented.
        writeUsedDialogsByName(root, stream, QStringLiteral("fall.txt"));
        stream.flush();
        QVERIFY(text.isEmpty());
        QVERIFY(log.contains(QStringLiteral("Modus 0 nicht impl.")));
    }

    // The tree dumps show read-only text; the form id list is written to
    // the home folder and shown in the file manager, never opened.
    void dumpsShowAndWrite()
    {
        auto window = startDeveloper();
        QStringList shown;
        // Replaces the opening of files with a function that notes the name and reports success,
        // so no outside program starts during the test.
        setRunFileOpenerForTests([&](const QString& file) {
            shown.append(file);
            return true;
        });
        window->printBaseModusNaviTree();
        window->printToolsBaseNaviTree();
        int editors = 0;
        // The dumps are found as top-level text editors. Each is counted and closed, and 2 means
        // one window per dump.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) {
                QVERIFY(editor->isReadOnly());
                QVERIFY(!editor->toPlainText().isEmpty());
                ++editors;
                editor->close();
            }
        }
        QCOMPARE(editors, 2);

        window->debugHistory(142);
        QFile list(GetGlobal()->GetWriteableHomeDir() + QStringLiteral("formulare.csv"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10);
        QVERIFY(lines.first().contains(QLatin1Char(';')));
        QCOMPARE(shown.size(), 1);
        // The replacement refers to the local list and so must be removed before the test ends.
        setRunFileOpenerForTests(nullptr);
    }

    void formIdLines()
    {
        // The ids between the lowest and the highest are written without gaps: 4 has no form and
        // gets a line with "___LEER___".
        const QStringList lines = DevDumps::formIdLines({{3, QStringLiteral("AA[M]")}, {5, QStringLiteral("N[F]\\N0001")}});
        QCOMPARE(lines, QStringList({QStringLiteral("3;AA[M]"), QStringLiteral("4;___LEER___"),
                                     QStringLiteral("5;N[F]\\N0001")}));
        KvoPlatformApi::LogCapture log;
        // An id so far away that filling the gap would go past the limit. Then just the two real
        // lines are written, and the log mentions the file.
        const uint far = 7 + DevDumps::maxFormIdRange;
        QCOMPARE(DevDumps::formIdLines({{7, QStringLiteral("A")}, {far, QStringLiteral("B")}}),
                 QStringList({QStringLiteral("7;A"), QString::number(far) + QStringLiteral(";B")}));
        QVERIFY(log.contains(QStringLiteral("formulare.csv")));
    }

    // Letters, 0, a number too large or one no form has: logged, nothing
    // asked or opened.
    void clipboardWithoutAFormId_data()
    {
        QTest::addColumn<QString>("clipboard");
        // The long number does not fit a 32-bit id, and 999999 is readable but belongs to no form.
        for (const char* text : {"abc", "0", "99999999999999", "999999"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void clipboardWithoutAFormId()
    {
        QFETCH(QString, clipboard);
        auto window = startDeveloper();
        QGuiApplication::clipboard()->setText(clipboard);
        KvoServices::ScriptedUserInteraction user;
        KvoPlatformApi::LogCapture log;
        // Reads the clipboard at the moment of the call, so the text has to be set before. The log
        // must repeat the text as it was, followed by a bracket.
        window->openDialogFromClipboardByResourceId();
        QVERIFY(user.transcript().isEmpty());
        QVERIFY(log.contains(clipboard + QStringLiteral("(")));
        QVERIFY(log.contains(QStringLiteral("ist keine gültige Resource-Id.")));
    }

    // The hint of a takeover compare: two blanks when equal, "NICHT"
    // between them when not.
    void calcCompareHint_data()
    {
        // The enum travels as an int because a test column of an enum type would have to be
        // registered with Qt first; the test function casts it back.
        QTest::addColumn<int>("takeover");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<QString>("text");
        QTest::newRow("EUR equal") << int(CalcCompares::Takeover::EUR) << true << "EUR_Test  fehlerfrei durchlaufen";
        QTest::newRow("USTVA differs") << int(CalcCompares::Takeover::USTVA) << false
                                       << "USTVA_Test NICHT fehlerfrei durchlaufen";
    }

    void calcCompareHint()
    {
        QFETCH(int, takeover);
        QFETCH(bool, equal);
        QFETCH(QString, text);
        QCOMPARE(CalcCompareSlots::hint(CalcCompares::Takeover(takeover), equal), text);
    }

    // The takeover compares reached by name: outside the profit
    // determination's mode an assertion, and the compare runs regardless
    // (a case without bookkeeping or the record group differs); the test
    // flags stay cleared.
    void calcCompareTakeoverSlots_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("hint");
        // The slot, the test class and the name in the hint follow no common pattern: MOSS and ZM
        // both run VaTest but have hints of their own. So all three are spelled out.
        QTest::newRow("EUR") << "CalcCompareEUR_EUR" << "EurTest" << "EUR_Test NICHT fehlerfrei durchlaufen";
        QTest::newRow("GST") << "CalcCompareEUR_GST" << "GstTest" << "GST_Test NICHT fehlerfrei durchlaufen";
        QTest::newRow("MOSS") << "CalcCompareEUR_MOSS" << "VaTest" << "MOSS_Test NICHT fehlerfrei durchlaufen";
        QTest::newRow("UST") << "CalcCompareEUR_UST" << "UstTest" << "UST_Test NICHT fehlerfrei durchlaufen";
        QTest::newRow("USTVA") << "CalcCompareEUR_USTVA" << "UstVaTest" << "USTVA_Test NICHT fehlerfrei durchlaufen";
        QTest::newRow("ZM") << "CalcCompareEUR_ZM" << "VaTest" << "ZM_Test NICHT fehlerfrei durchlaufen";
    }

    void calcCompareTakeoverSlots()
    {
        QFETCH(QString, slot);
        QFETCH(QString, test);
        QFETCH(QString, hint);
        auto window = startDeveloper();
        window->setFName(m_dir.filePath(QStringLiteral("t.tolm2017")));
        // Set to a value other than 0, so that the last check proves the flags were cleared by the
        // slot.
        vn_setTestFlags(0x11);
        KvoServices::ScriptedUserInteraction user;
        KvoPlatformApi::LogCapture log;
        // Calling by name works only while the function is a slot or invokable; invokeMethod()
        // returns false when it is renamed or no longer declared as one.
        QVERIFY(QMetaObject::invokeMethod(window.get(), qPrintable(slot)));
        // The program is not in the mode that the slot asks for, so the failed condition is
        // logged. The test line after it shows that the compare ran all the same.
        QVERIFY(log.contains(QStringLiteral("KVO::Project::isModiActive( PROGRAM_MODE::EUE )")));
        QVERIFY2(log.contains(test), qPrintable(log.lines().join('\n')));
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.transcript().first().title, QStringLiteral("Hinweis"));
        QCOMPARE(user.transcript().first().text, hint);
        QCOMPARE(vn_getTestFlags(), 0u);
    }

    // The determination return's compare runs only in its mode, shows
    // nothing and reports a changed value through the test's lines and
    // files, with the test flag 0x20000 too; outside a developer test mode
    // the slots only log.
    void calcCompareDetermination()
    {
        const QString caseFile = m_dir.filePath(QStringLiteral("g.tolm2017"));
        const QString generated = m_dir.filePath(QStringLiteral("Generiert/g.tolm2017.GefTest.txt"));
        auto window = startDeveloper();
        window->setFName(caseFile);
        Steuer* steuer = ModeFixture::activeCase();
        const QString name = QStringLiteral("Gef_[M]\\Gef0001_\\gef1_Name1");
        steuer->setValue(name, DatenTyp("Erbengemeinschaft"));
        // Writes the reference with the first value. The case is changed only afterwards, so the
        // later compare has exactly this field to report.
        QVERIFY(GefTest().run(caseFile, CompareTestBase::ReferenceExport, {}));
        steuer->setValue(name, DatenTyp("Gemeinschaft"));
        KvoServices::ScriptedUserInteraction user;
        KvoPlatformApi::LogCapture log;

        // In another mode the slot must return without a line in the log, even though a reference
        // with a difference is waiting.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        window->CalcCompareGef();
        QVERIFY(log.lines().isEmpty());

        KVO::Project::setCurrentModi(8);
        for (quint32 flags : {0u, 0x20000u}) {
            // Removed in each round, so the file found at the end was written by this round and
            // not by the one before.
            QFile::remove(generated);
            vn_setTestFlags(flags);
            log.clear();
            window->CalcCompareGef();
            // The line carries the new value with a plus, which shows that the current case is
            // compared against the reference and not the other way round.
            QVERIFY2(log.contains(QStringLiteral("Unterschied: + ") + name + QStringLiteral(" = Gemeinschaft")),
                     qPrintable(log.lines().join('\n')));
            QVERIFY(QFileInfo::exists(generated));
        }
        QVERIFY(user.transcript().isEmpty());

        // A second start, now without arguments. File name and mode are set again, so that the
        // missing developer mode is the one thing that keeps the slots from running.
        auto outside = start({});
        outside->setFName(caseFile);
        KVO::Project::setCurrentModi(8);
        log.clear();
        outside->CalcCompareGef();
        outside->CalcCompareEUR_EUR();
        // One line for each of the two slots called, and no trace of either test.
        QCOMPARE(log.count(QStringLiteral("außerhalb eines Testmodus übergangen")), 2);
        QVERIFY(!log.contains(QStringLiteral("GefTest")) && !log.contains(QStringLiteral("EurTest")));
        QVERIFY(user.transcript().isEmpty());
    }
};

// The moc output is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header; it needs the full class definition above it.
FENU_TEST_MAIN(DevCommandsTest)
#include "tst_devcommands.moc"
