// The takeover of an earlier case: its entry points, the refresh and save
// question after it, its temporary case file and the copies fetched from
// the online storage.
#include "core/data/datentyp.h"
#include "mainapp/fenuiov1.h"

#include "core/options/vnoption.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/filter/vndueauswahl.h"
#include "mainapp/oldfilinglist.h"
#include "mainapp/takeoversavequestion.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/casepassword.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/text/datehelper.h"
#include "elster/notices/losst.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/message/vnmessageex.h"
#include "gui/util/guihelper.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/util/vnprofilechangeaction.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"
#include "mandverw/mvdlg.h"
#include "mandverw/mvmsg.h"
#include "peerlink/peerpath.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

const char* const kSource = "mainapp\\fenuiov1";
// Private session option: 1 from just before startDueFromFile loads the file until endLoading sets
// it back to 0. The same text is also the value of the main window's kStartDueProperty during that
// time.
const QLatin1String kDueLauft("DueLauft");
// Set once a file has been loaded and its password accepted, before any choice of data. A
// cancelled selection afterwards does not take it back.
const QLatin1String kImportDoneInSession("ImportDoneInSession");
const char* const kStartDueProperty = "vn_StartDue";
const QLatin1String kHinweisErscheinen("HinweisErscheinen");
const QString kLastImportedProject = QStringLiteral("LastImportedProject");
// The mode that asks no save question after the takeover: its follow-up
// (deleteFileAfterDue) asks it once the temporary file is gone.
constexpr quint32 kIncomeTaxModes = PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA;
constexpr quint32 kIncomeTaxFamily = 0x10035;
// The family mask above plus the bit 0x2. In these modes an empty case ends the follow-up without
// a save question, and the success text mentions the yellow symbols.
constexpr quint32 kSaveQuestionModes = 0x10037;

// The kinds of sample case ("MusterfallType") that bring their own data:
// pre-filled receipts, an assessment notice, banking data.
constexpr int kSampleWithReceipts = 3;
constexpr int kSampleWithNotice = 4;
constexpr int kSampleWithBanking = 5;
// How many days before today the sample notice is dated.
constexpr int kSampleNoticeAgeDays = 3;

// The sample case's first notice of the taxpayer looks as if it came now.
void datePresentNotice(Steuer* steuer)
{
    // A link of this chain may be missing, so each step passes null on. A case without a first
    // notice is left as it is.
    Losst_* notices = steuer ? steuer->Losst() : nullptr;
    const ElsterBDSListe_* list = notices ? notices->GetElsterBDSListe(0) : nullptr;
    ElsterBDS* notice = list ? list->getBescheid(0) : nullptr;
    if (!notice)
        return;
    // The notice is dated in the past but transmitted now: with today being 10 March, its date
    // becomes 7 March and its transmission time the present moment.
    notice->setBescheiddatum(DateHelper::incDate(QDate::currentDate(), -kSampleNoticeAgeDays, 0, 0));
    notice->setUebermittlungsZeitpunkt(QDateTime::currentDateTime());
}

// The stored number as it stands, 0 if it holds none. runDueAuswahlDialog writes it.
// doDatenuebernahme maps it to a choice first, while the other readers compare the raw number.
int presetChoice()
{
    return privateOption(OptionKey::DatenuebernahmeAusProgrammAuswahl).toInt();
}

// For marks that belong to the running session, which is why the non-persistent update is used
// here and not setPrivateOption.
void setSessionOption(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(value, key, OptionSection::Private);
}

const QString kBatchResultTitle = QStringLiteral("Ergebnis der Stapeldatenübernahme");
const QString kBatchResultFile = QStringLiteral("StapeldatenübernahmeErgebnis.html");
// More files than this are converted only after a question.
constexpr int kBatchQuestionAbove = 50;
// The parameter of command 1339 that scans a folder.
constexpr unsigned kBatchScanParameter = 42;
// The developer test flag that scans a folder when no file was chosen.
constexpr quint32 kBatchScanTestFlag = 4;
// Width in pixels of a path in the progress text.
constexpr int kProgressPathWidth = 500;

