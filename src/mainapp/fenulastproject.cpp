// Reopening the last case of the mode selection: the case opens in its own
// program mode.
#include "mainapp/fenumodi.h"

#include "mainapp/fenu.h"

#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"

int ModeSelection::reloadLastProject(const QString& path)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (steuer && steuer->SichernNoetig() != 0) {
        const vnWarning question(
            &m_window, QStringLiteral("Möchten Sie die an der Datei vorgenommenen Änderungen jetzt $TR(speichern)?"),
            false, QStringLiteral("Achtung"), 3);
        if (question.isCancel())
            return -1;
        if (question.isYes()) {
            vnCommandEvt evt(&m_window, CommandId::SaveCase);
            // A save that did not happen (file dialog cancelled, write
            // error) must not let the reload discard the changes.
            if (m_window.save(&evt, ProjektIndex::activeIndex(), 0, QString()) == 0)
                return -1;
        }
    }
    if (m_window.m_viewController)
        m_window.m_viewController->setDefaultViewer(ViewerType(-1));
    const QString file = path.isEmpty() ? FenuIni().getString(IniKey::LastProject) : path;
    if (file.isEmpty())
        return 0;
    m_previousMode = PROGRAM_MODE(HortelProjectInfo(file).getModiToLoadWithAbs());
    const bool switched = m_window.switchModeTo(m_previousMode, 0);
    m_window.LoadProject(file, 0, false);
    if (switched)
        m_window.setCaseOpen(true);
    m_window.updateGui(6);
    return switched ? 1 : 0;
}
