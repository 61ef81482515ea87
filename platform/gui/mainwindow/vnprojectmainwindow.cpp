#include "gui/mainwindow/vnprojectmainwindow.h"

#include "core/case/casefileerror.h"
#include "core/case/caseprogrammode.h"
#include "core/case/casepassword.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "core/recent/recentprojectfilter.h"
#include "core/recent/recentprojectmodel.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

QString normalized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

const QString kAllFiles = QStringLiteral("Alle Dateien (*)");

QString caseFileFilter()
{
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint();
    return QStringLiteral("Falldateien (*%1);;%2").arg(extension, kAllFiles);
}

// A takeover's source is as a rule last year's case of the mode: those files
// are shown first, this year's after them.
QString takeoverFileFilter()
{
    return QStringList{vnCommonApplication::getFileOpenTypes(2).getFilter(),
                       vnCommonApplication::getFileOpenTypes(1).getFilter(), kAllFiles}
        .join(QStringLiteral(";;"));
}

void rememberFolder(const QString& file)
{
    GetGlobal()->SetfileDir(QFileInfo(file).absolutePath());
}

// A file that more than one mode opens (a sample case opens in both income-tax
// modes) is listed under the mode it is open in, so that the start page and the
// open dialog reopen it in a mode the edition offers.
quint32 recentEntryMode(const HortelProjectInfo& info)
{
    const quint32 fileModes = info.getModiToLoadWith() | info.getModiToLoadWithAbs();
    const quint32 current = KVO::Project::getCurrentModi();
    if (current != 0 && fileModes != 0 && CaseProgramMode::opensFileOfModes(current, fileModes))
        return current;
    return info.getModiToLoadWithAbs();
}

} // namespace

vnProjectMainWindow::vnProjectMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnCommonMainWindow(parent, flags)
{
}

QString vnProjectMainWindow::getFName(int) const
{
    return m_fileName;
}

void vnProjectMainWindow::setFName(const QString& path)
{
    m_fileName = path;
}

bool vnProjectMainWindow::caseFileChangedOnDisk() const
{
    return !m_fileName.isEmpty() && m_fileStamp.path == QFileInfo(m_fileName).absoluteFilePath()
        && m_fileStamp.changedOnDisk();
}

bool vnProjectMainWindow::checkIfDifferentFile(const QString& path) const
{
    return m_fileName.isEmpty() || normalized(path) != normalized(m_fileName);
}

void vnProjectMainWindow::tellAlreadyOpen(const QString& path)
{
    vn_statusHint(this, QStringLiteral("Der Fall \"%1\" ist bereits geöffnet.").arg(QFileInfo(path).fileName()));
}

bool vnProjectMainWindow::fOpenForm(QString& path, int kind)
{
    const QString caption = kind == 2 ? QStringLiteral("Datei zur Datenübernahme auswählen")
                                      : QStringLiteral("Datei öffnen");
    const QString folder = path.isEmpty() ? GetGlobal()->getDefaultFileDir() : QFileInfo(path).absolutePath();
    const QString chosen =
        vnFileDialog::getOpenFileName(this, caption, folder, kind == 2 ? takeoverFileFilter() : caseFileFilter());
    if (chosen.isEmpty())
        return false;
    path = chosen;
    // A takeover's source lies where the old case lay (the program's own
    // examples too): the new case is saved in the case folder as before.
    if (kind != 2)
        rememberFolder(chosen);
    return true;
}

bool vnProjectMainWindow::fSaveAsForm(QString& path, const QStringList& filters)
{
    const QString proposal = QFileInfo(path).isAbsolute() ? path : vn_makeFullPath(path);
    const QString filter = filters.isEmpty() ? caseFileFilter() : filters.join(QStringLiteral(";;"));
    const QString chosen = vnFileDialog::getSaveFileName(this, QStringLiteral("Datei speichern unter"), proposal, filter);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    rememberFolder(chosen);
    return true;
}

int vnProjectMainWindow::showIoError(int result)
{
    return showIoError(result, getFName());
}

int vnProjectMainWindow::showIoError(int result, const QString& path)
{
    return showIoError(CaseFileResult{result, QString()}, path);
}