// The first active module's mark of a first takeover not yet completed.
struct FirstTakeoverMark
{
    quint32 modes;
    const char* option;
};
// The order counts: after a batch, BatchTakeover::run clears the mark of the first entry whose
// mode is active and stops there. With two of these modes active, the later entry keeps its mark.
constexpr FirstTakeoverMark kFirstTakeoverMarks[] = {
    {PROGRAM_MODE::EST_MODUL, "ESt_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::FREIBETRAG, "Frei_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::UNNAMED_800, "EHZ_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::UST, "UST_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::GEWST, "GST_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::GEF_ONLY, "GEF_ErsteDatenuebernahmeNichtVollendet"},
    {PROGRAM_MODE::BRUTTO_NETTO, "GEHALT_ErsteDatenuebernahmeNichtVollendet"},
};

// The start folder of the file dialogs: where last year's program saved.
QString lastYearSaveDir()
{
    // Without last year's settings or without a folder stored in them the result is empty, and the
    // dialogs get no start folder from here.
    if (!FenuIni().existsLastYear() || !vnOptionsGlobal::getOption(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")))
        return QString();
    return vnOptionsGlobal::getOptionData(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")).toQString();
}

// An empty result means that the user cancelled; the callers test for that. Links are returned as
// chosen, not replaced by their target.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return vnFileDialog::getExistingDirectory(parent, caption, start,
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

// The window refuses other commands and closing while it lives.
class BatchRunning
{
public:
    // The destructor resets the flag, so it falls on every way out of convert, an exception
    // included. The object does not nest: an inner one would clear the flag while the outer still
    // runs. Copying is forbidden for the same reason, as the copy's end would clear it early.
    explicit BatchRunning(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BatchRunning() { m_flag = false; }
    BatchRunning(const BatchRunning&) = delete;
    BatchRunning& operator=(const BatchRunning&) = delete;

private:
    // Refers to the window's own flag, so the window must outlive this object.
    bool& m_flag;
};

// The progress bar between two files: pending events (the cancel button
// among them), then the file's text and one step.
class BatchProgressBar : public BatchTakeoverRun::Progress
{
public:
    explicit BatchProgressBar(const QFont& font) : m_font(font) {}

    // False means that the user cancelled and this file should not be started. The step is made
    // before the file is converted, so the bar counts files begun: with 10 files it stands at 10
    // while the last one is still being worked on.
    bool beforeFile(int, const QString& path) override
    {
        // Must come before the check below: a click on cancel made during the previous file is
        // still waiting in the queue and would otherwise be noticed one file late. Other waiting
        // events run here too, which is why convert holds the running flag.
        QCoreApplication::processEvents();
        if (vnMainProgressBar::wasCancelled())
            return false;
        vnMainProgressBar::setText(QStringLiteral("Übernehme: ")
                                   + vn_get3PointFilename(QDir::toNativeSeparators(path), m_font, kProgressPathWidth));
        vnMainProgressBar::step(1);
        return true;
    }

private:
    QFont m_font;
};

// Walks a path depth first, appends the matching files and returns how many it added. For a folder
// with one matching file, one of another type and a subfolder with one match, it returns 2 and the
// list grows by two paths.
int collectFiles(const QString& path, const KVO::filterList& filters, QStringList& files, QSet<QString>& visited)
{
    const QFileInfo info(path);
    // Tested first, because QFileInfo follows links: a link to a file would pass isFile below, and
    // a link to a folder could lead out of the chosen tree.
    if (info.isSymLink())
        return 0;
    if (info.isFile()) {
        if (!filters.containsSuffix(info.suffix()))
            return 0;
        files.append(path);
        return 1;
    }
    // Besides things that are neither file nor folder, this drops paths ending in a dot, such as
    // "." and "..", and with them any folder whose own name ends that way.
    if (!info.isDir() || path.endsWith(QLatin1Char('.')))
        return 0;
    // The canonical path is the same for a folder whichever way it was reached. It is empty when
    // the folder does not exist, and then there is nothing to read.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return 0;
    // Entered before the descent, so a folder that turns up again inside itself is recognised and
    // the recursion ends.
    visited.insert(canonical);
    int count = 0;
    const QDir folder(path);
    // Hidden and system entries are searched too. Without sorting, the files come in the order the
    // file system gives them, so callers must not rely on one.
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted))
        count += collectFiles(folder.filePath(entry), filters, files, visited);
    return count;
}

// Two empty names do not count as the same file; without that check both would resolve to the
// working folder and compare equal. The comparison is one of text, so different spellings of one
// file count as different, and deleteFileAfterDue then keeps the file.
bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// Filter for paths that another program hands over. An accepted path comes back unchanged, a
// refused one as an empty string, which sourceFile and startDueFromFile treat like a cancelled
// file choice. The log gets the reason but not the path.
QString takeoverPeerFile(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString reason;
    if (KvoPlatformApi::PeerLink::checkPeerPath(path, &reason))
        return path;
    vn_logWarning(QStringLiteral("Datenübernahme: übergebener Pfad abgelehnt (%1)").arg(reason));
    return QString();
}

// The modes in which the user may choose what is taken over. Elsewhere doDatenuebernahme takes
// everything without asking; startDueFromFile also passes a different load flag depending on this.
bool isDueAuswahlModus()
{
    return KVO::Project::isModiActive(PROGRAM_MODE::EST) || KVO::Project::isModiActive(PROGRAM_MODE::EST_KORVENNA)
        || KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG)
        || KVO::Project::isModiActive(PROGRAM_MODE::EST_VORSCHAU);
}

// Tells whether the program must change its mode to take over a file of fileMode. The flag is
// optional and is at most set to false here, so the caller has to give it its starting value. In
// EST, a FREIBETRAG file gives false and clears the flag, whereas a UST file gives true if UST is
// available.
bool dueModusWechselNoetig(PROGRAM_MODE current, PROGRAM_MODE fileMode, bool* flag)
{
    const bool incomeTaxFile = fileMode == PROGRAM_MODE::EST || fileMode == PROGRAM_MODE::FREIBETRAG
                               || fileMode == PROGRAM_MODE::EST_KORVENNA || fileMode == PROGRAM_MODE::EST_VORSCHAU;
    // The preview takes income tax files of the four kinds without a change; any other file needs
    // one, provided its mode is available.
    if (current == PROGRAM_MODE::EST_VORSCHAU) {
        if (fileMode == PROGRAM_MODE::FREIBETRAG && flag)
            *flag = false;
        return incomeTaxFile ? false : KVO::Project::isModiAvailible(fileMode);
    }
    if (current == PROGRAM_MODE::EST || current == PROGRAM_MODE::FREIBETRAG) {
        if (!incomeTaxFile)
            return KVO::Project::isModiAvailible(fileMode);
        // An unavailable mode is only logged here. The answer for an income tax file stays false,
        // so no change is asked for.
        if (!KVO::Project::isModiAvailible(fileMode))
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("KVO::Project::isModiAvailible( p_demandedModi ) Gewuenschter DUE-Modus nicht "
                                         "verfuegbar!->QZ"));
        if (current == PROGRAM_MODE::EST && fileMode == PROGRAM_MODE::FREIBETRAG && flag)
            *flag = false;
        return false;
    }
    // Other current modes, EST_KORVENNA among them, go by availability alone.
    return KVO::Project::isModiAvailible(fileMode);
}

// Chooses the extent of the takeover and starts it. Returns 0 only if the user cancelled the
// selection dialog, which makes startDueFromFile reset the case; otherwise 1.
int TakeoverEntry::doDatenuebernahme(const QString& path)
{
    // DueAbbrechen as the mapped preset means that no choice was made beforehand, so the dialog
    // below asks for one. Test runs skip the dialog and the assistant.
    int choice = vn_dueAuswahlFromPreset(presetChoice());
    const bool test = vn_isAnyTest();
    // Modes without a selection: the open forms are closed, then the assistant takes over if it
    // was preset, else the complete takeover runs.
    if (!isDueAuswahlModus()) {
        GetFensterStack(1)->KillAll();
        if (!test && choice == DueAssistent) {
            m_window.prepareAfterDatenuebernahmeDialog(path);
        } else {
            // Every other mode takes over all relevant data of both persons.
            int all = DueAlleRelevantenBeide;
            vn_runDatenuebernahme(all);
        }
        return 1;
    }
    if (ViewControllerBase* viewer = m_window.getViewControllerBase())
        viewer->setDefaultViewer(InterviewViewer);
    if (choice == DueAbbrechen && !test) {
        // The dialog wants addresses for these two; what it writes there is not used here, the
        // choice comes from getAuswahl.
        int mode = 0;
        int flag = 0;
        vnDueAuswahl dialog(m_window.getFName(0), QStringLiteral("Datenübernahme"), &mode,
                            ProjektIndex::activeIndex(), &flag, &m_window);
        const KvoServices::DarkenWidgetRAII darken;
        if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
            return 0;
        choice = dialog.getAuswahl();
    }
    // Still undecided, for example in a test run where no dialog was shown: the full takeover for
    // both persons is the default.
    if (choice == DueAbbrechen)
        choice = DueAlleRelevantenBeide;
    // The assistant goes on by itself from prepareAfterDatenuebernahmeDialog. A test run with that
    // preset passes the choice straight to vn_runDatenuebernahme instead.
    if (!test && choice == DueAssistent) {
        GetFensterStack(1)->KillAll();
        m_window.prepareAfterDatenuebernahmeDialog(path);
    } else {
        vn_runDatenuebernahme(choice);
    }
    return 1;
}

// Finds the file to take over and returns an empty string if there is none. With a connected
// platform or in MV mode the path comes from there and has to pass takeoverPeerFile. Otherwise it
// comes from the command or the hand-over, and if both are empty, from the file dialog.
QString TakeoverEntry::sourceFile(vnCommandEvt* evt)
{
    if (m_window.isPLHConnectedOrMVMode()) {
        vnPlhImport* connector = vnPlhImport::instance();
        if (!connector->isConnected())
            return takeoverPeerFile(vn_mvGetOpenFilePath());
        QString file = takeoverPeerFile(connector->getFilename(true, false, 0));
        // A second query with another last argument, made only in the NUV version and only if the
        // first brought no accepted path. If this fails too, no file dialog follows.
        if (file.isEmpty() && GetGlobal()->isNUVVersion())
            file = takeoverPeerFile(connector->getFilename(true, false, 1));
        return file;
    }
    QString file;
    if (evt && evt->id() == CommandId::NewCaseWithTakeover) {
        // runDueAuswahlDialog posts this command with the path as its string, so the file chosen
        // there is not asked for again.
        file = evt->stringValue();
    } else {
        file = CaseHandOver::take();
    }
    // The dialog writes the chosen path into file and runs only when no path is known yet.
    if (file.isEmpty() && !m_window.fOpenForm(file, 2))
        return QString();
    return file;
}

// Undoes the two marks that startDueFromFile sets before loading. Each return after that point has
// to come through here, or the program would go on believing that a takeover is loading.
void TakeoverEntry::endLoading()
{
    setSessionOption(kDueLauft, DatenTyp(0));
    if (QWidget* main = vnCommonApplication::commonMainWidget())
        main->setProperty(kStartDueProperty, QString());
}

// Runs the whole takeover: choose the file, pass the case gate, load into the active slot, check
// the password, then select the data or finish directly. Returns 1 on each path, also after a
// cancel or an error, so the result says nothing about success.
int TakeoverEntry::startDueFromFile(vnCommandEvt* evt)
{
    if (m_window.checkPlanspielModus(false) || m_window.toggleFormViewer())
        return 1;
    // Keeps what was open so that it can be shown again. Each return from here on must hand it to
    // showPopups.
    const vnProjectMainWindow::Popups popups = m_window.fOpenClosePopups(0, 0);
    // The file is chosen before the gate below, so cancelling the dialog ends the run before the
    // open case is touched.
    const QString file = sourceFile(evt);
    if (file.isEmpty()) {
        m_window.finishDueCommand(evt);
        m_window.showPopups(popups);
        emit m_window.dueFileDlgCancled();
        return 1;
    }
    // Without a passage the run stops here. The passage is needed further on by the load, the
    // password check and the reset.
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage) {
        m_window.showPopups(popups);
        return 1;
    }

    // The name is emptied for the load and kept here, because a failed load leaves the old case
    // open and must give its name back.
    const QString previousName = m_window.getFName();
    m_window.setFName(QString());
    setSessionOption(kDueLauft, DatenTyp(1));
    if (QWidget* main = vnCommonApplication::commonMainWidget())
        main->setProperty(kStartDueProperty, QString(kDueLauft));
    // Held in an optional so that it can be ended by hand: the wait cursor must be gone before an
    // error message or the password question appears.
    std::optional<KvoServices::WaitCursor> wait(std::in_place);
    HortelProjectInfoInfoCollection infos;
    const int loaded = m_window.loadProjectDB(*passage, file, ProjektIndex::activeIndex().slot(), 1, &infos,
                                              isDueAuswahlModus() ? 0x20 : 0);
    wait.reset();
    // A value below 0 means that the load failed; anything else continues.
    if (m_window.showIoError(loaded, file) < 0) {
        // The open case stays, and so does its name.
        m_window.setFName(previousName);
        m_window.finishDueCommand(evt);
        m_window.showPopups(popups);
        endLoading();
        return 1;
    }
    // The file asks for the yellow marks: all nodes are set to the state TakenOver, before the
    // user selects anything.
    if (infos.showGelbeHaken() != 0)
        vn_setEditingStatusAllNodes(nullptr, DatenBase::TakenOver);
    const int ask = infos.showAuswahldialog();
    // Remembered as soon as the load succeeded, so also when the password is refused afterwards.
    FenuIni().writeString(kLastImportedProject, file);

    // The password question names the file the data come from.
    m_window.setProjectDueFilename(file);
    // 0 means that the password was not accepted. The previous name is not restored here as it is
    // after a failed load, because the load has already gone through.
    if (m_window.checkCasePassword(*passage, 2) == 0) {
        m_window.updateLastProject(QString());
        m_window.refreshAfterProjectChange(false);
        m_window.showPopups(popups);
        endLoading();
        return 1;
    }
    setSessionOption(kImportDoneInSession, DatenTyp(1));
    const int choice = presetChoice();
    // The selection runs if the file asks for it, or in the preview (except in the NUV version) if
    // a preset other than 0 exists. With ask 0 and preset 0 the branch below finishes directly.
    const bool needed = ask != 0
                        || (!GetGlobal()->isNUVVersion() && KVO::Project::isModiActive(PROGRAM_MODE::EST_VORSCHAU)
                            && choice != 0);
    if (needed) {
        GetGlobal()->setDatenuebernahmeModus(1);
        // Only 0, a cancelled selection, leads to the reset below. endLoading comes before the
        // result is judged, so the marks fall in both cases.
        const int done = doDatenuebernahme(file);
        endLoading();
        if (done == 0) {
            // A cancelled selection leaves no half-taken case behind: an
            // empty case and the start page, as a cancelled load does.
            m_window.resetCaseState(*passage, true, false);
            m_window.showBackStage();
        } else if (vnPlhImport::instance()->isConnected()) {
            m_window.updateGui(0x800);
        } else {
            m_window.rebuildNaviView();
        }
    } else {
        // Nothing to select: the loaded data are the new case as they stand, so the follow-up is
        // called directly.
        setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(0));
        m_window.refreshAfterProjectChange(false);
        endLoading();
        m_window.slotDoAfterDatenuebernameDialog();
    }
    m_window.showPopups(popups);
    return 1;
}

