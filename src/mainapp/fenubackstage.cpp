// The start page's text commands: the interpreter behind backstageAction.
#include "mainapp/fenubackstage.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionui.h"
#include "mainapp/casefilecheck.h"
#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogrules.h"
#include "mainapp/showbackstageguard.h"

#include "accounts/konten/eurstartassi.h"
#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casehandover.h"
#include "core/case/casepassword.h"
#include "core/case/fallinfo.h"
#include "core/case/hortelprojectinfo.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/programvariant.h"
#include "core/params/startcode.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "core/script/vnexecute.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfalleigenschaften.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/vnhtmlview.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/message/vnmessagebox.h"
#include "gui/util/vnkeyboard.h"
#include "kvoservices/message/messagetext.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

const char* const kSource = "mainapp/fenubackstage";
// Written in lower case because run compares it with the lower-cased command.
const QString kPrefix = QStringLiteral("backstage.");
const QString kCurrentYearFile = QStringLiteral("DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl");
// Name of a property on the main window, through which the open dialog passes the folder to browse
// to openOtherFile.
const QString kPathFromOpenDialog = QStringLiteral("PathFromOpenDialog");
const QString kDeleteQuestion = QStringLiteral("BackstageLoescheZuletztVerwendet");

// The developer test flag of the shortcuts below.
const quint32 kDeveloperTestFlag = 4;

// The option box's buttons: Yes, No and the don't-ask-again box.
const int kYesNoDontAskAgain = vnOptionBoxBase::Yes | vnOptionBoxBase::No | vnOptionBoxBase::DontAskAgain;

bool developerTestFlag()
{
    return (vn_getTestFlags() & kDeveloperTestFlag) != 0;
}

// The developer's Ctrl click of a dialog command goes straight to the file dialog.
bool developerShortcut()
{
    return developerTestFlag() && (vn_queryKeyboardModifiers() & Qt::ControlModifier);
}

