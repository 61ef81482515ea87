// The open dialog: its pages by mode, kind, edition and switches, what each
// page hands to the main window, the folders it offers, the online storage's
// pages, the sample cases and the takeover sources; one open of a recent and
// of a sample case from end to end.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"
#include "scriptedcloudbackend.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/lockfile.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/ini/fenuini.h"
#include "core/macro/macrotext.h"
#include "core/macro/texttable.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "gui/help/vnhelpbrowser.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/files/ordnerbutton.h"
#include "gui/files/vnfilebutton.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/style/vnstyle.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "mainapp/opendialog/cloudpages.h"
#include "mainapp/opendialog/lastfilepage.h"
#include "mainapp/opendialog/musterfallpage.h"
#include "mainapp/opendialog/opendialog.h"
#include "mainapp/opendialog/opendialogrules.h"
#include "mainapp/opendialog/offeredfolders.h"
#include "mainapp/opendialog/takeoverpages.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QStackedWidget>
#include <QTemporaryDir>

using KvoServices::ScriptedUserInteraction;

namespace {

// These labels serve twice: as the expected texts in pages_data() and as the key by which select()
// finds a row with an exact match. A changed wording in the dialog therefore has to be changed
// here too, or both the list comparison and every test that selects that entry fail.
const QString kRecent = QStringLiteral("Zuletzt verwendete Dateien");
const QString kComputer = QStringLiteral("Computer");
const QString kCloud = QStringLiteral("tolm:web");
const QString kSamples = QStringLiteral("Musterfälle");
const QString kQuindor = QStringLiteral("Quindor");
const QString kDido = QStringLiteral("ElsterFormular");
const QString kBatch = QStringLiteral("Stapeldatenübernahme");
// Not a label but an option name: the dialog stores the path of the chosen case under it in the
// "Private" section, where handOver() and sampleCase() read it back.
const QString kHandedOver = QStringLiteral("DatenuebernahmeDateiAusProgrammAuswahl");

QString homePath(const QString& name)
{
    return QDir(FenuTest::homeDir()).filePath(name);
}

// Writes a case below the home folder and returns its full path, which the tests then put into a
// registry or compare with. The folder is made first, so a name with a subfolder such as
// "ordner/x.tolm2017" works without any preparation.
QString writeCase(const QString& name, quint32 mode)
{
    const QString path = homePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ModeFixture::writeCase(path, mode);
    return path;
}

// An entry of a registry file as its format writes it.
struct Listed
{
    // The defaults let a local file be given as path, mode and date alone. A case from the online
    // storage also needs its id, account and display name, as the second entry in handOver() does
    // with id 7.
    Listed(const QString& path, quint32 mode, const QString& changed, int cloudId = 0,
           const QString& account = QString(), const QString& display = QString())
        : path(path), mode(mode), changed(changed), cloudId(cloudId), account(account), display(display)
    {
    }

    QString path;
    quint32 mode;
    QString changed;
    int cloudId;
    QString account;
    QString display;
};

// Path, account and display are escaped because folderNames() lists a path containing "<i>", which
// would otherwise break the XML. The QVERIFY leaves only this function when the file cannot be
// opened; the calling test is marked as failed but runs on.
void writeRegistryFile(const QString& path, int year, const QList<Listed>& entries)
{
    QString xml = QStringLiteral("<recentFiles version=\"1\" taxYear=\"%1\">\n").arg(year);
    for (const Listed& entry : entries)
        xml += QStringLiteral("<file path=\"%1\" mode=\"%2\" pinned=\"0\" cloudId=\"%3\" account=\"%4\" accountId=\"\" "
                              "display=\"%5\" changed=\"%6\"/>\n")
                   .arg(entry.path.toHtmlEscaped())
                   .arg(entry.mode)
                   .arg(entry.cloudId)
                   .arg(entry.account.toHtmlEscaped(), entry.display.toHtmlEscaped(), entry.changed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((xml + QStringLiteral("</recentFiles>\n")).toUtf8());
}

// The program's registry of the year.
void writeRegistry(int year, const QList<Listed>& entries)
{
    // The instances are released after the write, not before, so that a registry read earlier does
    // not stand in for the file just written. Code that writes the registry file directly has to
    // do the same, as the damaged case in pages() does.
    writeRegistryFile(kvoDateiXml::registryPath(year), year, entries);
    kvoDateiXml::releaseInstances();
}

// The texts come in row order, so comparing them with an expected list checks the order of the
// entries as well as their presence.
QStringList entryTexts(const OpenDialog& dialog)
{
    QStringList texts;
    for (int row = 0; row < dialog.pageList()->count(); ++row)
        texts << dialog.pageList()->item(row)->text();
    return texts;
}

// The row is not the index in the stack; each item carries its index in Qt::UserRole. The two can
// differ because the online storage has two stacked pages behind one entry: the log-in page and,
// right after it, the files page.
QWidget* pageOfRow(const OpenDialog& dialog, int row)
{
    return dialog.pageStack()->widget(dialog.pageList()->item(row)->data(Qt::UserRole).toInt());
}

// The page each entry leads to.
QString pageClassOf(const QString& entry)
{
    // The storage leads to the log-in page here because pages() never logs in. A label that is not
    // in the map gives an empty string, so a new entry without a line here shows up as a mismatch
    // with its page's object name.
    static const QMap<QString, QString> classes{
        {kRecent, QStringLiteral("LastFilePage")}, {kComputer, QStringLiteral("OrdnerPage")},
        {kCloud, QStringLiteral("CloudLoginPage")}, {kSamples, QStringLiteral("MusterFallPage")},
        {kQuindor, QStringLiteral("QuindorPage")},  {kDido, QStringLiteral("DidoPage")},
        {kBatch, QStringLiteral("StapelPage")}};
    return classes.value(entry);
}

// The account is fixed to "anna", the one loginResult() logs in, so a record looks as if it
// belonged to the user at the storage. Fields not set here keep the defaults of cloudFile.
cloudFile listed(int id, const QString& name, int year, const QString& taxKind)
{
    cloudFile file;
    file.id = id;
    file.name = name;
    file.year = year;
    file.taxKind = taxKind;
    file.accountName = QStringLiteral("anna");
    return file;
}

// An answer of the storage that carries files and no error; an empty list is thus a successful
// answer too, which cloudPage() uses for its "none" rows.
CloudResult listResult(const QList<cloudFile>& files)
{
    CloudResult result;
    result.files = files;
    return result;
}

// A successful log-in. logIn() and cloudLogin() put it into the script ahead of the call that has
// to receive it.
CloudResult loginResult()
{
    CloudResult result;
    result.account = CloudAccount{QStringLiteral("a1"), QStringLiteral("anna")};
    return result;
}

// Records the pages opened in the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Filled by open() and emptied in init(), as the recorder itself lives as long as the test
    // object and would otherwise carry addresses from one test into the next.
    QStringList urls;

public slots:
    // QDesktopServices calls the handler by its name, given as "open" in initTestCase(). It has to
    // stay a slot with a single QUrl argument and keep that name, or the call no longer finds it.
    void open(const QUrl& url) { urls << url.toString(); }
};

// The main window with what the dialog hands to it recorded in order: the
// mode selection (with what it found set when it was called), the takeover
// and the start-page commands, as queued calls by name reach them.
class DialogWindow : public FenuTest::RecordingWindow
{
    Q_OBJECT

public:
    // One text per call in the order of arrival, so comparing the whole list finds a missing, an
    // additional and a misplaced call alike. A selection reads "select 0x1 1316": the mode in
    // hexadecimal, then the command in decimal.
    QStringList events;
    // What the mode selection found when it was called.
    QStringList states;
    // Off, the window just records and nothing is opened, which is what the tests of the hand-over
    // want. On, the recorded calls also go on to the base classes, so a case really opens. A new
    // window starts with it off.
    bool runSelections = false;

    // Every selection comes here once the case gate let it go on.
    void handleModeSelection(const CasePassage& passage, PROGRAM_MODE mode, ulong command) override
    {
        // The dialog is a child of the window, so it is found here as long as it exists. Once its
        // deferred deletion ran the pointer is null and the state begins with "dialog shown 0";
        // handOver() tells direct calls from queued ones by this.
        const OpenDialog* dialog = findChild<OpenDialog*>();
        events << QStringLiteral("select 0x%1 %2").arg(ulong(mode), 0, 16).arg(command);
        states << QStringLiteral("dialog shown %1, sample %2, generator %3, dido %4, quindor %5")
                      .arg(dialog && dialog->isVisible())
                      .arg(property("MusterfallType").toInt())
                      .arg(vnOptionsGlobal::getOptionData(OptionKey::MusterfallGeneratorAktiv,
                                                          QStringLiteral("Private"))
                               .toInt())
                      .arg(property("DidoStart").toBool())
                      .arg(property("QuindorStart").toBool());
        // The state is taken before the call goes on, so it shows what the dialog had prepared and
        // not what the opening of the case changed afterwards.
        if (runSelections)
            FenuTest::RecordingWindow::handleModeSelection(passage, mode, command);
    }