// Follow-up once the data are in the case: refreshes the views, cuts the case loose from the
// earlier file and asks whether to save it.
void TakeoverEntry::slotDoAfterDatenuebernameDialog()
{
    const int choice = presetChoice();
    // Read once, so that the steps and the closing at the end agree even if the bar's state
    // changes in between. Without a bar the window is darkened instead, and step does nothing.
    const bool barShown = vnMainProgressBar::isVisible();
    const auto step = [barShown] {
        if (barShown)
            vnMainProgressBar::step(1);
    };
    {
        // The block ends before the save question, so the wait cursor and the darkening are gone
        // when the user has to answer.
        const KvoServices::WaitCursor wait;
        std::optional<KvoServices::DarkenWidgetRAII> darken;
        if (!barShown)
            darken.emplace();
        if (KVO::Project::isModiActive(PROGRAM_MODE(kIncomeTaxModes)))
            vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::Lotse, QString());
        // Comes before the filter and the navigation, which are built from the refreshed case.
        m_window.refreshAfterProjectChange(true);
        step();
        if (KVO::Project::isModiActive(PROGRAM_MODE(kIncomeTaxFamily)))
            m_window.ensureFilter();
        if (choice != DueAssistent)
            m_window.rebuildNaviView();
        step();

        // Either may be null: without a factory there is no central widget, and the calls that
        // need them are skipped.
        vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
        QWidget* central = factory ? factory->getCentralWidget(true) : nullptr;
        const bool ribbon = vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon);
        if (ribbon || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)) {
            if (factory)
                factory->closeBackStage();
            // Queued, so the toolbar is updated when the event loop runs again and not in the
            // middle of this refresh. The tab and the focus below are queued for the same reason,
            // while closeBackStage on the window runs at once.
            QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "updateToolbar", Qt::QueuedConnection);
        }
        if (ribbon) {
            if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar) && vnRibbonToolbarView::getInstance())
                QMetaObject::invokeMethod(vnRibbonToolbarView::getInstance(), "showTab", Qt::QueuedConnection,
                                          Q_ARG(int, 1));
            else
                QMetaObject::invokeMethod(&m_window, "closeBackStage", Qt::DirectConnection);
        }
        if (central && (ribbon || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)))
            QMetaObject::invokeMethod(central, "setFocus", Qt::QueuedConnection);
        if (ribbon)
            m_window.resetDefaultViewer(false);
        m_window.updateGui(14);
        // In MV mode the window carries a property as a sign that this follow-up has run, and the
        // client is told about the change.
        if (m_window.isMVMode()) {
            m_window.setProperty("slotDoAfterDatenuebernameDialog", 1u);
            m_window.updateGui(0x1000);
            vn_mvPostClientUpdate(&m_window);
        }
        step();
        m_window.openDialog(QStringLiteral("DEFAULTDLG"));

        // The new case starts without the earlier case's password.
        Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
        // Has to happen before the save question below; otherwise the new file could be saved
        // under the earlier case's password.
        CasePassword::setPassword(active, QString());
        if (active)
            active->setProperty(CasePassword::kProtectionProperty, DatenTyp(QStringLiteral("deaktiviert")));
        CaseHandOver::clear();
        // With no name the case counts as new, so the path of the earlier file is not kept as its
        // own.
        m_window.setFName(QString());
        if (barShown)
            vnMainProgressBar::close();
    }
    // In EUE mode deleteFileAfterDue asks the question, after it has removed the temporary file;
    // asking here as well would ask twice.
    if (KVO::Project::getCurrentModi() != PROGRAM_MODE::EUE)
        m_window.speichernFrageAfterDatenuebernameDialog();

    vn_showFallNotiz();
}