// The captured argument of the lower-cased command part, or empty.
QString argumentOf(const QString& part, const char* pattern)
{
    // The pattern must contain one group, whose text is returned. Callers take an empty result for
    // a missing or malformed argument.
    const QRegularExpressionMatch match = QRegularExpression(QLatin1String(pattern)).match(part);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The mode of the mode part "modi(<n>)"; 0 when it does not match or convert.
PROGRAM_MODE modeOf(const QString& part)
{
    // The pattern is anchored at both ends: modi(12) gives 12, while modi(), modi(x) or a number
    // too large for uint gives 0, which runThreePart treats as no mode.
    const QString digits = argumentOf(part.toLower(), "^modi\\((\\d+)\\)$");
    bool ok = false;
    const uint mode = digits.toUInt(&ok, 10);
    if (!ok)
        return PROGRAM_MODE(0);
    // Start-page links can carry the same number in both program variants; the income-tax mode is
    // exchanged here.
    if (mode == PROGRAM_MODE::EST && programIsKorvennaSteuer())
        return PROGRAM_MODE::EST_KORVENNA;
    return PROGRAM_MODE(mode);
}

QString nativeAbsolutePath(const QString& path)
{
    // A relative path is resolved against the current directory, so the hand-over does not depend
    // on that directory later.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

void BackstageCommands::run(const QString& command)
{
    // Lives until the command is done. Handlers that end without opening a case ask it through
    // setShowBackStage to bring the start page back.
    ShowBackStageGuard guard;
    const QString lower = command.toLower();
    // This and the next test must come before the general prefix, which matches these commands
    // too. The handlers get the command as written, since lower-casing would alter its arguments.
    if (lower.startsWith(QLatin1String("backstage.tolmcloud"))) {
        m_window.tolmcloudAction(command);
        return;
    }
    if (lower.startsWith(QLatin1String("backstage.showvideo"))) {
        showVideo(command);
        return;
    }
    if (lower.startsWith(kPrefix)) {
        // backstage.modi(1).new splits into three parts and backstage.showlast into two. Another
        // number of parts is dropped without a message. Arguments must not contain a dot, as it
        // would add a part.
        const QStringList parts = command.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (parts.size() == 3)
            runThreePart(parts, guard);
        else if (parts.size() == 2)
            runTwoPart(parts.at(1).toLower());
        return;
    }
    // A text without the prefix is a link of the start page: the link
    // dispatcher decides (allow-list, outside schemes only http, https, mailto).
    if (vnHtmlView* page = startPage())
        page->followLink(command);
}

void BackstageCommands::showVideo(const QString& command)
{
    // Only the lower-case prefix goes before matching.
    QString rest = command;
    rest.remove(kPrefix, Qt::CaseSensitive);
    bool ok = false;
    // An argument that does not match is empty, so ok turns false; a video number of 0 is refused
    // by the test below.
    const int video = argumentOf(rest.toLower(), "^showvideo\\((\\d+)\\)$").toInt(&ok);
    if (ok && video > 0) {
        // Queued, so the video starts from the event loop after run has returned and its guard is
        // gone.
        if (QWidget* widget = vnCommonApplication::commonMainWidget())
            QMetaObject::invokeMethod(widget, "showVideo", Qt::QueuedConnection, Q_ARG(int, video));
    }
}

void BackstageCommands::runTwoPart(const QString& name)
{
    vnHtmlView* page = startPage();
    // The reload commands act just while the start page is showing; setfocus makes do with a page
    // that exists.
    const bool active = page && isStartPageActive();
    if (name == QLatin1String("reloadfalleigenschaften")) {
        if (active) {
            // In these programs the link is followed first, and the refresh then runs as in the
            // others.
            if (vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
                page->followLink(QStringLiteral("cmdname=dateieigenschaftenNativ"));
            refreshStartPage();
        }
    } else if (name == QLatin1String("reloadupdatehilfe")) {
        if (active)
            refreshStartPage();
    } else if (name == QLatin1String("setfocus")) {
        // The start page here is one page, its own navigation.
        if (page)
            page->setFocus();
    } else if (name == QLatin1String("shownew")) {
        if (!page)
            return;
        // In client-management mode the way to a new case leads back to the client management, not
        // to the link of the current mode.
        if (vn_execute(QStringLiteral("isMVMode()")) != 0)
            PostQtWmCommand(m_window, CommandId::BackToClientManagement);
        else if (active)
            page->followLink(vn_translate(vnCentralWidget::modiLink(KVO::Project::getCurrentModi())));
    } else if (name == QLatin1String("showlast")) {
        if (active) {
            if (vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
                page->followLink(QStringLiteral("cmdname=oeffnenUndNeu"));
            else
                refreshStartPage();
        }
        // Set even when the start page is not showing, so the choice of section is not lost.
        if (QWidget* widget = vnCommonApplication::commonMainWidget())
            widget->setProperty("vnBackstageZuletzt", QStringLiteral("Info"));
    } else if (name == QLatin1String("lastdlg")) {
        m_window.refreshToolbarAndStartPage(1, "closeBackStage", kSource, __LINE__);
    }
}

void BackstageCommands::runThreePart(const QStringList& parts, ShowBackStageGuard& guard)
{
    // An unusable mode part does not end the method yet: the commands on listed files below work
    // by hash alone and come before the mode test.
    const PROGRAM_MODE mode = modeOf(parts.at(1));
    const QString startCode = vn_getStartcodeForProgrammmode(mode);
    const QString name = parts.at(2).toLower();
    // Compares with the lower-cased name, so the literals below must be in lower case to match.
    const auto is = [&name](const char* command) { return name == QLatin1String(command); };

    // A hash that does not fit the pattern arrives as empty text, and the handlers return on that.
    // The registry passed decides whether this year's or last year's list is searched.
    if (name.startsWith(QLatin1String("eigenschaften")))
        return showCaseProperties(kvoDateiXml::instance(), argumentOf(name, "^eigenschaften\\(([a-f0-9]+)\\)$"));
    if (name.startsWith(QLatin1String("dueeigenschaften")))
        return showCaseProperties(kvoDateiXml::instanceLastYear(),
                                  argumentOf(name, "^dueeigenschaften\\(([a-f0-9]+)\\)$"));
    if (name.startsWith(QLatin1String("deletefile")))
        return removeRecentFile(argumentOf(name, "^deletefile\\(([a-z0-9-_]+)\\)$"));
    // The rest needs a mode.
    if (mode == 0)
        return;
    if (is("new"))
        return newCase(mode);
    if (is("newvast")) {
        // Both properties are set before the switch so that they are in place while it runs.
        m_window.setProperty("newvast", true);
        m_window.setProperty("newvast_started_Form_Backstage", true);
        return m_window.slotHandleModiSelection(mode, CommandId::NewCase, startCode);
    }
    if (is("start"))
        return m_window.slotHandleModiSelection(mode, CommandId::ModeOnly, startCode);
    if (is("stapel"))
        return m_window.slotHandleModiSelection(mode, CommandId::BatchTakeover, startCode);
    if (is("musterfall"))
        return m_window.slotHandleModiSelection(mode, CommandId::SampleCase, QString());
    if (is("workshopdateifinden")) {
        vnLinkDispatcher::dispatch(vn_translate(QStringLiteral("WORKSHOP_WIE_FINDE_ICH")), LinkOrigin::Program);
        return;
    }
    if (is("importkasse"))
        return importCashBook(mode);
    if (name.startsWith(QLatin1String("openlastproject")))
        return openRecentFile(mode, argumentOf(name, "^openlastproject\\(([0-9A-Fa-f]+)\\)$"), guard);
    // In client-management mode the case to open is the one the client
    // management handed over: the open command takes it, and no dialog
    // offers another file, which a save would write over the client's case.
    if (is("oeffneopendialog") && m_window.isMVMode())
        return m_window.slotHandleModiSelection(mode, CommandId::OpenCase, QString());
    // With the developer's Ctrl click the two dialog commands skip showOpenDialog and fall
    // through: oeffneopendialog reaches openOtherFile, and oeffneduedialog reaches startDueAuswahl
    // with an empty path.
    const bool shortcut = developerShortcut();
    if (is("oeffneopendialog") && !shortcut)
        return m_window.showOpenDialog(mode, OpenDialogRules::OpenKind, false);
    if (is("oeffneduedialog") && !shortcut)
        return m_window.showOpenDialog(mode, OpenDialogRules::TakeoverKind, false);
    if (is("oeffnemusterfalldialog"))
        return m_window.showOpenDialog(mode, OpenDialogRules::SampleCaseKind, false);
    if (is("oeffnenweitere") || is("oeffneopendialog"))
        return openOtherFile(mode, guard);
    if (is("dueweitere") || is("oeffneduedialog"))
        return m_window.startDueAuswahl(mode, QString());
    if (name.startsWith(QLatin1String("dueproject")))
        return takeOverRecentFile(mode, argumentOf(name, "^dueproject\\(([0-9A-Fa-f]+)\\)$"));
}

void BackstageCommands::newCase(PROGRAM_MODE mode)
{
    const QString startCode = vn_getStartcodeForProgrammmode(mode);
    // Asks for the mode being left, so its widgets go before the new case is made. The same test
    // after the switch asks for the mode just entered.
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
            factory->killAll();
    }
    m_window.slotHandleModiSelection(mode, CommandId::NewCase, startCode);
    // The new case opens on its navigation's first page (the profit mode's
    // "Betriebsdaten").
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        m_window.setProperty("eurAssiCalled", true);
    } else if (KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY)) {
        m_window.setProperty("gefAssiCalled", true);
        PostQtWmCommand(m_window, CommandId::GuideAndMainFilter);
    }
}

void BackstageCommands::importCashBook(PROGRAM_MODE mode)
{
    // Both conditions are needed: a case exists and it has a file name. Then the import is
    // refused, so it cannot take the place of the open file.
    const bool caseOpen = !noCaseYet() && !m_window.getFName(0).isEmpty();
    if (caseOpen) {
        kvoMessageWarnung(vnCommonApplication::appMainWidget(false),
                          QStringLiteral("Sie haben bereits eine Datei geöffnet. Bitte schließen Sie erst die aktuelle "
                                         "Datei bevor Sie eine Kasse importieren."),
                          false, QStringLiteral("Achtung"));
        return;
    }
    m_window.slotHandleModiSelection(mode, CommandId::ImportCashBook, QString());
}

void BackstageCommands::showCaseProperties(const kvoDateiXml& registry, const QString& hash)
{
    if (hash.isEmpty())
        return;
    // An unknown hash leads to an entry without a path, which ends the method quietly, as does a
    // file whose details cannot be read.
    const QString path = registry.getEntryByFilepathHash(hash).getFilePath();
    if (path.isEmpty())
        return;
    // The dictionary belongs to this method and is freed on each return; the calls below get a
    // plain pointer to it.
    const std::unique_ptr<vnOptionsDict> properties(vnProfileFactory::build(QStringLiteral("FileProperties"), true));
    if (vn_GetFallInfo(path, properties.get()) == 0)
        return;
    // For a protected file the details are already read at this point, but the user sees a message
    // in their place.
    if (properties->getData(CasePassword::kProtectionProperty).toQString() == CasePassword::kProtectionOn) {
        kvoMessageError(&m_window,
                        QStringLiteral("Die Eigenschaften der Datei können nicht angezeigt werden, da diese "
                                       "passwortgeschützt ist.\nUm die Dateieigenschaften anzeigen zu lassen, öffnen "
                                       "Sie bitte die Datei und wählen Sie anschließend $IF(isProg('*NV*');den Punkt "
                                       "Eigenschaften im Menü Datei;$IF(isMac();den Punkt Dateieigenschaften im Menü "
                                       "Ablage;den Punkt Dateieigenschaften auf der Registerkarte Datei)) aus."),
                        false, QStringLiteral("Fehler"));
        return;
    }
    vn_showFallEigenschaften(properties.get(), false, 0, 0, &m_window, true);
}

void BackstageCommands::removeRecentFile(const QString& hash)
{
    if (hash.isEmpty())
        return;
    vnOption* question = vnOptionsGlobal::getOption(kDeleteQuestion);
    const vnOptionUI* ui = vnOptionsGlobal::getOptionUI(kDeleteQuestion);
    // The question is skipped when its option or text is missing or the user chose not to be asked
    // again; the entry is then removed at once.
    if (question && ui && !question->dontAskAgain()) {
        const vnOptionBoxGlobal box(&m_window, question, ui->getQuestion(), false, kYesNoDontAskAgain);
        if (box.isNo())
            return;
    }
    kvoDateiXml& registry = kvoDateiXml::instance();
    const kvoDateiXmlEntry entry = registry.getEntryByFilepathHash(hash);
    if (registry.deleteEntry(entry)) {
        // The recent-project menu forgets the file as well.
        const int listed = RecentProjectList::indexOf(entry.getFilePath());
        // A position of 0 or less counts as not listed, and the menu is left alone.
        if (listed > 0)
            RecentProjectList::remove(listed);
        m_window.updateLastProject(QString());
    }
    // Refreshed even when the deletion failed, so that the page shows what the registry holds now.
    if (startPage())
        refreshStartPage();
}

void BackstageCommands::openRecentFile(PROGRAM_MODE mode, const QString& hash, ShowBackStageGuard& guard)
{
    // Cleared before the checks, so that an early return leaves no older hand-over for a later
    // open command to pick up.
    CaseHandOver::clear();
    if (hash.isEmpty())
        return;
    const kvoDateiXml& registry = kvoDateiXml::instance();
    // A list that failed to load would make the lookup below look like an unknown hash, so this
    // case is logged on its own.
    if (registry.lastError() != kvoDateiXml::NoError) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Liste der zuletzt verwendeten Dateien nicht geladen"));
        return;
    }
    const kvoDateiXmlEntry entry = registry.getEntryByFilepathHash(hash);
    if (!entry.isValid() || entry.getFilePath().isEmpty())
        return;
    if (!QFileInfo::exists(entry.getFilePath())) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die Datei %1 existiert nicht."))
                            .arg(QDir::toNativeSeparators(entry.getFilePath())),
                        false, QStringLiteral("Fehler"));
        return;
    }
    const QString path = nativeAbsolutePath(entry.getFilePath());
    const HortelProjectInfo header(path);
    int error = CaseFileOk;
    {
        // The block keeps the temporary modes to the header check; the object is gone before a
        // message is shown or the mode is switched.
        TemporaryModes modes;
        // One edition accepts just files of the clicked mode, the others those of the whole
        // edition. The NUV test comes first and decides alone when it holds.
        const unsigned long available = GetGlobal()->isNUVVersion() ? TemporaryModes::editionFileModes()
                                        : vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI"))
                                            ? ulong(mode)
                                            : TemporaryModes::editionFileModes();
        modes.set(available, mode);
        error = header.getErrorValue(0);
    }
    if (!isLoadableFile(error)) {
        m_window.showIoError(error, path);
        // No case was opened, so the user is taken back to the start page.
        guard.setShowBackStage();
        return;
    }
    // The header read for the check goes along with the path. The hand-over must stand before the
    // switch, whose ReopenLastCase command works on it.
    CaseHandOver::handOverRead(path, header);
    m_window.slotHandleModiSelection(mode, CommandId::ReopenLastCase, QStringLiteral("NOTAVAILABLE"));
}