    // Runs what was queued for the window: calls by name and the commands
    // they post in turn.
    void flush()
    {
        // Only events addressed to the window are sent. A closed dialog is deleted by a separate
        // call for DeferredDelete events, which the tests make first when the queued call has to
        // meet a window whose dialog is gone.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(this);
    }

public slots:
    // A takeover ends here: the call is recorded and, unlike the other two, never passed on,
    // whatever runSelections says. A call by name finds this slot first because Qt searches the
    // most derived class before its bases, so name and argument types must stay as they are.
    void startDueAuswahl(PROGRAM_MODE mode, QString file)
    {
        events << QStringLiteral("takeover 0x%1 %2").arg(ulong(mode), 0, 16).arg(file);
    }
    // Command texts carry the mode in decimal, for instance "Backstage.Modi(1).OeffnenWeitere".
    // With runSelections on, the command runs in vnFhoMainWindow, which is how a test can start
    // from the start page's own command.
    void backstageAction(QString command) override
    {
        events << QStringLiteral("backstage ") + command;
        if (runSelections)
            vnFhoMainWindow::backstageAction(command);
    }
};

} // namespace

// Each test function, and each of its data rows, gets a new window from init() and gives it up in
// cleanup(). Tests that need command line switches call start() a second time themselves. The
// helpers hand out plain pointers to dialogs the window owns, so such a pointer ends with the
// window or with the next open().
class OpenDialogTest : public QObject
{
    Q_OBJECT

private:
    // Owns the dialogs through Qt's parent relation, so resetting it also removes a dialog that a
    // test left open.
    std::unique_ptr<DialogWindow> m_window;
    // Registered once for the whole run, so it must be a member and not a local of a test.
    UrlRecorder m_browser;

    void start(const QStringList& args = {})
    {
        // The old window goes before the program is started again with other switches, and the new
        // one is made after it. Otherwise a window from the earlier start would live on into the
        // new one. Every dialog pointer taken before this call is invalid afterwards.
        m_window.reset();
        ModeFixture::startWith(args);
        m_window = std::make_unique<DialogWindow>();
    }

    // The first of the recent files opened from the start page's "Öffnen",
    // as the user clicks it.
    void openFirstRecentCase(const QString& path)
    {
        // Both switches are needed for a real opening: runSelections passes on what this window
        // records, runCommands does so for the base class. They stay on afterwards, and
        // opensRecentAndSampleCase() relies on that for its second case.
        m_window->runSelections = true;
        m_window->runCommands = true;
        // Noting the file as the last project makes it the first button of the recent files, which
        // is the one clicked below.
        m_window->updateLastProject(path);
        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffneOpenDialog"));
        OpenDialog* dialog = m_window->findChild<OpenDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<LastFilePage*>()->grid()->buttons().first()->click();
        // The dialog is deleted before the queued calls run, the same order as in handOver(): the
        // selection then reaches a window without a dialog and opens the case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window->flush();
    }

    // A sample case open as any case is, but without a lock of its own.
    bool openWithoutLock(const QString& sample) const
    {
        // All three must hold: no lock file for the sample, no path locked by this program and a
        // window that is not write-protected. The second also catches a lock left over from the
        // case opened before, which matters when a sample follows a recent case.
        return !QFile::exists(LockFile::lockFileName(sample)) && LockFile::lockedPath().isEmpty()
               && !m_window->isFlag(vnProjectMainWindow::WriteProtected);
    }