// Shows the note stored in the file's properties. It needs the matching program, the option for it
// and a text that is not empty. The note goes in as an argument and not as the message pattern.
void vn_showFallNotiz()
{
    const QString note = vnOptionsGlobal::getOptionData(QStringLiteral("FallNotiz"), OptionSection::FileProperties)
                             .toQString();
    if (vnOptionsGlobal::isProg(QStringLiteral("*XKT*"))
        && vnOptionsGlobal::getBoolOption(kHinweisErscheinen, QString()) && !note.isEmpty())
        KvoServices::Message::message(vnCommonApplication::commonMainWidget(), QStringLiteral("Hinweise zur Datei"),
                                      KvoServices::MessageText(QStringLiteral("%1")).arg(note));
}

// Follow-up of an ordinary load. A generated sample case is finished instead of starting the
// automatic retrieval.
void AfterLoad::slotDoAfterLaden()
{
    if (vnOptionsGlobal::getBoolOption(OptionKey::MusterfallGeneratorAktiv, OptionSection::Private))
        finishSampleCase();
    else
        m_window.startSteuerAbrufAutomatic();

    if (vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties))
        vn_cleanOldFilingList(*properties, GetSteuerPtr(ProjektIndex::activeIndex()));

    // After the sample branch on purpose: finishSampleCase empties the case name, and the caption
    // has to show the result.
    vnProfileChangeAction profile;
    profile.addAction(vnProfileChangeAction::RefreshCaptionAndToolbar);
    profile.processAction();

    vn_showFallNotiz();
}