void BackstageCommands::openOtherFile(PROGRAM_MODE mode, ShowBackStageGuard& guard)
{
    // The path found below passes up to three checks: the header against the clicked mode, the
    // existence of the file and the previous year. A case is handed over after the last of them,
    // and an early return leaves none behind.
    CaseHandOver::clear();
    auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
    if (!window)
        return;
    TemporaryModes modes;
    const bool modeFromFile = mode == PROGRAM_MODE::MODUS_AUS_DATEI;
    // Switched back to 0 further down at a point that each outcome passes. A return added in
    // between would leave the option on.
    if (modeFromFile)
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("ShowAllFileTypes"), OptionSection::Private);
    // When the file is to decide the mode, the modes of the whole edition are allowed; otherwise
    // just the clicked one, for the dialog and the header check alike.
    modes.set(modeFromFile ? TemporaryModes::editionFileModes() : ulong(mode), mode);

    QString path;
    if (vnOptionsGlobal::getOption(kCurrentYearFile, OptionSection::Private)) {
        // The stored path serves once: it is emptied right after reading, so the next call shows
        // the file dialog again.
        path = vnOptionsGlobal::getOptionData(kCurrentYearFile, OptionSection::Private).toQString();
        vnOptionsGlobal::updateOptionData(DatenTyp(QString()), kCurrentYearFile, OptionSection::Private);
    }
    if (path.isEmpty()) {
        // The open dialog's folder buttons name the folder to browse.
        const QString fromOpenDialog = window->property(kPathFromOpenDialog.toLatin1()).toString();
        // The closing slash marks the text as a folder to start in. If the property is empty or
        // names no folder, the dialog gets an empty path.
        if (QFileInfo(fromOpenDialog.trimmed()).isDir())
            path = fromOpenDialog.trimmed() + QLatin1Char('/');
        const bool chosen = window->fOpenForm(path, 1);
        // Cleared whether or not a file was chosen, since a later dialog would otherwise start in
        // this old folder. An invalid QVariant removes a dynamic property.
        window->setProperty(kPathFromOpenDialog.toLatin1(), QVariant());
        if (!chosen) {
            path.clear();
            guard.setShowBackStage();
            // Reached from the open dialog: back to it.
            if (!fromOpenDialog.isEmpty())
                window->showOpenDialog(mode, OpenDialogRules::OpenKind, true);
        }
    }

    bool admittedAsKorvenna = false;
    // Skipped when the file decides its mode. headerRefusal may also set admittedAsKorvenna, which
    // loadModeOf needs below to pick the mode.
    if (!path.isEmpty() && !modeFromFile) {
        const int refusal = headerRefusal(*window, HortelProjectInfo(path), admittedAsKorvenna);
        if (refusal != CaseFileOk) {
            m_window.showIoError(refusal, path);
            path.clear();
            guard.setShowBackStage();
        }
    }
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("ShowAllFileTypes"), OptionSection::Private);
    // Also the common exit for a cancelled dialog and a refused file, both of which leave the path
    // empty.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;

    path = nativeAbsolutePath(path);
    const HortelProjectInfo info(path);
    // Asked for here as well because headerRefusal does not run when the file decides its mode;
    // the user gets a text of its own for this error.
    if (info.getErrorValue(0) == CaseFilePreviousYear) {
        kvoMessageError(&m_window, previousYearFileText(path), false,
                        QStringLiteral("Fehler"));
        guard.setShowBackStage();
        return;
    }
    const quint32 loadMode = loadModeOf(info, admittedAsKorvenna);
    // Restored after the load mode is worked out and before the switch, so that the switch does
    // not run under the temporary set.
    modes.restore();
    CaseHandOver::handOverRead(path, info);
    m_window.slotHandleModiSelection(PROGRAM_MODE(loadMode), CommandId::ReopenLastCase, QStringLiteral("NOTAVAILABLE"));
}