int vnProjectMainWindow::showIoError(const CaseFileResult& outcome, const QString& path)
{
    const int result = outcome.code;
    if (result >= 0 || result == CaseFileDeclined)
        return result;
    // Every message names the file it is about: the case file being read or written.
    QString text = CaseFileErrors::message(outcome);
    if (result == CaseFileNewerVersion) {
        kvoMessageHinweis(this, KvoServices::MessageText(text + QStringLiteral(" Einige Angaben werden in dieser "
                                                                               "Version möglicherweise nicht "
                                                                               "angezeigt."))
                                    .withFileName(path));
        return CaseFileOk;
    }
    if (text.isEmpty())
        text = QStringLiteral("Die Datei konnte nicht verarbeitet werden (Fehler %1).").arg(result);
    kvoMessageError(this, KvoServices::MessageText(text).withFileName(path));
    return result;
}

QString vnProjectMainWindow::projectPassword() const
{
    return CasePassword::digestOf(GetSteuerPtr(ProjektIndex::activeIndex()));
}

vnProjectMainWindow::Popups vnProjectMainWindow::fOpenClosePopups(int, int)
{
    Popups closed;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Popup) {
            closed.append(widget);
            widget->close();
        }
    }
    return closed;
}

void vnProjectMainWindow::showPopups(const Popups& popups)
{
    for (const QPointer<QWidget>& popup : popups) {
        if (popup)
            popup->show();
    }
}

void vnProjectMainWindow::discardOpenCase(const CasePassage&)
{
    vn_neuesProjekt(ProjektIndex::activeIndex());
    setFName(QString());
    setCaseOpen(false);
    LockFile::cleanUpLockFile();
}

int vnProjectMainWindow::checkCasePassword(const CasePassage& passage, int)
{
    const int status = askPassword(this, getFName());
    if (status == PasswordAccepted || status == PasswordNotNeeded)
        return 1;
    discardOpenCase(passage);
    return 0;
}

int vnProjectMainWindow::save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name)
{
    if (getFName().isEmpty())
        return saveAs(evt, slot, noRecent, name);
    const int result = showIoError(saveProjectDB(getFName(), slot.slot()), getFName());
    if (result >= 0 && noRecent == 0)
        updateLastProject(getFName());
    return result >= 0 ? 1 : 0;
}

int vnProjectMainWindow::saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset)
{
    const QString previous = getFName();
    QString path = preset.isNull() ? previous : preset;
    if (!fSaveAsForm(path, QStringList()))
        return 0;
    setFName(path);
    const int result = save(evt, slot, noRecent, QString());
    if (result == 0 || noRecent != 0)
        setFName(previous);
    return result;
}

std::optional<CasePassage> vnProjectMainWindow::passCaseGate()
{
    return UnchangedCaseGate().pass(isCaseOpen());
}

int vnProjectMainWindow::updateLastProject(const QString& path)
{
    if (path.isEmpty()) {
        fillLastProjectMenu();
        return 0;
    }
    return updateLastProject(path, HortelProjectInfo(path));
}

int vnProjectMainWindow::updateLastProject(const QString& path, const HortelProjectInfo& info)
{
    // The menu's list and the registry of the start page and the open
    // dialog learn of the file in the same step.
    const quint32 mode = recentEntryMode(info);
    RecentProjectList::add(path, mode);
    kvoDateiXml::instance().recordUse(path, mode);
    fillLastProjectMenu();
    return 1;
}

QMenu* vnProjectMainWindow::lastProjectMenu()
{
    if (!m_lastProjectMenu) {
        m_lastProjectMenu = new QMenu(QStringLiteral("Zuletzt verwendete Dateien"), this);
        m_recentProjects = new RecentProjectModel(this);
        m_recentShown = new RecentProjectFilter(this);
        m_recentShown->setSourceModel(m_recentProjects);
        m_recentShown->setFileFilter(m_recentFileFilter);
        fillLastProjectMenu();
    }
    return m_lastProjectMenu;
}

void vnProjectMainWindow::updateLastProjectIniPtr(const QString& filter)
{
    m_recentFileFilter = filter;
    if (m_recentShown)
        m_recentShown->setFileFilter(filter);
    fillLastProjectMenu();
}