// Turns a freshly loaded sample into a nameless, unchanged case and opens the start view that fits
// its kind.
void AfterLoad::finishSampleCase()
{
    // Switched off at once, so the next load is not taken for a sample again.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(false), OptionKey::MusterfallGeneratorAktiv,
                                                   OptionSection::Private);
    m_window.setFName(QString());
    // A window without this property gives 0, which is handled as the plain sample.
    const int kind = m_window.property("MusterfallType").toInt();
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    // Marks the entries as generated, but not for the three kinds that bring their own data; those
    // keep the states they were loaded with.
    if (active && kind != kSampleWithReceipts && kind != kSampleWithNotice && kind != kSampleWithBanking)
        active->setEditingStatusAllChilds(DatenBase::Generated);

    // Switched on and off: what listens to the preset sees a takeover of
    // that kind.
    if (kind == kSampleWithReceipts) {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("DatenuebernahmeVastBelege"), OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("DatenuebernahmeVastBelege"), OptionSection::Printer);
    } else if (kind == kSampleWithNotice) {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("DatenuebernahmeBescheid"), OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("DatenuebernahmeBescheid"), OptionSection::Printer);
        datePresentNotice(active);
    }

    vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties);
    // The old information is cleared first, then written anew without a name; the marks below
    // follow last so that the clearing cannot remove them.
    vn_ClearFallInfo(properties);
    vn_SaveFallInfo(QString(), 5, nullptr, ProjektIndex::activeIndex());
    if (properties) {
        // Each sample gets this mark. Receipts and banking add one of their own, the notice kind
        // does not.
        properties->setData(QStringLiteral("Musterfall"), DatenTyp(1));
        if (kind == kSampleWithReceipts)
            properties->setData(QStringLiteral("VaStFall"), DatenTyp(1));
        else if (kind == kSampleWithBanking)
            properties->setData(QStringLiteral("BankingFall"), DatenTyp(1));
    }

    // The sample as the program made it ready is unchanged: one only looked
    // at is left without a save question; the user's first entry asks.
    if (active)
        active->ClearSichernNoetig();
    // Set back together with the save mark, so that counting starts at the user's first change.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("MusterfallCountChanges"),
                                                   OptionSection::Private);
    // Receipts (3) start with 1, the notice (4) with 2; the rest, banking (5) included, with 0.
    int start = kind == kSampleWithReceipts ? 1 : kind == kSampleWithNotice ? 2 : 0;
    m_window.startFromBackstageAfterLoad(start);
}

