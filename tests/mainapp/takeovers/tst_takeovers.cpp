// Takeovers into the open case: a profit case from the program's own VAT and
// trade-tax files, the master data of another file into the VAT advance
// returns, the add-on modules' files and the client's master data.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuioeu.h"
#include "mvclientfixture.h"
#include "mvpeer.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

// Paths name a value as sheet, record and field, split by backslashes. The business name appears
// under two records, Stamm001_ here and Stamm001_[0] in kMasterName, and the helper below fills
// both because the tests read one or the other.
const QString kBusinessName = QStringLiteral("Kont_[M]\\Stamm001_\\st1_Firma");
// This is the record that holds kMasterName. GetDB needs the record's path without the field, so
// the two strings must change together.
const QString kMasterSheet = QStringLiteral("Kont_[M]\\Stamm001_[0]");
const QString kMasterName = QStringLiteral("Kont_[M]\\Stamm001_[0]\\st1_Firma");
const QString kTaxNumber = QStringLiteral("Kont_[M]\\Ad0031_[0]\\ad31_Steuernummer.Beide");
// This value must never arrive in the VAT advance returns. The source file carries it as 19, so
// finding it empty afterwards shows that only master data crossed over.
const QString kVatValue = QStringLiteral("Ust_[M]\\ust_Testwert");
// Set in the open case before a takeover, this value and kCoPaymentName show afterwards whether
// the module's own data survived.
const QString kAdvanceValue = QStringLiteral("Va_[M]\\Va0010_\\va10_Testwert");
const QString kCoPaymentName = QStringLiteral("Zmz_[M]\\Zmz0001_[0]\\zmz1_Name");
const QString kPassword = QStringLiteral("Umsatz!3");

// A case file of the mode with the business's master data and one value of
// the VAT return.
void writeBusinessCase(const QString& path, quint32 mode, const QString& password = QString())
{
    // The source case is built in the last slot, so the open case in the active slot keeps the
    // values a test has already put there.
    const ProjektIndex slot(ProjektIndex::kSlotCount - 1);
    Steuer* steuer = vn_neuesProjekt(slot);
    steuer->setProgramMode(mode);
    steuer->setValue(kBusinessName, DatenTyp("Muster GmbH"));
    steuer->setValue(kMasterName, DatenTyp("Muster GmbH"));
    steuer->setValue(kTaxNumber, DatenTyp("2612345678"));
    steuer->setValue(kVatValue, DatenTyp(19));
    // With the default empty password the file is written unprotected. A test that wants the
    // password prompt must pass one.
    if (!password.isEmpty())
        CasePassword::setPassword(steuer, password);
    // Zero means the file was written. Saving has to come before the slot is freed, and freeing it
    // lets slotsFree() judge the takeover alone.
    QCOMPARE(vn_sichernDB(path, slot), 0);
    DeleteSteuerPtr(slot);
}

// The pointer is fetched anew on each call, because startIn() and a takeover that opens a file as
// the case can put another object in the active slot.
Steuer* active()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

// Reads the option that handOver() writes, under the same key and section. An empty result after a
// command means the path was used up and cannot trigger a second takeover.
QString handedOverFile()
{
    return vnOptionsGlobal::getOptionData(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl, OptionSection::Private)
        .toQString();
}

// Call this before the command runs. The takeover finds the path in the options and then does not
// ask for a file.
void handOver(const QString& path)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(path), OptionKey::DatenuebernahmeDateiAusProgrammAuswahl,
                                      OptionSection::Private);
}

// A takeover may load its source into a slot of its own. If that case were left in the first free
// slot, the next free slot would be a later one and this would return false.
bool slotsFree()
{
    return vn_getNextFreeSteuerPtrIndex().slot() == ProjektIndex::kFirstFreeSlot;
}

} // namespace

// Qt Test runs init() before and cleanup() after each data row, and a function ending in _data
// supplies the rows for the test of the same name. Besides the two members, the tests share
// process-wide state: the project slots, the options and the current mode. Each test therefore
// sets its own mode and case first.
class TakeoversTest : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and goes away with the test object. cleanup() empties it
    // between rows, so file names can be reused.
    QTemporaryDir m_dir;
    std::unique_ptr<FenuTest::RecordingWindow> m_window;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Sets the program's mode and then starts a new case in the active slot. Call it before
    // putting values into active(), since those belong to the case it creates.
    void startIn(quint32 mode)
    {
        KVO::Project::setCurrentModi(mode);
        vn_neuesProjekt(ProjektIndex::activeIndex());
    }