void BackstageCommands::takeOverRecentFile(PROGRAM_MODE mode, const QString& hash)
{
    // Noted before anything changes the current mode; the failing ways out below set it again.
    const PROGRAM_MODE remembered = KVO::Project::getCurrentModi();
    CaseHandOver::clear();
    if (hash.isEmpty())
        return;
    const kvoDateiXml& registry = kvoDateiXml::instanceLastYear();
    if (registry.lastError() != kvoDateiXml::NoError) {
        KVO::Project::setCurrentModi(remembered);
        return;
    }
    const QString file = registry.getEntryByFilepathHash(hash).getFilePath();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    const QString path = nativeAbsolutePath(file);
    const HortelProjectInfo info(path);
    const bool separateStartCentre =
        vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt() != 0;
    // Without a separate start centre the takeover happens in this window, so its open case is
    // closed first. The command runs directly and is finished before the file is taken over.
    if (!separateStartCentre && !vnOptionsGlobal::isProg(QStringLiteral("*NV*")))
        closeCase();
    // A file of the profit mode goes to the accounts assistant, the others to the takeover
    // selection with the path already filled in.
    if (info.getModiToLoadWith() == PROGRAM_MODE::EUE) {
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        const int made = m_window.doAfterDueLoad(2, mode, remembered, path);
        // Undoes the switch two lines above when no case was stored or the assistant did not run.
        // After a full takeover doAfterDueLoad has already set the remembered mode and switched to
        // the new one.
        if (made == 0 || made == kEurStartAssiDidNotRun)
            KVO::Project::setCurrentModi(remembered);
        // With result 0 the assistant has built a case that could not be stored; closing it keeps
        // that case from staying open without a file.
        if (made == 0 && !separateStartCentre)
            closeCase();
        return;
    }
    m_window.startDueAuswahl(mode, path);
}

void BackstageCommands::closeCase()
{
    // The event lives on the stack, which is enough because command is called directly and not
    // posted.
    vnCommandEvt evt(&m_window, CommandId::CloseCase);
    m_window.command(&evt);
}

vnHtmlView* BackstageCommands::startPage()
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    // Null when there is no factory or the factory returns no page, so callers test the result
    // before using it.
    return factory ? factory->getBackStageWidget() : nullptr;
}

bool BackstageCommands::isStartPageActive()
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    return factory && factory->isBackStageActive();
}

void BackstageCommands::refreshStartPage()
{
    // Without a factory there is no page to renew and the call does nothing; callers that need a
    // showing page test that themselves.
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->getCentralWidget()->refresh(0, 4, 0x200);
}