// Reports the finished takeover and offers to save. Called by slotDoAfterDatenuebernameDialog, or
// in EUE mode by deleteFileAfterDue.
void TakeoverEntry::speichernFrageAfterDatenuebernameDialog()
{
    setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(0));
    m_window.updateGui(4);
    m_window.updateToolbar();
    const bool saveModes = KVO::Project::isModiActive(PROGRAM_MODE(kSaveQuestionModes));
    const bool ribbon = vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon);
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (saveModes && ribbon && factory)
        factory->closeBackStage();
    m_window.rebuildNaviView();
    if (ribbon && factory && factory->getCentralWidget(true))
        QMetaObject::invokeMethod(factory->getCentralWidget(true), "setFocus", Qt::QueuedConnection);
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    // Nothing was taken over, so a message of success would be wrong. This also leaves out the
    // removal of the fetched copies at the end.
    if (saveModes && active && active->isAllEmpty())
        return;

    QString text = QStringLiteral("<p>Die Datenübernahme war erfolgreich.");
    if (saveModes)
        text += QStringLiteral("<br>Übernommene Daten finden Sie in den Eingabemasken mit den gelben $IMAGE(ICON_DUE, "
                               "16, 16) Symbolen.<br>Bitte prüfen Sie die Daten.");
    text += QStringLiteral("</p><p>Wir empfehlen Ihnen, die Datei jetzt zu $TR(speichern).</p>");
    // 0 is the answer to save. The command is posted, so saving starts only after this method has
    // returned. With another answer the case is marked as unsaved.
    if (askToSaveAfterTakeover(&m_window, text) == 0) {
        if (QWidget* main = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*main, CommandId::SaveCase);
    } else if (active) {
        active->SetSichernNoetig();
    }
    vn_removeCloudDueFiles();
}

// Lets the user pick a file if none is given, then either applies a partial takeover to the slot
// source (kind 1) or starts a complete one by command. Returns 0 if no file was chosen or the
// selection was cancelled, else 1.
int TakeoverEntry::runDueAuswahlDialog(PROGRAM_MODE mode, QString path, int kind, ProjektIndex source, int& value,
                                       bool onlyDrops)
{
    m_window.checkPreReleaseEdition();
    if (path.isEmpty()) {
        // The file dialog is to work for the mode asked for, so the current mode is exchanged
        // around it. It is put back before the path is tested, so a cancelled dialog does not
        // leave the wrong mode behind.
        const PROGRAM_MODE remembered = KVO::Project::getCurrentModi();
        KVO::Project::setCurrentModi(mode);
        m_window.fOpenForm(path, 2);
        KVO::Project::setCurrentModi(remembered);
        if (path.isEmpty())
            return 0;
    }
    GetFensterStack(1)->KillAll();
    // Kinds other than 1 show no dialog here and go on with the assistant.
    int choice = DueAssistent;
    QString selection;
    if (kind == 1) {
        const KvoServices::DarkenWidgetRAII darkened;
        // kind goes in by address: the dialog may change it, and the second test of kind below
        // sees what the dialog left there.
        vnDueAuswahl dialog(path, QString(), &kind, source, &value, &m_window);
        const bool accepted = KvoServices::runModalDialog(dialog) == QDialog::Accepted;
        choice = accepted ? dialog.getAuswahl() : int(DueAbbrechen);
        selection = accepted ? dialog.getTeilDueAuswahl() : QString();
    }
    // Stored before the check for a cancel, so DueAbbrechen is written too and replaces an older
    // preset. presetChoice reads this value in the later steps.
    setPrivateOption(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(choice));
    if (choice == DueAbbrechen)
        return 0;
    if (kind == 1) {
        vn_applyTeilDueAuswahl(source, selection, onlyDrops);
        return 1;
    }
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory()) {
        if (factory->getFormularApp())
            factory->closeWidget();
    }
    // Posted, so it runs after this call has ended. The path travels along and sourceFile takes it
    // from the event.
    PostQtWmCommand(m_window, CommandId::NewCaseWithTakeover, path);
    return 1;
}

// EUE mode only: removes the file that the takeover saved on its way, then asks the save question
// that was held back for this mode.
void TakeoverFiles::deleteFileAfterDue()
{
    if (KVO::Project::getCurrentModi() != PROGRAM_MODE::EUE)
        return;
    vnFhoMainWindowPrivate& state = *m_window.d;
    const QString file = m_window.getFName(0);
    // If the file is already gone there is nothing to remove, and the question follows directly.
    if (QFile::exists(file)) {
        // Only the file the takeover saved; any other case file stays.
        if (state.m_caseFromTakeover && sameFile(file, state.takeoverTemporaryFile)) {
            // Both conditions are needed: the mark says that a takeover made the case, the
            // comparison that the open file is the one it wrote. Name and storage place are
            // emptied along with it, or the case would still point to a deleted file.
            QFile::remove(file);
            m_window.setFName(QString());
            for (const char* key : {"FallName", "FallSpeicherort"})
                vnOptionsGlobal::updateOptionData(DatenTyp(QString()), QLatin1String(key), OptionSection::FileProperties);
            // Mark and path are dropped together, so a second call cannot match them again.
            state.m_caseFromTakeover = false;
            state.takeoverTemporaryFile.clear();
        } else {
            vn_logWarning(QStringLiteral("Datenübernahme: %1 ist nicht die temporäre Datei, sie bleibt").arg(file));
        }
    }
    m_window.speichernFrageAfterDatenuebernameDialog();
}