private slots:
    void init()
    {
        CaseFileFixture::startAfresh();
        FenuTest::startWith();
        // The modes are bit flags joined into one value. A test that starts in a further mode
        // needs that mode added here.
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::UST | PROGRAM_MODE::GEWST | PROGRAM_MODE::EUE
                                       | PROGRAM_MODE::UST_VA | PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG
                                       | PROGRAM_MODE::MINIJOB);
        m_window = std::make_unique<FenuTest::RecordingWindow>();
    }

    void cleanup()
    {
        // The window goes first, so it no longer exists when the case files it worked with are
        // deleted.
        m_window.reset();
        // The list of names is complete before the first removal, so deleting inside the loop does
        // not disturb it. The "missing file" row depends on this clean-up, because other rows
        // write a file with the same name.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(filePath(name));
    }

    void fileEndings_data()
    {
        // The kind is 0 for VAT, 1 for trade tax and 2 for neither. The import mode is 0 for a
        // file of this year and 1 otherwise.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("importMode");
        QTest::newRow("VAT, this year, capitals") << "Firma.UMSATZ2017" << 0 << 0;
        QTest::newRow("VAT, last year") << "Firma.umsatz2016" << 0 << 1;
        QTest::newRow("trade tax, this year") << "Firma.Gewerbe2017" << 1 << 0;
        QTest::newRow("trade tax, last year") << "Firma.gewerbe2016" << 1 << 1;
        // The year alone does not count: this name ends in 2017 but is neither VAT nor trade tax,
        // so it gets import mode 1 like a file of last year.
        QTest::newRow("profit file") << "Firma.eur2017" << 2 << 1;
        QTest::newRow("ending not at the end") << "Firma.umsatz2017.bak" << 2 << 1;
    }

    void fileEndings()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, importMode);
        const OwnTaxFile file = ownTaxFileOf(name);
        QCOMPARE(file.kind, kind);
        QCOMPARE(file.importMode, importMode);
        // The order must match the kind numbers, because the kind is the index. For example,
        // "Firma.gewerbe2016" gives kind 1 and so expects GEWST, while kind 2 falls back to the
        // profit mode.
        const PROGRAM_MODE modes[] = {PROGRAM_MODE::UST, PROGRAM_MODE::GEWST, PROGRAM_MODE::EUE};
        QCOMPARE(file.mode, modes[kind]);
    }

    // In the VAT and trade-tax modes, and for the new case with takeover,
    // the general takeover from a case file takes the command.
    void forwardsToTheGeneralTakeover_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("command");
        // The mode decides this row and the command decides the next one. TakeoverFromSelection in
        // the profit mode is not forwarded, as the tests further down show.
        QTest::newRow("VAT mode") << quint32(PROGRAM_MODE::UST) << int(CommandId::TakeoverFromSelection);
        QTest::newRow("new case with takeover") << quint32(PROGRAM_MODE::EUE) << int(CommandId::NewCaseWithTakeover);
    }

    void forwardsToTheGeneralTakeover()
    {
        QFETCH(quint32, mode);
        QFETCH(int, command);
        startIn(mode);
        // The script must exist before the command runs, since it answers the questions and
        // records them. With no answer prepared, the file dialog counts as cancelled.
        ScriptedUserInteraction script;
        // The signal is sent while the command runs, so the spy has to be connected beforehand.
        QSignalSpy cancelled(m_window.get(), &vnFhoMainWindow::dueFileDlgCancled);
        vnCommandEvt event(m_window.get(), command);
        // The result 1 says that the command was dealt with, not that data were taken. It is also
        // 1 when the user cancels.
        QCOMPARE(m_window->fOpen_Import_DUE_Eigene(&event), 1);
        QCOMPARE(cancelled.count(), 1);
        // It asks for the source file itself; here that is cancelled.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QCOMPARE(KVO::Project::getCurrentModi(), mode);
    }

    // A file handed over skips the dialog and is used once; a VAT file
    // opens as the case and its master records become the profit's.
    void handedOverVatFileStartsAProfitCase()
    {
        startIn(PROGRAM_MODE::EUE);
        // The capitals in the ending check that the whole takeover, and not just ownTaxFileOf(),
        // ignores upper and lower case.
        const QString path = filePath(QStringLiteral("firma.UMSATZ2017"));
        writeBusinessCase(path, PROGRAM_MODE::UST);
        handOver(path);
        ScriptedUserInteraction script;
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_Eigene(&event), 1);
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(handedOverFile().isEmpty());
        // The file itself was saved in the VAT mode, so this shows that the program has returned
        // to the profit mode after loading it.
        QCOMPARE(KVO::Project::getCurrentModi(), quint32(PROGRAM_MODE::EUE));
        QCOMPARE(active()->getValue(kMasterName).toQString(), QStringLiteral("Muster GmbH"));
        // Having the value is not enough: the record must also be marked as taken over and not as
        // entered by the user. The same holds for the tax number's record below.
        QCOMPARE(active()->GetDB(kMasterSheet)->getEditingStatus(DatenBase::ViewNo(), true), int(DatenBase::TakenOver));
        QCOMPARE(active()->GetDB(QStringLiteral("Kont_[M]\\Ad0031_[0]"))->getEditingStatus(0, true),
                 int(DatenBase::TakenOver));
        QCOMPARE(FenuIni().getString(QStringLiteral("LastImportedProject")), path);
    }

    // Cancelled, missing and refused: the program ends in the profit mode
    // (a refused password in the file's), the open case stays.
    void filesNotTakenOver_data()
    {
        // All rows use the same path, but only "protected" writes the file. In the "missing" row
        // the dialog therefore returns a path to nothing.
        QTest::addColumn<QString>("file"); // "cancel", "missing", "protected"
        QTest::addColumn<quint32>("modeAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("dialog cancelled") << "cancel" << quint32(PROGRAM_MODE::EUE) << "";
        QTest::newRow("missing file") << "missing" << quint32(PROGRAM_MODE::EUE)
                                      << "Die angegebene Datei existiert nicht oder der Dateiname enthält ungültige "
                                         "Zeichen.";
        QTest::newRow("password refused") << "protected" << quint32(PROGRAM_MODE::UST) << "";
    }

    void filesNotTakenOver()
    {
        QFETCH(QString, file);
        QFETCH(quint32, modeAfter);
        QFETCH(QString, message);
        startIn(PROGRAM_MODE::EUE);
        active()->setValue(kMasterName, DatenTyp("Bisher"));
        // Setting a value marks the case as changed. Clearing the mark lets the takeover start
        // from a case that counts as saved.
        active()->ClearSichernNoetig();
        const QString path = filePath(QStringLiteral("firma.umsatz2017"));
        if (file == QLatin1String("protected"))
            writeBusinessCase(path, PROGRAM_MODE::UST, kPassword);
        ScriptedUserInteraction script;
        // The first answer serves the file dialog. The one after it leaves whatever follows
        // unanswered, which is the error message for a missing file or the password prompt for a
        // protected one.
        if (file == QLatin1String("cancel"))
            script.answerNothing();
        else
            script.answerFiles({path}).answerNothing();
        QSignalSpy cancelled(m_window.get(), &vnFhoMainWindow::dueFileDlgCancled);
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_Eigene(&event), 1);
        QCOMPARE(script.transcript().first().kind, AskKind::OpenFile);
        QVERIFY(script.transcript().first().text.contains(QStringLiteral("Datei zur Datenübernahme auswählen")));
        // The signal stands for a cancelled dialog only. Once a file was chosen, a failure must
        // not send it.
        QCOMPARE(cancelled.count(), file == QLatin1String("cancel") ? 1 : 0);
        QCOMPARE(KVO::Project::getCurrentModi(), modeAfter);
        if (!message.isEmpty())
            QVERIFY(script.last().text.startsWith(message));
        // After a refused password the active case holds neither the earlier "Bisher" nor the
        // file's "Muster GmbH". In the other rows the earlier name is still there.
        if (file == QLatin1String("protected"))
            QVERIFY(active()->getValue(kMasterName).toQString().isEmpty());
        else
            QCOMPARE(active()->getValue(kMasterName).toQString(), QStringLiteral("Bisher"));
        QVERIFY(slotsFree());
    }

    // The VAT advance returns take only the master data of a VAT file; the
    // box recommends saving: "save now" posts the save, "later" and closing
    // leave the case changed.
    void advanceReturnsTakeMasterDataOnly_data()
    {
        // Positions count from 0, so 0 is "save now" and 1 is "later".
        QTest::addColumn<int>("answer"); // position; -1 closes the box
        QTest::addColumn<bool>("saves");
        QTest::newRow("save now") << 0 << true;
        QTest::newRow("later") << 1 << false;
        QTest::newRow("box closed") << -1 << false;
    }

    void advanceReturnsTakeMasterDataOnly()
    {
        QFETCH(int, answer);
        QFETCH(bool, saves);
        startIn(PROGRAM_MODE::UST_VA);
        active()->setValue(kAdvanceValue, DatenTyp(7));
        active()->ClearSichernNoetig();
        const QString path = filePath(QStringLiteral("firma.umsatz2017"));
        writeBusinessCase(path, PROGRAM_MODE::UST);
        handOver(path);
        ScriptedUserInteraction script;
        // For -1 no answer is prepared, and the script then treats the box as closed.
        if (answer >= 0)
            script.answerChoice(answer);
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_VA(&event), 1);

        // The single entry is the save box. A second one would mean that the file dialog had
        // opened despite the path handed over.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Jetzt speichern?"));
        QCOMPARE(active()->getValue(kAdvanceValue).toInt(), 7);
        QCOMPARE(active()->getValue(kMasterName).toQString(), QStringLiteral("Muster GmbH"));
        QCOMPARE(active()->getValue(kTaxNumber).toQString(), QStringLiteral("2612345678"));
        QVERIFY(active()->getValue(kVatValue).toQString().isEmpty());
        // The case takes over the file's time stamp as its own date of change. The time is stored
        // as text without milliseconds, so it is compared in the same format.
        const QDateTime modified = QFileInfo(path).lastModified();
        QCOMPARE(active()->property(QStringLiteral("FallGeaendertAmDatum")).toDate(), modified.date());
        QCOMPARE(active()->property(QStringLiteral("FallGeaendertAmUhrzeit")).toQString(),
                 modified.time().toString(QStringLiteral("HH:mm:ss")));
        QVERIFY(handedOverFile().isEmpty());
        QVERIFY(slotsFree());
        // The save is posted to the window and not carried out at once, which is why the case
        // still counts as changed even in the "save now" row. Comparing with the flag also checks
        // that the other rows post nothing.
        QCOMPARE(m_window->postedCommands().contains(CommandId::SaveCase), saves);
        // Either way the case holds what it took over and is not saved yet.
        QVERIFY(active()->SichernNoetig() != 0);
    }

    // The master data come with the business's state from the master
    // sheet (not from its tax office's) and a protocol entry per record.
    void advanceReturnsTakeTheStateFromTheMasterSheet()
    {
        startIn(PROGRAM_MODE::UST_VA);
        const QString path = filePath(QStringLiteral("sachsen.umsatz2017"));
        // The source is built by hand here because the two records need different states: 14 on
        // the master sheet and 9 at the tax office.
        const ProjektIndex slot(ProjektIndex::kSlotCount - 1);
        Steuer* source = vn_neuesProjekt(slot);
        source->setProgramMode(PROGRAM_MODE::UST);
        source->setValue(kBusinessName, DatenTyp("Muster GmbH"));
        source->setValue(QStringLiteral("Kont_[M]\\Stamm001_\\st1_Bundesland"), DatenTyp(14));
        source->setValue(kTaxNumber, DatenTyp("2612345678"));
        source->setValue(QStringLiteral("Kont_[M]\\Ad0031_[0]\\ad31_Bundesland.Beide"), DatenTyp(9));
        QCOMPARE(vn_sichernDB(path, slot), 0);
        DeleteSteuerPtr(slot);
        handOver(path);
        ScriptedUserInteraction script;
        // The capture must be in place before the command, or messages logged during the takeover
        // would be missed.
        KvoPlatformApi::LogCapture log;
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_VA(&event), 1);

        QCOMPARE(active()->getValue(kBusinessName).toQString(), QStringLiteral("Muster GmbH"));
        // A result of 9 would mean that the tax office's record had overruled the master sheet.
        QCOMPARE(GetGlobal()->GetBundesland(), 14);
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        // This check also guards the lines below: it ends the test if there is no protocol or if
        // it has fewer than two entries, so first() is not called on an empty list.
        QVERIFY(protocol && protocol->count() >= 2);
        const ProtokollNode& newest = protocol->entries().first();
        QCOMPARE(newest.action, int(Protokoll_::DatenGeaendert));
        QCOMPARE(newest.data, quint32(12000));
        QCOMPARE(newest.text, QStringLiteral("KONT[M]"));
    }

    // The add-on modules take from an income-tax case what their form asks
    // of the taxpayer, show it, mark it taken over and then ask to save; the
    // module's case keeps its name.
    void addOnModulesTakeThePersonFromAnIncomeTaxCase_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("prefix");
        // Record and prefix are joined to full paths in the test. This row gives
        // Zmz_[M]\Zmz0001_[0]\zmz1_Vorname for the first name.
        QTest::newRow("co-payment exemption") << quint32(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG)
                                              << "Zmz_[M]\\Zmz0001_[0]" << "zmz1_";
        QTest::newRow("mini-jobs") << quint32(PROGRAM_MODE::MINIJOB) << "Zmm_[M]\\Zmm0001_(16)" << "zmm1_";
    }

    void addOnModulesTakeThePersonFromAnIncomeTaxCase()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, record);
        QFETCH(QString, prefix);
        startIn(mode);
        active()->ClearSichernNoetig();
        // The module's file and the source have different names, so the later check can tell
        // whether the takeover replaced the open case's name.
        m_window->setFName(filePath(QStringLiteral("modul.tolm2017")));
        const QString path = filePath(QStringLiteral("einkommen.tolm2017"));
        CaseFileFixture::CaseContents contents;
        // The first name contains markup and a $TR( sequence on purpose. It must be stored
        // unchanged but shown escaped, so <b> appears as &lt;b&gt; and $TR(x) stays as typed.
        contents.first = QStringLiteral("<b>Eva</b> $TR(x)");
        CaseFileFixture::writeCase(path, contents);
        handOver(path);
        ScriptedUserInteraction script;
        script.answerChoice(1);
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_ZM(&event), 1);

        QCOMPARE(active()->getValue(record + "\\" + prefix + "Vorname").toQString(), QStringLiteral("<b>Eva</b> $TR(x)"));
        // The test sets only the first name, so "Muster" is the surname that CaseContents brings
        // along by default.
        QCOMPARE(active()->getValue(record + "\\" + prefix + "Name").toQString(), QStringLiteral("Muster"));
        QCOMPARE(active()->GetDB(record)->getEditingStatus(0, true), int(DatenBase::TakenOver));
        // Order matters here: entry 0 shows the person's data and entry 1 reports success.
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().at(0).title, QStringLiteral("Datenübernahme"));
        QVERIFY(script.transcript().at(0).text.contains(QStringLiteral("&lt;b&gt;Eva&lt;/b&gt; $TR(x)")));
        QVERIFY(script.transcript().at(1).text.contains(QStringLiteral("Die Datenübernahme war erfolgreich.")));
        QCOMPARE(m_window->getFName(), filePath(QStringLiteral("modul.tolm2017")));
        QVERIFY(active()->SichernNoetig() != 0);
        QVERIFY(handedOverFile().isEmpty());
        QVERIFY(slotsFree());
    }

    // A file that is no income-tax case, or does not read, leaves the
    // module's case, its name and its saved state as they were, with a
    // message naming the file and no success question.
    void addOnModulesRefuseOtherFiles_data()
    {
        QTest::addColumn<QString>("file"); // "broken", "vat"
        QTest::newRow("unreadable") << "broken";
        QTest::newRow("a VAT case") << "vat";
    }

    void addOnModulesRefuseOtherFiles()
    {
        QFETCH(QString, file);
        startIn(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG);
        active()->setValue(kCoPaymentName, DatenTyp("Muster"));
        active()->ClearSichernNoetig();
        m_window->setFName(filePath(QStringLiteral("modul.tolm2017")));
        // Both rows use the ending of an income-tax case, so the refusal has to come from what the
        // file contains and not from its name.
        const QString path = filePath(QStringLiteral("quelle.tolm2017"));
        if (file == QLatin1String("broken"))
            CaseFileFixture::writeBytes(path, "kein Fall");
        else
            writeBusinessCase(path, PROGRAM_MODE::UST);
        handOver(path);
        ScriptedUserInteraction script;
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        QCOMPARE(m_window->fOpen_Import_DUE_ZM(&event), 1);

        // Exactly one entry means that the error message was not followed by the success question.
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QVERIFY(script.last().text.contains(QStringLiteral("quelle.tolm2017")));
        QCOMPARE(m_window->getFName(), filePath(QStringLiteral("modul.tolm2017")));
        QCOMPARE(active()->getValue(kCoPaymentName).toQString(), QStringLiteral("Muster"));
        // The mark was cleared before the command, so 0 shows that a refused file does not make
        // the case look changed.
        QCOMPARE(active()->SichernNoetig(), 0);
        QVERIFY(handedOverFile().isEmpty());
        QVERIFY(slotsFree());
    }

    // A source that does not load, or whose password is refused, gives
    // nothing; the module's data stay and no box is shown.
    void sourcesThatGiveNothing_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("file"); // "broken", "protected"
        QTest::newRow("advance returns, broken file") << quint32(PROGRAM_MODE::UST_VA) << "broken";
        QTest::newRow("advance returns, password refused") << quint32(PROGRAM_MODE::UST_VA) << "protected";
        QTest::newRow("co-payment module, broken file") << quint32(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG) << "broken";
    }

    void sourcesThatGiveNothing()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, file);
        startIn(mode);
        // Both values are set whichever module runs, so the checks at the end are the same for all
        // rows.
        active()->setValue(kAdvanceValue, DatenTyp(7));
        active()->setValue(kCoPaymentName, DatenTyp("Muster"));
        const QString path = filePath(QStringLiteral("quelle.umsatz2017"));
        if (file == QLatin1String("broken"))
            CaseFileFixture::writeBytes(path, "kein Fall");
        else
            writeBusinessCase(path, PROGRAM_MODE::UST, kPassword);
        handOver(path);
        // No answers are prepared, so a password prompt ends as a refusal.
        ScriptedUserInteraction script;
        vnCommandEvt event(m_window.get(), CommandId::TakeoverFromSelection);
        if (mode == PROGRAM_MODE::UST_VA)
            QCOMPARE(m_window->fOpen_Import_DUE_VA(&event), 1);
        else
            QCOMPARE(m_window->fOpen_Import_DUE_ZM(&event), 1);
        // The transcript need not be empty, since a password prompt or a message may be in it.
        // Only a box with choices, such as the save question, is ruled out.
        for (const KvoServices::TranscriptEntry& asked : script.transcript())
            QVERIFY(asked.kind != AskKind::Choice);
        QCOMPARE(active()->getValue(kAdvanceValue).toInt(), 7);
        QCOMPARE(active()->getValue(kCoPaymentName).toQString(), QStringLiteral("Muster"));
        // The protected file does contain a business name, so an empty value shows that none of
        // its master data came through.
        QVERIFY(active()->getValue(kMasterName).toQString().isEmpty());
        QVERIFY(handedOverFile().isEmpty());
        QVERIFY(slotsFree());
    }

    // Without a client database the user learns that nothing was taken;
    // with it every differing master-data row goes into the case, which
    // counts as taken over.
    void clientMasterData()
    {
        startIn(PROGRAM_MODE::EST);
        // A value set like this leaves the record in the state Entered. The first half expects
        // that state to stay and the second half expects it to change.
        active()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max"));
        {
            // The inner block ends the first script before the second is created, so each half has
            // its own transcript.
            ScriptedUserInteraction script;
            vnCommandEvt event(m_window.get(), CommandId::ImportClientMasterData);
            // This half goes through command() and so covers the path from the command number to
            // the takeover. The second half calls the method directly.
            m_window->runCommands = true;
            QCOMPARE(m_window->command(&event), 1);
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY(script.last().text.contains(QStringLiteral("Mandantendatenbank")));
            QCOMPARE(active()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->getEditingStatus(0, true),
                     int(DatenBase::Entered));
        }
        // The link is declared before the fixture that uses it, so it is destroyed after it.
        FenuTest::MvPeer link;
        FenuTest::MvClientFixture clients;
        clients.handOver(link);
        // Only the surname differs from the case, since the first name is "Max" on both sides.
        // That one differing row is enough to turn the whole record from Entered to TakenOver.
        clients.setPersData({{QStringLiteral("NameMG"), QStringLiteral("Mandant")}, {QStringLiteral("VornameMG"), QStringLiteral("Max")}});
        ScriptedUserInteraction script;
        // The method is called without an event here, so it has to work with a null pointer.
        QCOMPARE(m_window->importMandantenStammdaten(nullptr), 1);
        QCOMPARE(script.transcript().size(), 0);
        QCOMPARE(active()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString(), QStringLiteral("Mandant"));
        QCOMPARE(active()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->getEditingStatus(0, true),
                 int(DatenBase::TakenOver));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end, after the class.
FENU_TEST_MAIN(TakeoversTest)
#include "tst_takeovers.moc"