void vnProjectMainWindow::fillLastProjectMenu()
{
    if (!m_lastProjectMenu)
        return;
    m_lastProjectMenu->clear();
    m_recentProjects->refresh();
    const int entries = m_recentShown->rowCount();
    for (int row = 0; row < entries; ++row) {
        // A sample case by its title; an "&" of the path is shown, not taken
        // as the entry's shortcut.
        const QModelIndex entry = m_recentShown->index(row, 0);
        QString shown = vnMusterfaelle::shownName(entry.data(RecentProjectModel::PathRole).toString());
        if (shown.isEmpty())
            shown = entry.data().toString();
        const QString text = QStringLiteral("&%1 %2").arg(row + 1).arg(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
        const unsigned id = CommandId::RecentProjectFirst + unsigned(m_recentShown->mapToSource(entry).row());
        m_lastProjectMenu->addAction(text, this, [this, id] { PostQtWmCommand(*this, id); });
    }
    m_lastProjectMenu->setEnabled(entries > 0);
}

int vnProjectMainWindow::MenuLastProject(vnCommandEvt* evt)
{
    if (evt->hasStringValue()) {
        if (const std::optional<CasePassage> passage = passCaseGate())
            loadCaseFileByPath(*passage, evt->stringValue());
        return 1;
    }
    const int index = MenuLastProject_Index(evt);
    if (index == 0 || !MenuLastProject_FileCheck(index))
        return 1;
    if (const std::optional<CasePassage> passage = passCaseGate())
        MenuLastProject_LadenDB(*passage, index);
    return 1;
}

int vnProjectMainWindow::MenuLastProject_Index(vnCommandEvt* evt) const
{
    const int index = int(evt->id()) - int(CommandId::RecentProjectFirst) + 1;
    return index >= 1 && index <= RecentProjectList::count() ? index : 0;
}

bool vnProjectMainWindow::MenuLastProject_FileCheck(int index)
{
    const QString path = RecentProjectList::path(index);
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden. Sie "
                                                                      "wird aus der Liste der zuletzt verwendeten "
                                                                      "Dateien entfernt."))
                                  .arg(QDir::toNativeSeparators(path)));
        RecentProjectList::remove(index);
        fillLastProjectMenu();
        return false;
    }
    if (checkIfDifferentFile(path))
        return true;
    tellAlreadyOpen(path);
    return false;
}

bool vnProjectMainWindow::MenuLastProject_PrepareLadenDB(int index)
{
    return index == 0 || !RecentProjectList::path(index).isEmpty();
}

void vnProjectMainWindow::MenuLastProject_BeforeLadenDB(int)
{
    fOpenClosePopups(0, 0);
}

bool vnProjectMainWindow::MenuLastProject_LadenDB(const CasePassage& passage, int index)
{
    const QString path = RecentProjectList::path(index);
    if (!MenuLastProject_PrepareLadenDB(index) || path.isEmpty())
        return false;
    MenuLastProject_BeforeLadenDB(index);
    const bool opened = loadCaseFileByPath(passage, path);
    MenuLastProject_AfterLadenDB(0);
    return opened;
}

bool vnProjectMainWindow::MenuLastProject_PasswordCheck(const CasePassage& passage)
{
    return checkCasePassword(passage, 0) != 0;
}

void vnProjectMainWindow::MenuLastProject_AfterLadenDB(int)
{
    fillLastProjectMenu();
    setMainCaption();
}

bool vnProjectMainWindow::loadCaseFileByPath(const CasePassage& passage, const QString& path)
{
    const QString previous = getFName();
    setFName(path);
    const int result = loadProjectDB(passage, getFName(), ProjektIndex::activeIndex().slot(), 0, nullptr, 0);
    if (showIoError(result) < 0) {
        setFName(previous);
        return false;
    }
    if (!MenuLastProject_PasswordCheck(passage))
        return false;
    setCaseOpen(true);
    updateLastProject(getFName());
    return true;
}

int vnProjectMainWindow::command(vnCommandEvt* evt)
{
    const unsigned id = evt->id();
    if (id >= CommandId::RecentProjectFirst
        && id < CommandId::RecentProjectFirst + unsigned(RecentProjectList::kMaxEntries))
        return MenuLastProject(evt);
    return vnCommonMainWindow::command(evt);
}

void vnProjectMainWindow::restartModeSelection(const CasePassage&, bool, bool)
{
}

void vnProjectMainWindow::doAfterShowMainWindow()
{
    setCaseOpen(false);
    // No case is open at the first show: nothing is there to ask about.
    if (const std::optional<CasePassage> passage = UnchangedCaseGate().pass(false))
        restartModeSelection(*passage, true, true);
}
