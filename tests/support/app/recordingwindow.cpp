#include "recordingwindow.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QCoreApplication>

namespace FenuTest {

int RecordingViewController::command(vnCommandEvt* evt)
{
    received.append(evt->id());
    return m_answer;
}

RecordingWindow::RecordingWindow(Start start)
    : vnFhoMainWindow(nullptr, {}), runCommands(start == RunsAsTheProgram), realSaves(start == RunsAsTheProgram)
{}

RecordingWindow::~RecordingWindow()
{
    if (m_foreignController)
        m_viewController = nullptr;
}

QList<int> RecordingWindow::postedCommands()
{
    QCoreApplication::sendPostedEvents(this);
    return commands;
}

void RecordingWindow::removeViewController()
{
    if (m_foreignController)
        m_viewController = nullptr;
    else
        destroyViewController();
    m_foreignController = false;
}

RecordingViewController* RecordingWindow::installRecordingViewController(int answer)
{
    removeViewController();
    auto* controller = new RecordingViewController(answer);
    m_viewController = controller;
    return controller;
}

void RecordingWindow::useViewController(ViewControllerBase* controller)
{
    removeViewController();
    m_viewController = controller;
    m_foreignController = true;
}

int RecordingWindow::command(vnCommandEvt* evt)
{
    commands.append(evt->id());
    return runCommands ? vnFhoMainWindow::command(evt) : 1;
}

int RecordingWindow::save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name)
{
    ++saves;
    if (realSaves)
        return vnFhoMainWindow::save(evt, slot, noRecent, name);
    if (saveResult != 0)
        GetSteuerPtr(ProjektIndex::activeIndex())->ClearSichernNoetig();
    return saveResult;
}

int RecordingWindow::ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                             int flags)
{
    loads.append(importMode);
    return vnFhoMainWindow::ladenDB(path, slot, importMode, infos, flags);
}

void RecordingWindow::selectDefaultViewer(const bool& value)
{
    viewerSelections.append(value);
    vnFhoMainWindow::selectDefaultViewer(value);
}

void RecordingWindow::checkGuiAfterClose(zWinDialog* dialog)
{
    ++guiChecks;
    vnFhoMainWindow::checkGuiAfterClose(dialog);
}

void RecordingWindow::afterDialogClosed(int childId, int windowMode, bool flag)
{
    closedDialogs.append(QVariantList{childId, windowMode, flag});
    vnFhoMainWindow::afterDialogClosed(childId, windowMode, flag);
}

void RecordingWindow::refreshAfterProjectChange(int full)
{
    refreshes.append(full);
    vnFhoMainWindow::refreshAfterProjectChange(full);
}

bool RecordingWindow::isPlanspielModus() const
{
    return planning || vnFhoMainWindow::isPlanspielModus();
}

int RecordingWindow::handleSettingChange(vnEvent* evt)
{
    settingChanges.append(evt->hasStringValue() ? evt->stringValue() : QString());
    return vnFhoMainWindow::handleSettingChange(evt);
}

int loadThroughGate(vnSteuerMainWindow& window, const QString& path, int mode, bool batch)
{
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearSichernNoetig();
    const std::optional<CasePassage> passage = window.passCaseGate();
    return passage ? window.LoadProject(*passage, path, mode, batch) : -1;
}

bool switchThroughGate(vnFhoMainWindow& window, PROGRAM_MODE mode, int flag)
{
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearSichernNoetig();
    const std::optional<CasePassage> passage = window.passCaseGate();
    return passage && window.switchModeTo(*passage, mode, flag);
}

} // namespace FenuTest