    // A dialog as the window opens it; the older one is gone.
    OpenDialog* open(PROGRAM_MODE mode, int kind)
    {
        // Opening a dialog leaves an earlier one waiting for its deferred deletion. Sending those
        // events at once makes sure that findChild() returns the new dialog and not the old one; a
        // pointer from an earlier open() must not be used any more.
        m_window->showOpenDialog(mode, kind, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window->findChild<OpenDialog*>();
    }

    // Exactly one entry may carry the text, so a doubled entry fails here too. Setting the current
    // item switches the page as a user's choice would. The QCOMPARE leaves only this helper, and
    // the calling test goes on.
    void select(OpenDialog* dialog, const QString& entry)
    {
        const QList<QListWidgetItem*> items = dialog->pageList()->findItems(entry, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        dialog->pageList()->setCurrentItem(items.first());
    }

    // The pointer is taken before the move because the unique_ptr is empty after it. The manager
    // owns the backend from then on, so the result stays usable until another backend is set or
    // cleanup() releases the manager.
    ScriptedCloudBackend* useScriptedStorage()
    {
        auto backend = std::make_unique<ScriptedCloudBackend>();
        ScriptedCloudBackend* raw = backend.get();
        vnCloudAccessManager::getInstance()->setBackend(std::move(backend));
        return raw;
    }

    // The answer has to be in the script before login() asks for it. It covers the log-in alone; a
    // test that loads files afterwards adds a further answer for the list, as cloudPage() does.
    void logIn(ScriptedCloudBackend* storage)
    {
        storage->script << loginResult();
        QVERIFY(vnCloudAccessManager::getInstance()->login(QStringLiteral("anna"), QStringLiteral("geheim")).isOk());
    }

private slots:
    void initTestCase()
    {
        // Catches https addresses alone, which is enough for the workshop link and keeps a test
        // run from starting a real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
        // Set before the first init() starts the program, so that the first start already finds
        // the sample installation with its configurators.
        qputenv(KVO_ApplicationDirectories::installVariable(), FENU_SAMPLE_INSTALL_DIR);
    }

    // The registration is valid for the whole process while the recorder is a member of this test
    // object, so it is taken back before that object goes.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // Runs before every data row too. A test that calls start() with switches therefore replaces
    // the window made here.
    void init()
    {
        start();
        m_browser.urls.clear();
    }

    // The order matters: the window and its dialogs go first, since the storage's pages use the
    // access manager, then the manager with its scripted backend and log-in, and then the files
    // and settings. The installation folder is set back last, because missingConfigurators()
    // points it at a temporary folder.
    void cleanup()
    {
        m_window.reset();
        vnCloudAccessManager::releaseInstance();
        ModeFixture::cleanUp();
        qputenv(KVO_ApplicationDirectories::installVariable(), FENU_SAMPLE_INSTALL_DIR);
    }

    // Which pages the dialog lists, each leading to its page.
    void pages_data()
    {
        // Bits that can be combined, such as Recent | Damaged. The names exist in this function
        // only; pages() tests the plain numbers 1, 2, 4, 8 and 16, so a change here has to be made
        // there as well.
        enum { Recent = 1, PreviousYear = 2, Damaged = 4, CloudOff = 8, TestFlag4 = 16 };
        QTest::addColumn<QStringList>("args");
        // The kind as showOpenDialog() takes it: 0 opens a case, 1 takes one over, 2 shows the
        // sample cases alone.
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // The switch -progid=NV_STD in this list is also what pages() looks for when it expects
        // the two separator lines.
        const QStringList nuv{QStringLiteral("-edition=17"), QStringLiteral("-subcode=NUV"), QStringLiteral("-variant=17"),
                              QStringLiteral("-progid=NV_STD")};
        const QStringList dido{QStringLiteral("-COMPONENTSDB_OPTION_FEAT_DIDO")};
        const QStringList plh{QStringLiteral("-progid=HQ_PLH")};
        const QStringList xkt{QStringLiteral("-progid=HQ_XKT_STD")};
        QTest::newRow("open, recent files") << none << 0 << 1u << int(Recent) << QStringList{kRecent, kComputer, kCloud, kSamples};
        QTest::newRow("open, none recent") << none << 0 << 1u << 0 << QStringList{kComputer, kCloud, kSamples};
        QTest::newRow("open, damaged registry") << none << 0 << 1u << int(Recent | Damaged) << QStringList{kComputer, kCloud, kSamples};
        QTest::newRow("open, storage off") << none << 0 << 1u << int(Recent | CloudOff) << QStringList{kRecent, kComputer, kSamples};
        // The modes differ in what they offer for opening: 4 has samples but no storage, 0x80 has
        // the storage but no samples, and 0x200 has neither and keeps the "Computer" entry alone.
        QTest::newRow("open, Korvenna") << none << 0 << 4u << 0 << QStringList{kComputer, kSamples};
        QTest::newRow("open, VAT") << none << 0 << 0x80u << 0 << QStringList{kComputer, kCloud};
        QTest::newRow("open, profit") << none << 0 << 0x200u << 0 << QStringList{kComputer};
        QTest::newRow("open, second line") << nuv << 0 << 1u << 0 << QStringList{kComputer, kCloud};
        QTest::newRow("sample cases") << none << 2 << 1u << int(Recent) << QStringList{kSamples};
        // A takeover looks at last year's files. This year's registry therefore gives no entry for
        // recent files here, while the next row, which writes the registry of 2016, gets one.
        QTest::newRow("takeover") << none << 1 << 1u << int(Recent) << QStringList{kComputer, kCloud, kQuindor};
        QTest::newRow("takeover, last year's files") << none << 1 << 1u << int(PreviousYear) << QStringList{kRecent, kComputer, kCloud, kQuindor};
        QTest::newRow("takeover, ElsterFormular") << dido << 1 << 1u << 0 << QStringList{kComputer, kCloud, kQuindor, kDido};
        QTest::newRow("takeover, Korvenna") << dido << 1 << 4u << 0 << QStringList{kComputer, kDido};
        QTest::newRow("takeover, second line") << nuv << 1 << 1u << 0 << QStringList{kComputer, kCloud};
        // With this program id the batch entry appears and Quindor goes; the row after it shows
        // that test flag 4 brings Quindor back beside the batch entry.
        QTest::newRow("takeover, help association") << plh << 1 << 1u << 0 << QStringList{kComputer, kCloud, kBatch};
        QTest::newRow("takeover, help association, test flag 4") << plh << 1 << 1u << int(TestFlag4) << QStringList{kComputer, kCloud, kQuindor, kBatch};
        QTest::newRow("takeover, client offices, VAT") << xkt << 1 << 0x80u << 0 << QStringList{kComputer, kCloud, kBatch};
        QTest::newRow("takeover, profit") << xkt << 1 << 0x200u << 0 << QStringList{kComputer};
    }

    void pages()
    {
        QFETCH(QStringList, args);
        QFETCH(int, kind);
        QFETCH(uint, mode);
        QFETCH(int, setup);
        QFETCH(QStringList, expected);
        start(args);
        // The case is really written, so that a registry entry naming it points to an existing
        // file. The rows without a registry bit show that the file alone does not make an entry
        // for recent files.
        const QString file = writeCase(QStringLiteral("fall.tolm2017"), mode);
        if (setup & 1)
            writeRegistry(2017, {{file, mode, QStringLiteral("2018-01-10T10:00:00.000Z")}});
        if (setup & 2)
            writeRegistry(2016, {{file, mode, QStringLiteral("2017-01-10T10:00:00.000Z")}});
        // Replaces the good registry written above with one that breaks off inside an attribute.
        // The dialog has to come up as if there were no recent files. The instances are released
        // by hand because this write does not go through writeRegistry().
        if (setup & 4) {
            QFile damaged(kvoDateiXml::registryPath(2017));
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("<recentFiles version=\"1\" taxYear=\"2017\"><file path=");
            damaged.close();
            kvoDateiXml::releaseInstances();
        }
        // This switch and the test flag are set after start() and before open(), as the dialog
        // decides about its entries while it is built.
        if (setup & 8)
            vnOptionsGlobal::updateOptionData(DatenTyp(false), vnTolmCloudUtils::activeOptionKey());
        if (setup & 16)
            vn_setTestFlags(4);

        OpenDialog* dialog = open(PROGRAM_MODE(mode), kind);
        QCOMPARE(entryTexts(*dialog), expected);
        // The comparison above has already shown that list and expectation are equally long and
        // leaves the test if they are not, so each row asked for here exists.
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(pageOfRow(*dialog, row)->objectName(), pageClassOf(expected.at(row)));
        // With the sample cases alone there is a single entry and nothing to choose, so the list
        // is hidden while the page behind it is still the current one.
        QCOMPARE(dialog->pageList()->isHidden(), kind == 2);
        QCOMPARE(dialog->pageStack()->currentWidget(), pageOfRow(*dialog, 0));
        QCOMPARE(dialog->helpButton()->text(),
                 kind == 2 ? QStringLiteral("Hilfe") : QStringLiteral("Wie finde ich meine Dateien wieder?"));
        QVERIFY(dialog->pageList()->width() >= 220);
        // The second product line draws lines between list, page and footer.
        const bool lines = args.contains(QStringLiteral("-progid=NV_STD")) && kind != 2;
        // One line is expected beside the list and page and one above the footer, two in all;
        // without a visible list none is expected.
        QCOMPARE(dialog->findChildren<QWidget*>(QStringLiteral("sepLine")).size(), lines ? 2 : 0);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    }

    // The takeover list of the co-payment module: its own previous-year
    // files, the income-tax files of both years and the current reduction
    // applications, newest first, at most 20.
    void takeoverListOfTheCoPaymentModule()
    {
        // The registries go into a temporary folder and are read by their path, so this test needs
        // neither the program's own registry nor a dialog. The listed files do not exist; the rule
        // is checked on the entries alone.
        QTemporaryDir dir;
        const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
        // Gives day 1 as "2017-03-01T10:00:00.000Z". Both registries use the same month, so the
        // day alone decides the order between their entries.
        const auto at = [](int day) { return QStringLiteral("2017-03-%1T10:00:00.000Z").arg(day, 2, 10, QLatin1Char('0')); };
        // Mode 0x80000 is the module's own. The entry of mode 0x10000 has the newest date in this
        // file and must still be missing from every result, as it is neither the module's own nor
        // among the offered modes. The undated entry tests the end of the order.
        writeRegistryFile(path("2016.xml"), 2016,
                          {{path("zmz.a"), 0x80000, at(1)}, {path("est.b"), 1, at(5)}, {path("vorschau.c"), 0x10000, at(9)},
                           {path("zmz.undated"), 0x80000, QString()}});
        // The entry of mode 0x100000 from day 8 would come first if it were let in, so its absence
        // from the expected lists shows that the mode is filtered before anything else matters.
        QList<Listed> current{{path("est.d"), 1, at(3)}, {path("frei.e"), 2, at(7)}, {path("minijob.f"), 0x100000, at(8)}};
        writeRegistryFile(path("fewer.xml"), 2017, current);
        // Adds days 10 to 29, which are 20 entries and thus exactly the limit, all newer than the
        // entries above.
        for (int day = 10; day < 30; ++day)
            current << Listed{dir.filePath(QStringLiteral("frei.%1").arg(day)), 2, at(day)};
        writeRegistryFile(path("2017.xml"), 2017, current);
        const kvoDateiXml previousYear(path("2016.xml"), true);

        // Runs the rule on last year's registry and the given current one and returns the bare
        // file names. The offered modes stand in for the question whether this edition has a
        // module at all, so a case can switch them freely.
        const auto names = [&](const QString& currentFile, const QList<quint32>& offered) {
            const kvoDateiXml currentYear(currentFile, true);
            QStringList result;
            for (const kvoDateiXmlEntry& entry : OpenDialogRules::takeoverList(
                     previousYear, currentYear, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG,
                     [&offered](quint32 mode) { return offered.contains(mode); }))
                result << QFileInfo(entry.getFilePath()).fileName();
            return result;
        };
        // By day this is frei.e from the 7th, est.b from the 5th, est.d from the 3rd and zmz.a
        // from the 1st, taken from both years in one sequence. The entry without a date comes last
        // but is kept.
        QCOMPARE(names(path("fewer.xml"), {1, 2}), (QStringList{"frei.e", "est.b", "est.d", "zmz.a", "zmz.undated"}));
        // Without the modes offered, only the module's own files.
        QCOMPARE(names(path("fewer.xml"), {}), (QStringList{"zmz.a", "zmz.undated"}));
        // Counts down from 29 to 10. These 20 entries use up the limit, so frei.e from day 7 and
        // all of last year's files drop out, the module's own among them.
        QStringList newest;
        for (int day = 29; day >= 10; --day)
            newest << QStringLiteral("frei.%1").arg(day);
        QCOMPARE(names(path("2017.xml"), {1, 2}), newest);
    }

    // Remembered takeover folders: the mode's, in index order, existing ones;
    // modes that are no number are skipped.
    void rememberedTakeoverFolders()
    {
        QTemporaryDir dir;
        // The option is a group of entries, and the cast gives null if it is defined as anything
        // else; the check below stops the test before the pointer is used.
        auto* group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastDueDirectoriesList")));
        QVERIFY(group);
        QVector<vnOptionGroup::Entry> entries;
        const auto entry = [](const QString& mode, const QString& folder) {
            return vnOptionGroup::Entry{{QStringLiteral("LastDueDirectoriesListModi"), DatenTyp(mode)},
                                        {QStringLiteral("LastDueDirectoriesListDir"), DatenTyp(folder)}};
        };
        // Of the four entries one is left for mode 1: "weg" was never created, the second belongs
        // to mode 2 and "eins" is no number. The last entry names the existing folder and has to
        // be found although three unusable ones stand before it.
        entries << entry(QStringLiteral("1"), dir.filePath(QStringLiteral("weg"))) << entry(QStringLiteral("2"), dir.path())
                << entry(QStringLiteral("eins"), dir.path()) << entry(QStringLiteral("1"), dir.path());
        group->setEntries(entries);
        QCOMPARE(OpenDialogRules::rememberedTakeoverFolders(PROGRAM_MODE::EST), QList<QDir>{QDir(dir.path())});
        QCOMPARE(OpenDialogRules::rememberedTakeoverFolders(PROGRAM_MODE::UST), QList<QDir>());
    }

    // The "Computer" entry: first without recent files, where selectStartPage
    // keeps it; after the recent files selectStartPage switches to it.
    void startPage()
    {
        // Without recent files "Computer" is row 0 and already current, so selectStartPage() must
        // change nothing.
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 0);
        QCOMPARE(dialog->pageList()->currentItem()->text(), kComputer);
        dialog->selectStartPage();
        QCOMPARE(dialog->pageList()->currentRow(), 0);

        // With a recent file the list starts with it and "Computer" moves to row 1. The old
        // pointer is replaced by the new dialog, as open() has deleted the dialog it pointed to.
        writeRegistry(2017, {{writeCase(QStringLiteral("a.tolm2017"), 1), 1, QString()}});
        dialog = open(PROGRAM_MODE::EST, 0);
        QCOMPARE(dialog->pageStack()->currentWidget()->objectName(), QStringLiteral("LastFilePage"));
        dialog->selectStartPage();
        QCOMPARE(dialog->pageList()->currentRow(), 1);
        QCOMPARE(dialog->pageStack()->currentWidget()->objectName(), QStringLiteral("OrdnerPage"));

        // The opener of a cancelled browse comes back at the Computer page.
        m_window->showOpenDialog(PROGRAM_MODE::EST, 0, true);
        // The call above passes true as its third argument, unlike open(). The recent file is
        // still registered, yet the dialog has to start at "Computer" instead of the recent files.
        // A single dialog may be left once the deletion ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_window->findChildren<OpenDialog*>().size(), 1);
        QCOMPARE(m_window->findChild<OpenDialog*>()->pageList()->currentItem()->text(), kComputer);

        // The help link reads "Hilfe" on the sample cases only.
        dialog = m_window->findChild<OpenDialog*>();
        select(dialog, kSamples);
        QCOMPARE(dialog->helpButton()->text(), QStringLiteral("Hilfe"));
        QVERIFY(!dialog->helpButton()->isHidden());
        select(dialog, kComputer);
        QCOMPARE(dialog->helpButton()->text(), QStringLiteral("Wie finde ich meine Dateien wieder?"));
        // Starts the program again with this workshop switched off; the link is then hidden
        // altogether, while its text above merely changes with the page.
        start({QStringLiteral("-COMPONENTSDB_OPTION_COMP_WORKSHOP_DATEI=0")});
        QVERIFY(open(PROGRAM_MODE::EST, 0)->helpButton()->isHidden());
    }

    // The geometry is kept per kind; one that lies off every screen gives the
    // centred default.
    void geometry()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        FenuIni profile(QStringLiteral("WidgetGeometry"));
        // Taken from the real screen so that the rectangle lies on it wherever the test runs: it
        // starts 30 pixels from the left edge and uses the full height, which leaves nothing to be
        // corrected when it is restored.
        const QRect kept(screen.topLeft() + QPoint(30, 0), QSize(700, screen.height()));
        // The value is written as x, y, width and height followed by a further field. The sample
        // cases have their own key, so the position off the screen in the line below, stored for
        // the other kinds, must not affect them.
        profile.writeString(QStringLiteral("opendialog_muster_position"),
                            QStringLiteral("%1,%2,%3,%4,0").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height()));
        profile.writeString(QStringLiteral("opendialog_position"), QStringLiteral("50000,50000,900,650,0"));
        QCOMPARE(open(PROGRAM_MODE::EST, 2)->geometry(), kept);
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 0);
        QVERIFY(screen.contains(dialog->geometry().center()));
        // The default size is the size hint, made at least as large as the minimum and then cut to
        // the screen. The stored 900 by 650 is not used, as its position made the whole entry
        // invalid.
        QCOMPARE(dialog->size(), dialog->sizeHint().expandedTo(dialog->minimumSize()).boundedTo(screen.size()));
        // Closing by reject() has to store the geometry too. The dialog is deleted before the
        // profile is read, and just width and height are compared, since the position may depend
        // on the platform.
        dialog->resize(1000, 700);
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(FenuIni(QStringLiteral("WidgetGeometry")).getString(QStringLiteral("opendialog_position")).contains(QLatin1String(",1000,700,")));
    }

    // Every colour, palette, picture and text the dialog names is in the resources.
    void resources()
    {
        // Has to exist before the first lookup. The two palettes below are fetched without a look
        // at their result; it is the empty log at the end that checks them.
        const KvoPlatformApi::LogCapture log;
        for (const char* color : {"COLOR_WIDGET_BACKGROUND", "COLOR_FOOTER_BACKGROUND", "COLOR_NAVITREE_SELECTED",
                                  "COLOR_NAVITREE_HOVER", "COLOR_NAVITREE_BACKGROUND", "COLOR_TEXT"})
            QVERIFY2(vn_getColor(QLatin1String(color)).isValid(), color);
        vn_getPalette(QStringLiteral("PALETTE_NAVITREE"));
        vn_getPalette(QStringLiteral("PALETTE_NAVI"));
        for (const char* icon : {"ICON_HISTORY", "ICON_ORDNER", "ICON_TOLMWEBDATEIOEFFNEN", "ICON_MUSTERFALL", "ICON_QUINDOR",
                                 "ICON_ANDERE_STEUERPROGRAMME", "ICON_DATENUEBERNAHME", "ICON_HILFE", "ICON_HILFE_HELL",
                                 "ICON_DATENUEBERNAHME_ANDERE_STEUERPROGRAMME", "ICON_DATEI"})
            QVERIFY2(!vn_getPixmap(QLatin1String(icon)).isNull(), icon);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
        // Checked in the text table directly and after the log, so a missing text is reported by
        // its own name.
        for (const char* text : {"TOLM_WEB", "gespeichert", "den_PROGNAMENJAHR", "den_PROGNAMEN", "PROGJAHR",
                                 "WORKSHOP_DIDO_ONLINE_LINK", "WORKSHOP_WIE_FINDE_ICH"})
            QVERIFY2(TextTable::instance().contains(QLatin1String(text)), text);
    }

    // The online storage's switch: on unless the option turns it off.
    void storageSwitch()
    {
        // Nothing has been set at this point, so this line checks the default. Turning the option
        // off and on again then shows that the switch follows it each time and is not remembered
        // from the first question.
        QVERIFY(vnTolmCloudUtils::isCloudActive());
        vnOptionsGlobal::updateOptionData(DatenTyp(false), vnTolmCloudUtils::activeOptionKey());
        QVERIFY(!vnTolmCloudUtils::isCloudActive());
        vnOptionsGlobal::updateOptionData(DatenTyp(true), vnTolmCloudUtils::activeOptionKey());
        QVERIFY(vnTolmCloudUtils::isCloudActive());
    }

    // What each page leaves on the main window and which call follows, once
    // the queued calls ran; the dialog is closed and gone, the window light again.
    void handOver_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("mode");
        // A word that handOver() translates into a click on a certain page. Any word it does not
        // know is treated as the cancel button, so a new row also needs its branch there.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        // The name of a property on the window and, in the next column, its expected text. An
        // empty name means that the row checks no property.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        // The data function runs once, before init() of the first row, so the paths are worked out
        // here from the home folder and have to be the same when handOver() builds them again.
        const QString file = homePath(QStringLiteral("fall.tolm2017"));
        const QString folder = QDir::toNativeSeparators(homePath(QStringLiteral("ordner")));
        QTest::newRow("recent file") << 0 << 1u << "recent" << QStringList{"select 0x1 1316"} << "" << "";
        QTest::newRow("recent file, takeover") << 1 << 0x200u << "recent" << QStringList{"takeover 0x200 " + file} << "" << "";
        // The command holds the mode of the dialog in decimal: 0x80 becomes Modi(128), and 0x20000
        // in the takeover row below becomes Modi(131072). The expected record reads id, name, tax
        // kind, year and account.
        QTest::newRow("recent cloud case") << 0 << 0x80u << "cloud entry"
                                           << QStringList{"backstage Backstage.Tolmcloud.Modi(128).OpenFile"}
                                           << "CloudFileFromOpenDialog" << "7 Umsatz UST 2017 anna";
        // The record's year is 2017 although the takeover reads the registry of 2016, and its kind
        // is that of the listed VAT case although the dialog runs in mode 0x20000. Both belong to
        // the entry and not to the dialog.
        QTest::newRow("recent cloud case, takeover") << 1 << 0x20000u << "cloud entry"
                                                     << QStringList{"backstage Backstage.Tolmcloud.Modi(131072).Due"}
                                                     << "CloudFileFromOpenDialog" << "7 Umsatz UST 2017 anna";
        QTest::newRow("folder") << 0 << 1u << "folder" << QStringList{"backstage Backstage.Modi(1).OeffnenWeitere"}
                                << "PathFromOpenDialog" << folder;
        // Browsing without a folder hands over a single blank. A property that was never set reads
        // as an empty text, so the blank is what shows that the button was used.
        QTest::newRow("browse") << 0 << 1u << "browse" << QStringList{"backstage Backstage.Modi(1).OeffnenWeitere"}
                                << "PathFromOpenDialog" << " ";
        QTest::newRow("browse, takeover") << 1 << 1u << "browse" << QStringList{"backstage Backstage.Modi(1).DueWeitere"}
                                          << "PathFromOpenDialog" << " ";
        // The two start buttons select the mode with commands of their own, 1334 and 1335, and set
        // a boolean mark on the window, which reads as "true" when converted to text.
        QTest::newRow("Quindor") << 1 << 1u << "Quindor" << QStringList{"select 0x1 1334"} << "QuindorStart"
                                 << "true";
        QTest::newRow("ElsterFormular") << 1 << 1u << "ElsterFormular" << QStringList{"select 0x1 1335"}
                                        << "DidoStart" << "true";
        QTest::newRow("batch") << 1 << 1u << "batch" << QStringList{"backstage Backstage.Modi(1).Stapel"} << "" << "";
        QTest::newRow("Abbrechen") << 0 << 1u << "cancel" << QStringList{} << "" << "";
    }

    void handOver()
    {
        QFETCH(int, kind);
        QFETCH(uint, mode);
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        QFETCH(QString, property);
        QFETCH(QString, value);
        // One set of switches for all rows: the first brings the ElsterFormular entry and the
        // second the batch entry, so each action finds its page.
        start({QStringLiteral("-COMPONENTSDB_OPTION_FEAT_DIDO"), QStringLiteral("-progid=HQ_XKT_STD")});
        const QString file = writeCase(QStringLiteral("fall.tolm2017"), mode);
        const QString folder = homePath(QStringLiteral("ordner"));
        QDir().mkpath(folder);
        // The first entry serves the recent file rows and the second the storage rows. The third
        // is there for its folder: a folder is offered on the "Computer" page because a recent
        // file lies in it, which is why its file is also written below. The storage's case has no
        // file on disk.
        const QList<Listed> entries{{file, mode, QString()},
                                    {homePath(QStringLiteral("1.umsatz2017")), 0x80, QString(), 7, QStringLiteral("anna"),
                                     QStringLiteral("Umsatz")},
                                    {homePath(QStringLiteral("ordner/x.tolm2017")), mode, QString()}};
        writeCase(QStringLiteral("ordner/x.tolm2017"), mode);
        // The takeover offers last year's files, so the same entries have to be in the registry of
        // 2016 there and in that of 2017 when opening.
        writeRegistry(kind == 1 ? 2016 : 2017, entries);

        OpenDialog* dialog = open(PROGRAM_MODE(mode), kind);
        // Becomes null by itself when the dialog is deleted, so it may be asked afterwards, while
        // the plain pointer may not be used any more.
        const QPointer<OpenDialog> alive(dialog);
        // Selects the entry first, because the button is looked up on the page that is current
        // after it. If none is found, QVERIFY leaves just this lambda; the dialog then stays open
        // and the check of its result below fails.
        const auto clickOn = [&](const QString& entry, const std::function<QAbstractButton*(QWidget*)>& find) {
            select(dialog, entry);
            QAbstractButton* button = find(dialog->pageStack()->currentWidget());
            QVERIFY(button);
            button->click();
        };
        // Returns a finder for a button whose title begins with the given text. The beginning is
        // enough, as "fall" and "Umsatz" are told apart by it among the listed entries.
        const auto fileButton = [](const QString& name) {
            return [name](QWidget* page) -> QAbstractButton* {
                for (vnFileButton* button : page->findChildren<vnFileButton*>()) {
                    if (button->title().startsWith(name))
                        return button;
                }
                return nullptr;
            };
        };
        const auto named = [](const QString& name) {
            return [name](QWidget* page) { return page->findChild<QAbstractButton*>(name); };
        };
        if (action == QLatin1String("recent"))
            clickOn(kRecent, fileButton(QStringLiteral("fall")));
        else if (action == QLatin1String("cloud entry"))
            clickOn(kRecent, fileButton(QStringLiteral("Umsatz")));
        else if (action == QLatin1String("folder"))
            clickOn(kComputer, [&folder](QWidget* page) -> QAbstractButton* {
                // The page offers several folders, so the right button is found by the path it
                // carries, compared in the platform's notation, and not by its title or place.
                for (OrdnerButton* button : page->findChildren<OrdnerButton*>()) {
                    if (button->property("PATH").toString() == QDir::toNativeSeparators(folder))
                        return button;
                }
                return nullptr;
            });
        else if (action == QLatin1String("browse"))
            clickOn(kComputer, named(QStringLiteral("browseButton")));
        else if (action == QLatin1String("Quindor"))
            clickOn(kQuindor, named(QStringLiteral("startButton")));
        else if (action == QLatin1String("ElsterFormular"))
            clickOn(kDido, named(QStringLiteral("startButton")));
        else if (action == QLatin1String("batch"))
            clickOn(kBatch, named(QStringLiteral("startButton")));
        else
            dialog->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();
        // Read while the dialog still exists: closing it only schedules the deletion, which the
        // DeferredDelete events below carry out.
        QCOMPARE(dialog->result(), action == QLatin1String("cancel") ? int(QDialog::Rejected) : int(QDialog::Accepted));
        // The shade over the window lasts as long as the dialog does. It is still there after
        // closing and has to be gone once the dialog is deleted, so the two checks must stay on
        // either side of that call.
        QVERIFY(KvoServices::DarkenWidgetRAII::shade());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
        // Runs the queued hand-overs after the deletion. Flushing earlier would let them meet the
        // dialog, and the check of direct calls below could no longer tell them apart.
        m_window->flush();

        QCOMPARE(m_window->events, expected);
        // The start buttons call the mode selection at once, with the dialog
        // still open and their mark set; the other hand-overs are queued.
        const bool direct = action == QLatin1String("Quindor") || action == QLatin1String("ElsterFormular");
        // Rows without a selection have recorded no state. value(0) then gives an empty text,
        // which counts as not direct, so the line holds for the cancelled dialog and the
        // start-page commands as well.
        QCOMPARE(m_window->states.value(0).startsWith(QLatin1String("dialog shown 1")), direct);
        // The record is a type of its own and not a text, so it is taken out of the property and
        // joined into the form the data rows use.
        if (property == QLatin1String("CloudFileFromOpenDialog")) {
            const cloudFile record = m_window->property("CloudFileFromOpenDialog").value<cloudFile>();
            QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(record.id)
                         .arg(record.name, record.taxKind)
                         .arg(record.year)
                         .arg(record.accountName),
                     value);
        } else if (!property.isEmpty()) {
            QCOMPARE(m_window->property(property.toLatin1()).toString(), value);
        }
        // Both kinds note the case as handed over. A takeover also names it for the assistant
        // under DUEASSI_FALLNAME and leaves the last project alone; opening does the reverse,
        // since a file taken over is a source and not the case being worked on.
        if (action == QLatin1String("recent")) {
            const QString handedOver = vnOptionsGlobal::getOptionData(kHandedOver, QStringLiteral("Private")).toQString();
            QCOMPARE(handedOver, file);
            QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("DUEASSI_FALLNAME"), QStringLiteral("Private")).toQString(),
                     kind == 1 ? file : QString());
            QCOMPARE(FenuIni().getString(QStringLiteral("LastProject")), kind == 1 ? QString() : file);
        }
        // The geometry is kept however the dialog closed.
        QVERIFY(!FenuIni(QStringLiteral("WidgetGeometry")).getString(QStringLiteral("opendialog_position")).isEmpty());
    }

    // The folders of the "Computer" page.
    void folders_data()
    {
        // All names in these rows are relative to the temporary folder that folders() makes. The
        // column "current" is the folder to be marked as the current one, with an empty text for
        // none.
        QTest::addColumn<bool>("takeover");
        QTest::addColumn<QStringList>("recentFolders");
        QTest::addColumn<QString>("openCase");
        QTest::addColumn<QString>("lastImported");
        QTest::addColumn<QString>("previousYear");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("open, no recent files") << false << none << "" << "" << "" << "" << QStringList{"documents", "save"};
        // The open case lies in "save", so that folder becomes the current one and is left out of
        // the list, although both the recent files and the save folder name it.
        QTest::newRow("open, the case's folder once") << false << QStringList{"save", "a"} << "save/open.tolm2017" << ""
                                                      << "" << "save" << QStringList{"a", "documents"};
        // Five recent folders are taken, "a" to "e", and the documents folder gets the sixth
        // place. "f" and "g" drop out although they come earlier in the sources than the
        // documents.
        QTest::newRow("seven folders stop at six")
            << true << QStringList{"a", "b", "c", "d", "e", "f", "g"} << "" << "" << "" << ""
            << QStringList{"a", "b", "c", "d", "e", "documents"};
        // "gone" is never created, "cloud" holds a case of the online storage and "a" is named
        // twice but listed once. The open case belongs to the storage too, so its folder is not
        // given as the current one.
        QTest::newRow("missing and cloud files skipped")
            << false << QStringList{"gone", "cloud", "a", "a"} << "cloud/open.tolm2017" << "" << "" << ""
            << QStringList{"a", "documents", "save"};
        QTest::newRow("takeover, previous year's folder") << true << none << "" << "" << "vorjahr" << ""
                                                          << QStringList{"documents", "vorjahr"};
        // The last import takes precedence over the previous year's folder, which is missing from
        // the result. It names a file, and the folder offered is the one that file lies in.
        QTest::newRow("takeover, last import names a file") << true << none << "" << "import/fall.tolm2016"
                                                            << "vorjahr" << "" << QStringList{"documents", "import"};
        QTest::newRow("takeover, nothing known") << true << none << "" << "" << "" << "" << QStringList{"documents"};
    }

    void folders()
    {
        QFETCH(bool, takeover);
        QFETCH(QStringList, recentFolders);
        QFETCH(QString, openCase);
        QFETCH(QString, lastImported);
        QFETCH(QString, previousYear);
        QFETCH(QString, current);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        const auto at = [&root](const QString& name) { return root.filePath(name); };
        // "gone" is left out on purpose, as its row needs a folder that does not exist.
        for (const char* name : {"documents", "save", "vorjahr", "import", "a", "b", "c", "d", "e", "f", "g", "cloud"})
            QDir().mkpath(at(QLatin1String(name)));
        // Opening for writing creates an empty file, and the QFile closes it at the end of the
        // lambda. The content plays no part here.
        const auto touch = [](const QString& path) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        };
        touch(at(QStringLiteral("import/fall.tolm2016")));
        touch(at(QStringLiteral("cloud/open.tolm2017")));
        // The file beside the case marks it as one of the online storage. The real check
        // isTolmCloudFall() is handed to the rule below, so the folder has to look right on disk
        // and not just in the test's data.
        touch(at(QStringLiteral("cloud/open.tolm2017.acc")));
        OfferedFolderSources sources;
        for (const QString& folder : recentFolders) {
            const QString file = at(folder + (folder == QLatin1String("cloud") ? QStringLiteral("/open.tolm2017")
                                                                                 : QStringLiteral("/fall.tolm2017")));
            // For "gone" the folder is missing and must stay so; for "cloud" the case was written
            // above.
            if (folder != QLatin1String("gone") && folder != QLatin1String("cloud"))
                touch(file);
            sources.entries << kvoDateiXmlEntry(file, 1);
        }
        sources.documentsDir = at(QStringLiteral("documents"));
        sources.takeover = takeover;
        // An empty name is kept empty. Passed through at() it would become the temporary folder
        // itself, and a source meant to be unknown would name an existing folder.
        sources.lastImportedProject = lastImported.isEmpty() ? QString() : at(lastImported);
        sources.previousYearSaveDir = previousYear.isEmpty() ? QString() : at(previousYear);
        sources.saveDir = at(QStringLiteral("save"));
        sources.openCaseFile = openCase.isEmpty() ? QString() : at(openCase);
        sources.isCloudCase = &vnTolmCloudUtils::isTolmCloudFall;
        // Everything the choice depends on comes in through the sources, so the rows need no
        // settings, no registry and no dialog.
        const OfferedFolderChoice choice = OfferedFolders::choose(sources);
        QStringList names;
        for (const QDir& folder : choice.folders)
            names << folder.dirName();
        QCOMPARE(names, expected);
        // A QDir made from an empty path stands for "." and gives that as its name, so "." here
        // means that no current folder was chosen.
        QCOMPARE(QDir(choice.currentFolder).dirName(), current.isEmpty() ? QStringLiteral(".") : current);
    }

    // How a folder is named on its button.
    void folderNames()
    {
        const QString sep = QDir::separator();
        const QString documents = QStringLiteral("/daten/Dokumente");
        // The documents folder at the start of the path is replaced by its display name:
        // "/daten/Dokumente/Steuer" becomes "Dokumente" and "Steuer" joined by the platform's
        // separator. The title below is the last part of that text.
        QCOMPARE(OfferedFolders::displayText(documents + QStringLiteral("/Steuer"), documents, QStringLiteral("Dokumente")),
                 QStringLiteral("Dokumente") + sep + QStringLiteral("Steuer"));
        QCOMPARE(OfferedFolders::title(QStringLiteral("Dokumente") + sep + QStringLiteral("Steuer")), QStringLiteral("Steuer"));
        // A documents folder of four letters or fewer gives the path itself.
        QCOMPARE(OfferedFolders::displayText(QStringLiteral("/daten/Docs/Steuer"), QStringLiteral("/daten/Docs"),
                                            QStringLiteral("Dokumente")),
                 QDir::toNativeSeparators(QStringLiteral("/daten/Docs/Steuer")));
        // A path below the home folder but outside the documents is shortened to begin with "~".
        QCOMPARE(OfferedFolders::displayText(QDir::homePath() + QStringLiteral("/Steuer/2017"), documents, QString()),
                 QDir::toNativeSeparators(QStringLiteral("~/Steuer/2017")));
        // A folder below "Library" counts as well as that folder itself would; the next line shows
        // that upper and lower case are told apart.
        QVERIFY(OfferedFolders::isLibraryFolder(QDir::homePath() + sep + QStringLiteral("Library/Mobile"), QDir::homePath()));
        QVERIFY(!OfferedFolders::isLibraryFolder(QDir::homePath() + sep + QStringLiteral("library"), QDir::homePath()));

        // On the page: the documents folder by its display name, names from
        // outside as plain text.
        const QString odd = homePath(QStringLiteral("documents/<i>$IF(1;x;y)"));
        // The name looks like markup and like a macro at once. It has to arrive on the button
        // letter by letter, neither formatted nor evaluated. A case is put into it so that the
        // recent files bring the folder onto the page.
        QDir().mkpath(odd);
        writeRegistry(2017, {{writeCase(QStringLiteral("documents/<i>$IF(1;x;y)/f.tolm2017"), 1), 1, QString()}});
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 0);
        select(dialog, kComputer);
        QStringList titles;
        for (OrdnerButton* button : dialog->pageStack()->currentWidget()->findChildren<OrdnerButton*>())
            titles << button->title();
        QVERIFY2(titles.contains(QStringLiteral("<i>$IF(1;x;y)")), qPrintable(titles.join('|')));
        // Left to itself a QLabel guesses from the text whether it is rich text, and "<i>" would
        // make the rest italic and vanish. A title containing "<" must therefore be set to plain
        // text.
        for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("kvoOverviewButtonTitle")))
            if (label->text().contains(QLatin1Char('<')))
                QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The online storage's page on a scripted storage: the filters by mode and
    // kind, the appended list, the texts of an empty list and of an error.
    void cloudPage_data()
    {
        // Inside this function Listed means this enumerator and hides the struct of that name.
        // cloudPage() compares with the plain numbers 1 and 2.
        enum { Listed = 0, Empty = 1, Fails = 2 };
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("storage");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("text");
        // The title is the record's name with an ending for its tax kind and its year: EST gives
        // ".tolm2017", UST ".umsatz2017". Opening offers the files of 2017, the takeover of income
        // tax those of 2016.
        QTest::newRow("open, income tax") << 1u << 0 << int(Listed) << QStringList{"Erika.tolm2017"} << "";
        QTest::newRow("open, VAT") << 0x80u << 0 << int(Listed) << QStringList{"Laden.umsatz2017"} << "";
        QTest::newRow("takeover, income tax: last year") << 1u << 1 << int(Listed) << QStringList{"Alt.tolm2016"} << "";
        // Here VAT files of both years are offered, and they follow the trade tax file of 2016
        // instead of being sorted among the others. The income tax files of either year stay out.
        QTest::newRow("takeover, advance returns: both years, then the VAT list")
            << 0x20000u << 1 << int(Listed) << QStringList{"Werk.gewerbe2016", "Laden.umsatz2017", "Laden alt.umsatz2016"}
            << "";
        // The expected text is a fragment from the end of the message, which is where opening and
        // takeover differ.
        QTest::newRow("open, none") << 0x100u << 0 << int(Empty) << QStringList{}
                                    << "die geöffnet werden könnten.</span>";
        QTest::newRow("takeover, none") << 0x80u << 1 << int(Empty) << QStringList{}
                                        << "die übernommen werden könnten.</span>";
        QTest::newRow("the list fails") << 1u << 0 << int(Fails) << QStringList{}
                                        << vnCloudAccessError(vnCloudAccessError::ServerUnavailable).text();
    }

    void cloudPage()
    {
        QFETCH(uint, mode);
        QFETCH(int, kind);
        QFETCH(int, storage);
        QFETCH(QStringList, expected);
        QFETCH(QString, text);
        ScriptedCloudBackend* backend = useScriptedStorage();
        logIn(backend);
        // One storage for all rows, chosen so that each filter has something to reject: two income
        // tax files, two VAT files, each from both years, and one trade tax file.
        const QList<cloudFile> files{listed(1, QStringLiteral("Erika"), 2017, QStringLiteral("EST")),
                                     listed(2, QStringLiteral("Alt"), 2016, QStringLiteral("EST")),
                                     listed(3, QStringLiteral("Laden"), 2017, QStringLiteral("UST")),
                                     listed(4, QStringLiteral("Laden alt"), 2016, QStringLiteral("UST")),
                                     listed(5, QStringLiteral("Werk"), 2016, QStringLiteral("GST"))};
        // Exactly one answer for the list is scripted after the log-in. The second load further
        // down has none waiting for it.
        backend->script << (storage == 2 ? CloudResult(vnCloudAccessError(vnCloudAccessError::ServerUnavailable))
                                         : listResult(storage == 1 ? QList<cloudFile>() : files));
        // Made directly instead of through the window, so nothing selects the storage's entry and
        // the test decides when the files are loaded. It has the window as its parent but is
        // deleted by the unique_ptr at the end of the test, before cleanup() removes the window.
        std::unique_ptr<OpenDialog> dialog(new OpenDialog(PROGRAM_MODE(mode), kind, m_window.get()));
        CloudFilePage* page = dialog->cloudFilePage();
        QVERIFY(page);
        page->loadFiles(kind == 1);
        QStringList names;
        // There is no grid when the storage is empty or the list failed; the names then stay
        // empty, as those rows expect.
        if (page->grid()) {
            for (vnFileButton* button : page->grid()->buttons())
                names << button->title();
        }
        QCOMPARE(names, expected);
        const auto* label = page->findChild<QLabel*>(QStringLiteral("cloudListText"));
        // The text has to be present exactly when the row names one, so a message beside a filled
        // list is an error as well.
        QCOMPARE(label != nullptr, !text.isEmpty());
        if (label)
            QVERIFY2(label->text().contains(text), qPrintable(label->text()));
        // Loaded once: a second load asks the storage nothing and adds nothing.
        const int calls = backend->calls.size();
        page->loadFiles(kind == 1);
        QCOMPARE(backend->calls.size(), calls);
        QVERIFY(page->findChildren<vnCloudFileGridWidget*>().size() <= 1);
        QVERIFY(page->findChildren<QLabel*>(QStringLiteral("cloudListText")).size() <= 1);
    }

    // The storage's entry: logged out the log-in page, whose log-in switches to
    // the files; a refused log-in stays there; logged in the files at once.
    void cloudLogin()
    {
        ScriptedCloudBackend* storage = useScriptedStorage();
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 0);
        // Nobody is logged in, so the entry leads to the log-in page. The files page is the next
        // one in the stack, which the successful log-in below checks.
        select(dialog, kCloud);
        QCOMPARE(dialog->pageStack()->currentIndex(), dialog->loginPageIndex());
        auto* login = dialog->pageStack()->currentWidget()->findChild<vnCloudLoginWidget*>();
        QVERIFY(login);
        // Enter and Return log in.
        QStringList keys;
        for (QShortcut* shortcut : login->findChildren<QShortcut*>())
            keys << shortcut->key().toString();
        // Sorted because the order in which findChildren() returns the shortcuts is not what is
        // being checked.
        keys.sort();
        QCOMPARE(keys, (QStringList{"Enter", "Return"}));

        login->findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QStringLiteral("anna"));
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("password"));
        password->setText(QStringLiteral("falsch"));
        storage->script << CloudResult(vnCloudAccessError(vnCloudAccessError::LoginFailed));
        // Emitting the signal does what pressing the key would, without the test needing a window
        // that has the keyboard focus.
        login->findChildren<QShortcut*>().first()->activated();
        QCOMPARE(dialog->pageStack()->currentIndex(), dialog->loginPageIndex());
        QCOMPARE(login->message(), QStringLiteral("Die Anmeldung ist fehlgeschlagen: ")
                                       + vnCloudAccessError(vnCloudAccessError::LoginFailed).text());
        // The password is cleared after a refusal and also after success further down. The user
        // name is kept, which is why the second attempt sets the password alone.
        QVERIFY(password->text().isEmpty());

        password->setText(QStringLiteral("geheim"));
        // Two answers, in the order they are used: the log-in and then the list, because a
        // successful log-in fetches the files at once.
        storage->script << loginResult() << listResult({listed(1, QStringLiteral("Erika"), 2017, QStringLiteral("EST"))});
        login->anmelden();
        QCOMPARE(dialog->pageStack()->currentIndex(), dialog->loginPageIndex() + 1);
        QVERIFY(dialog->cloudFilePage()->isLoaded());
        QVERIFY(password->text().isEmpty());

        // Logged in already: the files at once, fetched on the first selection.
        storage->script << listResult({listed(1, QStringLiteral("Erika"), 2017, QStringLiteral("EST"))});
        // The log-in is kept by the access manager and not by the dialog, so a new dialog is
        // logged in from the start. It still must not fetch anything until its entry is selected.
        dialog = open(PROGRAM_MODE::EST, 0);
        QVERIFY(!dialog->cloudFilePage()->isLoaded());
        select(dialog, kCloud);
        QCOMPARE(dialog->pageStack()->currentWidget(), dialog->cloudFilePage());
        QCOMPARE(dialog->cloudFilePage()->grid()->buttons().size(), 1);

        // A click on a case hands its record over and closes the dialog.
        const QPointer<OpenDialog> alive(dialog);
        dialog->cloudFilePage()->grid()->buttons().first()->click();
        // The record is on the window as soon as the click returns, while the command that uses it
        // is still queued. That order lets the command find it when flush() runs it.
        QCOMPARE(m_window->property("CloudFileFromOpenDialog").value<cloudFile>().id, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        m_window->flush();
        QCOMPARE(m_window->events, QStringList{"backstage Backstage.Tolmcloud.Modi(1).OpenFile"});
    }

    // A sample case: the generator marked, the configurator named, the main
    // window's mode selection called while the dialog is still open, which
    // closes only after it returned.
    void sampleCase_data()
    {
        // The number is the sample's kind as its button reports it; the file is its configurator
        // in the resources folder of the installation.
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("file");
        QTest::newRow("single") << 1 << "konfigurator_ledig.conf2017";
        QTest::newRow("notice") << 4 << "konfigurator_bescheid.conf2017";
        QTest::newRow("banking") << 5 << "konfigurator_banking.conf2017";
    }

    void sampleCase()
    {
        QFETCH(int, sample);
        QFETCH(QString, file);
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 2);
        vnFileButton* button = nullptr;
        // The button is found by its kind and not by its place, so the order of the samples may
        // change without touching this test.
        for (vnFileButton* candidate : dialog->findChild<MusterFallPage*>()->grid()->buttons()) {
            if (candidate->musterfallType() == sample)
                button = candidate;
        }
        QVERIFY(button);
        const QPointer<OpenDialog> alive(dialog);
        button->click();
        const QString configurator = QDir(QStringLiteral(FENU_SAMPLE_INSTALL_DIR)).filePath(QStringLiteral("resources/") + file);
        // No flush() comes before this check: the selection is called directly during the click,
        // with the same command 1316 as for a recent file. runSelections is off, so the sample
        // itself is not opened here.
        QCOMPARE(m_window->events, QStringList{"select 0x1 1316"});
        QCOMPARE(m_window->states,
                 QStringList{QStringLiteral("dialog shown 1, sample %1, generator 1, dido 0, quindor 0").arg(sample)});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(vnOptionsGlobal::getOptionData(kHandedOver, QStringLiteral("Private")).toQString(), configurator);
        QCOMPARE(FenuIni().getString(QStringLiteral("LastProject")), configurator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        // The generator's mark is for this run only.
        vnOptionsGlobal::releaseStore();
        // Once the store is released, the next question sees just what was written permanently.
        // The generator's mark has to be gone, while the case handed over, checked next, has to be
        // still there.
        QVERIFY(vnOptionsGlobal::getOptionData(OptionKey::MusterfallGeneratorAktiv, QStringLiteral("Private")).isEmptyValue());
        QCOMPARE(vnOptionsGlobal::getOptionData(kHandedOver, QStringLiteral("Private")).toQString(), configurator);
    }

    // A changed case is left only through the gate: when the user stays,
    // the sample is not noted anywhere (its name, the case handed over, the
    // last case) and the dialog stays open.
    void sampleCaseAsksBeforeAnythingIsNoted()
    {
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 2);
        // The values are noted before the click and compared afterwards, so the test does not
        // depend on what they are at the start.
        const QVariant kind = m_window->property("MusterfallType");
        const QString last = FenuIni().getString(QStringLiteral("LastProject"));
        // Marks the open case as changed, which is what makes the gate ask. The answer is scripted
        // before the click because the question comes up while the click is running.
        ModeFixture::activeCase()->SetSichernNoetig();
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Cancel);
        dialog->findChild<MusterFallPage*>()->grid()->buttons().first()->click();
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(m_window->events.isEmpty());
        QCOMPARE(m_window->property("MusterfallType"), kind);
        QCOMPARE(FenuIni().getString(QStringLiteral("LastProject")), last);
        QVERIFY(dialog->isVisible());
        // The result of a dialog that is still open is 0, the same number as Rejected, so it shows
        // that the dialog was not accepted; that it is open is shown by the line before.
        QCOMPARE(dialog->result(), 0);
        // Takes the mark off again, so that cleanup() does not remove the window with a case still
        // marked as changed.
        ModeFixture::activeCase()->ClearSichernNoetig();
    }

    // Only the sample cases whose configurator the installation holds.
    void missingConfigurators()
    {
        QTemporaryDir install;
        QDir().mkpath(install.filePath(QStringLiteral("resources")));
        for (const char* name : {"konfigurator_vast.conf2017", "konfigurator_banking.conf2017"})
            QVERIFY(QFile::copy(QDir(QStringLiteral(FENU_SAMPLE_INSTALL_DIR)).filePath(QStringLiteral("resources/") + name),
                                install.filePath(QStringLiteral("resources/") + name)));
        // Set after init() has started the program, so the samples have to be looked for when the
        // dialog opens. cleanup() sets the normal folder back.
        qputenv(KVO_ApplicationDirectories::installVariable(), install.path().toLocal8Bit());
        QList<int> kinds;
        for (vnFileButton* button : open(PROGRAM_MODE::EST, 2)->findChild<MusterFallPage*>()->grid()->buttons())
            kinds << button->musterfallType();
        // Kinds 3 and 5 belong to the two configurators copied above; all others are left out
        // because their file is missing, without an empty place or an error.
        QCOMPARE(kinds, (QList<int>{3, 5}));
    }

    // The help link opens a page of the program's help: the sample cases'
    // page on the sample page; elsewhere the main window's start-page command
    // for the workshop on finding files.
    void help()
    {
        // The first click opens the help page without any command to the window, so the list of
        // events checked at the end holds the second click alone.
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 2);
        dialog->helpButton()->click();
        m_window->flush();
        QVERIFY(dialog->isVisible());
        dialog = open(PROGRAM_MODE::EST, 0);
        dialog->helpButton()->click();
        m_window->flush();
        // Checked after both clicks: the second one goes to the main window and leaves the page in
        // the help browser as it was.
        QCOMPARE(vnHelpBrowser::instance()->currentPage(), QStringLiteral("tech/musterfall.html"));
        QCOMPARE(m_window->events, QStringList{QStringLiteral("backstage Backstage.Modi(1).WorkshopDateiFinden")});
        QVERIFY(m_browser.urls.isEmpty());
    }

    // The takeover pages' texts and the ElsterFormular workshop.
    void takeoverPages()
    {
        start({QStringLiteral("-COMPONENTSDB_OPTION_FEAT_DIDO")});
        OpenDialog* dialog = open(PROGRAM_MODE::EST, 1);
        auto* dido = dialog->findChild<DidoPage*>();
        // The start button and the workshop button. With the workshop switched off at the end of
        // this test the start button alone is left.
        QCOMPARE(dido->findChildren<QAbstractButton*>().size(), 2);
        dido->findChild<QAbstractButton*>(QStringLiteral("workshopButton"))->click();
        QCOMPARE(m_browser.urls, QStringList{vn_translate(QStringLiteral("WORKSHOP_DIDO_ONLINE_LINK"))});
        QVERIFY(m_browser.urls.first().startsWith(QLatin1String("https://")));
        const QString quindor = dialog->findChild<QuindorPage*>()->findChild<QLabel*>(QStringLiteral("explanation"))->text();
        QVERIFY2(quindor.contains(QStringLiteral("Steuererklärung 2016 Quindor")) && quindor.contains(QStringLiteral("Steuererklärung 2017 in")),
                 qPrintable(quindor));
        // A remaining "$" would mean that a macro in the text was not replaced, for example the
        // program's name or its year.
        QVERIFY(!quindor.contains(QLatin1Char('$')));

        start({QStringLiteral("-COMPONENTSDB_OPTION_FEAT_DIDO"), QStringLiteral("-COMPONENTSDB_OPTION_COMP_WORKSHOP_DIDO=0")});
        QCOMPARE(open(PROGRAM_MODE::EST, 1)->findChild<DidoPage*>()->findChildren<QAbstractButton*>().size(), 1);
    }

    // A sample case among the recent files shows what it is, not its file's
    // name; another case shows its file's name.
    void recentSampleCaseByItsTitle()
    {
        // The sample's file lies in the home folder and not in the installation, and still gets
        // the sample's title. Neither entry has a date, so the titles are sorted before they are
        // compared.
        writeRegistry(2017, {{writeCase(QStringLiteral("konfigurator_ledig.conf2017"), 1), 1, QString()},
                             {writeCase(QStringLiteral("meier.tolm2017"), 1), 1, QString()}});
        QStringList titles;
        for (QAbstractButton* button : open(PROGRAM_MODE::EST, 0)->findChild<LastFilePage*>()->grid()->buttons())
            titles << qobject_cast<vnFileButton*>(button)->title();
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("Musterfall: Ledig, Arbeitnehmerin"), QStringLiteral("meier")}));
    }

    // A sample case met again among the recent files opens under its name,
    // and as from the samples' page takes no lock: it is never saved there,
    // and another program may show the same sample.
    void recentSampleCaseTakesNoLock()
    {
        // A configurator from the installation, so this opens a real sample and not a case written
        // by the fixture.
        const QString sample = vnMusterfaelle::available().first().configuratorPath();
        // Has to exist before anything is opened: a question would be recorded by it, and the
        // empty transcript at the end shows that none came up.
        ScriptedUserInteraction script;
        openFirstRecentCase(sample);
        // Compared as files and not as texts, so a different spelling of the same path does not
        // matter.
        QCOMPARE(QFileInfo(m_window->getFName()), QFileInfo(sample));
        QVERIFY(openWithoutLock(sample));
        QVERIFY2(script.transcript().isEmpty(),
                 qPrintable(script.last().title + QStringLiteral(": ") + script.last().text));
    }

    // From the start-page command to the open case: a recent case, then a
    // sample case, which a save refuses.
    void opensRecentAndSampleCase()
    {
        const QString file = writeCase(QStringLiteral("muster.tolm2017"), 1);
        ScriptedUserInteraction script;
        openFirstRecentCase(file);
        QCOMPARE(m_window->getFName(), file);
        QCOMPARE(ModeFixture::activeCase()->getValue(CaseFileFixture::kLastName).toQString(), QStringLiteral("Muster"));

        m_window->backstageAction(QStringLiteral("Backstage.Modi(1).OeffneMusterfallDialog"));
        auto* dialog = m_window->findChild<OpenDialog*>();
        auto* sampleButton = qobject_cast<vnFileButton*>(dialog->findChild<MusterFallPage*>()->grid()->buttons().first());
        // The path is taken before the click, because the button belongs to the dialog and is
        // deleted with it.
        const QString sample = vnMusterfaelle::byKind(sampleButton->musterfallType()).configuratorPath();
        sampleButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window->flush();
        // A sample case opens without a file name. Its file in the
        // installation is not locked, so another program may show the same
        // sample at the same time; the recent case's lock went with it.
        QVERIFY(m_window->getFName().isEmpty());
        QVERIFY(openWithoutLock(sample));
        // The sample's person has replaced the "Muster" of the recent case, so the second opening
        // really loaded new data and did not just drop the file name.
        QCOMPARE(ModeFixture::activeCase()->getValue(CaseFileFixture::kLastName).toQString(), QStringLiteral("Berger"));
        QCOMPARE(ModeFixture::activeCase()->getValue(CaseFileFixture::kFirstName).toQString(), QStringLiteral("Lena"));
        QVERIFY(vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), QStringLiteral("FileProperties")));
        QVERIFY2(script.transcript().isEmpty(),
                 qPrintable(script.last().title + QStringLiteral(": ") + script.last().text));
    }
};

// The classes with Q_OBJECT are declared in this source file, so the generated moc code has to be
// included at its end; without it their slots and the test functions could not be found.
FENU_TEST_MAIN(OpenDialogTest)
#include "tst_opendialog.moc"