// Deletes the copies that were fetched from the online storage for a takeover. Does nothing unless
// the storage is active and the takeover came from there.
void vn_removeCloudDueFiles()
{
    if (!vnTolmCloudUtils::isCloudActive()
        || !vnOptionsGlobal::getBoolOption(OptionKey::DueFromTolmcloud, OptionSection::Private))
        return;
    const QString folder
        = vnOptionsGlobal::getOptionData(OptionKey::TolmcloudDuePath, OptionSection::Private).toQString();
    if (!folder.isEmpty()) {
        const QString takeoverFolder = vnTolmCloudUtils::cloudDueFileDirectory(false);
        // The stored folder must be the one the storage itself names. QDir compares directories
        // and not text, so a trailing slash makes no difference. An empty name is ruled out first,
        // because QDir would read it as the working folder.
        if (!takeoverFolder.isEmpty() && QDir(folder) == QDir(takeoverFolder)) {
            const QString caseFolder = vnTolmCloudUtils::cloudFileDirectory(false);
            // Files only; subfolders stay.
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile::remove(QDir(folder).filePath(name));
                // The companion file lies in the case folder under the full name plus ".acc": for
                // "a.x" it is "a.x.acc". An empty case folder would mean the working folder, hence
                // the check.
                if (!caseFolder.isEmpty())
                    QFile::remove(QDir(caseFolder).filePath(name + QStringLiteral(".acc")));
            }
        } else {
            // Only the storage's own takeover folder is ever emptied.
            vn_logWarning(QStringLiteral("Datenübernahme: %1 ist nicht der Übernahmeordner des Online-Speichers, "
                                         "nichts gelöscht")
                              .arg(folder));
        }
    }
    // Reset also when the folder was refused, so the next takeover does not come back to the same
    // path.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::DueFromTolmcloud, OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), OptionKey::TolmcloudDuePath,
                                                   OptionSection::Private);
}

// Appends to files without clearing it and returns the number found in this call. The set of
// visited folders is new for each call, so two calls on one folder list its files twice.
int collectDueFiles(const QString& path, const KVO::filterList& filters, QStringList& files)
{
    QSet<QString> visited;
    return collectFiles(QDir::fromNativeSeparators(path), filters, files, visited);
}

// Runs a batch from the choice of files to the report. Returns 0 if the command is another one or
// the open case has unsaved changes, 1 if the user backed out, else the run's last counter.
int BatchTakeover::run(vnCommandEvt* evt)
{
    if (!evt || evt->id() != CommandId::BatchTakeover)
        return 0;
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    if (active && active->SichernNoetig() != 0) {
        KvoServices::Message::message(vnCommonApplication::appMainWidget(false), QStringLiteral("Hinweis"),
                                      KvoServices::MessageText("Bitte schließen Sie erst den aktiven Fall bevor Sie "
                                                               "eine Stapeldatenübernahme beginnen."));
        return 0;
    }
    BatchSource source = vnOptionsGlobal::isProg(QStringLiteral("*_PLH")) ? BatchSource::MemberCases
                                                                           : BatchSource::ChosenFiles;
    // The parameter overrides the source derived from the program.
    if (evt->parameter() == kBatchScanParameter)
        source = BatchSource::FolderScan;
    QStringList files;
    QString targetDir;
    chooseFiles(source, files, targetDir);
    // A folder scan needs no target folder; the other sources stop without one, even if files were
    // chosen.
    if (files.isEmpty() || (targetDir.isEmpty() && source != BatchSource::FolderScan)) {
        m_window.postResetAfterDueCommand(evt);
        return 1;
    }
    // 50 files still start without a question, 51 ask first.
    if (files.size() > kBatchQuestionAbove) {
        const vnError question(&m_window,
                               KvoServices::MessageText("Dieser Vorgang kann je nach Anzahl der Fälle und abhängig "
                                                        "von der Computerleistung einige Minuten dauern.\nMöchten Sie "
                                                        "Stapeldatenübernahme trotzdem jetzt starten?"),
                               false, QStringLiteral("Achtung"), 0x2004);
        if (!question.isYes()) {
            m_window.postResetAfterDueCommand(evt);
            return 1;
        }
    }
    // The unsaved open case goes only once there is something to convert: a
    // cancelled choice leaves it as it was.
    if (m_window.getFName(0).isEmpty()) {
        setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(1));
        // Sent, not posted: a posted close would run inside the first
        // file's pending events.
        if (QWidget* main = vnCommonApplication::commonMainWidget())
            SendQtWmCommand(*main, CommandId::CloseCase, 0);
    }
    const BatchTakeoverReport report = convert(source, files, targetDir);
    showReport(report);
    // A cancelled run leaves the marks as they are, since the first takeover is not complete then.
    if (!report.cancelled) {
        for (const FirstTakeoverMark& mark : kFirstTakeoverMarks) {
            if (KVO::Project::isModiActive(mark.modes)) {
                setPrivateOption(QLatin1String(mark.option), DatenTyp(0));
                break;
            }
        }
    }
    return report.lastCounter;
}

// Each step can pass on to the next by changing source, so the order of the tests matters: member
// cases may become a file choice, and that may become a folder scan. The caller gets the final
// source back and needs it to judge an empty target.
void BatchTakeover::chooseFiles(BatchSource& source, QStringList& files, QString& targetDir)
{
    if (source == BatchSource::MemberCases) {
        const kvoMessageQuestion question(
            &m_window,
            KvoServices::MessageText("Möchten Sie die Fälle Ihrer Mitglieder aus der PLH-Plattform\nübernehmen?\n\n"
                                     "Wenn Sie \"Nein\" wählen, haben Sie die Möglichkeit eigene Fälle zu\n"
                                     "übernehmen, die Sie außerhalb der PLH-Plattform erfasst haben."),
            false, QStringLiteral("Frage"));
        if (!question.isYes())
            source = BatchSource::ChosenFiles;
    }
    if (source == BatchSource::ChosenFiles) {
        files = chooseFilesInDialog(targetDir);
        // Only with the developer flag; normally an empty choice is a cancel and ends the batch in
        // run.
        if (files.isEmpty() && (vn_getTestFlags() & kBatchScanTestFlag) != 0)
            source = BatchSource::FolderScan;
    }
    if (source == BatchSource::MemberCases)
        files = memberCases(targetDir);
    if (source == BatchSource::FolderScan) {
        bool ok = false;
        files = scanFolder(&m_window, getFileTypeLastYearActMode(&ok));
    }
}

// Asks for the files first and then for the target. If only the target is cancelled, the files
// still come back, and run stops because targetDir is empty.
QStringList BatchTakeover::chooseFilesInDialog(QString& targetDir)
{
    KVO::filterList types;
    if ((vn_getTestFlags() & kBatchScanTestFlag) != 0) {
        types = vnCommonApplication::getFileOpenTypes(2);
        types.erzeugeSummenElement(KVO::fileFilter::getFilter(35, 0), true);
    } else {
        bool ok = false;
        types = getFileTypeLastYearActMode(&ok);
    }
    QString start = lastYearSaveDir();
    const QStringList files = vnFileDialog::getOpenFileNames(
        &m_window, QStringLiteral("Bitte wählen Sie eine oder mehrere Dateien für die Stapelübernahme aus"), start,
        types.getFilter());
    if (files.isEmpty())
        return files;
    // The target dialog starts in the current save folder if one is set, otherwise where the file
    // dialog started.
    if (vnOptionsGlobal::getOption(QStringLiteral("SaveDir"), QString()))
        start = vnOptionsGlobal::getOptionData(QStringLiteral("SaveDir"), QString()).toQString();
    targetDir = chooseFolder(&m_window, QStringLiteral("Bitte wählen Sie das Zielverzeichnis ihrer Datenübernahme aus."),
                             start);
    return files;
}

// Collects the member cases from the connected platform's folder. On an error it shows the message
// and returns an empty list, which ends the batch in run.
QStringList BatchTakeover::memberCases(QString& targetDir)
{
    QStringList files;
    try {
        vnPlhImport* connector = vnPlhImport::instance();
        const QString members = connector->getPrgPath(false, true);
        targetDir = connector->getPrgPath(true, false);
        // An empty setting must not read the program's working folder.
        if (members.isEmpty() || !QFileInfo(members).isDir())
            throw vnErrorException(0, QStringLiteral("Das Verzeichnis der Mitgliederfälle [%1] der PLH-Plattform ist "
                                                     "nicht vorhanden.")
                                          .arg(members));
        bool ok = false;
        const QString extension = vnCommonApplication::getModiActiveFileExtensionWithPoint(true, &ok, false);
        // If no file extension is known for the active mode, the list stays empty and no message
        // appears.
        if (ok) {
            const QDir folder(members);
            // Sorted by time, the most recently changed file first.
            for (const QString& name : folder.entryList({QStringLiteral("*") + extension}, QDir::Files, QDir::Time))
                files.append(folder.filePath(name));
        }
    } catch (const vnErrorException& error) {
        KvoServices::Message::message(nullptr, QStringLiteral("Fehler"),
                                      KvoServices::MessageText(QStringLiteral("%1")).arg(error.text()));
    }
    return files;
}

// Asks for a start folder and searches it with its subfolders. A cancel returns silently, whereas
// a search without a match is reported here, because run shows nothing for an empty list.
QStringList BatchTakeover::scanFolder(QWidget* parent, const KVO::filterList& filters)
{
    QStringList files;
    const QString root = chooseFolder(parent,
                                      QStringLiteral("Bitte wählen Sie das Startverzeichnis der rekursiven Suche der "
                                                     "Dateien für ihre Datenübernahme aus."),
                                      lastYearSaveDir());
    if (root.isEmpty())
        return files;
    collectDueFiles(root, filters, files);
    if (files.isEmpty())
        VN_MessageEx(vnCommonApplication::appMainWidget(false),
                     QStringLiteral("In dem angegeben Verzeichnis [%1] sowie den Unterverzeichnissen konnte keine "
                                    "übernahmefähige Datei gefunden werden.<br>")
                         .arg(QDir::toNativeSeparators(root).toHtmlEscaped()),
                     kBatchResultTitle, kBatchResultFile, 9, -1);
    return files;
}

// The flag is the first object and so the last to go: it still stands while the bar is closed and
// the cursor restored.
BatchTakeoverReport BatchTakeover::convert(BatchSource source, const QStringList& files, const QString& targetDir)
{
    const BatchRunning running(m_window.d->batchTakeoverRunning);
    const KvoServices::WaitCursor wait;
    // The range is the number of files, matching the single step that beforeFile makes for each.
    vnMainProgressBar::start(QStringLiteral("Stapeldatenübernahme der Dateien ..."), 0, files.size(), true, true);
    BatchProgressBar progress(m_window.font());
    // The run gets only a pointer to the progress object, which therefore is declared before it
    // and lives longer.
    const BatchTakeoverReport report = BatchTakeoverRun(source, targetDir, &m_window).run(files, &progress);
    vnMainProgressBar::close();
    return report;
}

void BatchTakeover::showReport(const BatchTakeoverReport& report)
{
    // An empty text means that there is nothing to report, and no window opens.
    const QString html = batchReportHtml(report);
    if (!html.isEmpty())
        VN_MessageEx(vnCommonApplication::appMainWidget(false), html, kBatchResultTitle, kBatchResultFile, 9, -1);
}
