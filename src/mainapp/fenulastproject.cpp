// Reopening the last case. The offer to open the case in the next year's
// program, the forced takeover of earlier-year data and the alignment of the
// guide with the case come with the rest of this operation; here the case
// opens in its own program mode.

#include "mainapp/fenu.h"

#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/mainwindow/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"

int vnFhoMainWindow::reloadLastProject(const QString& path)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (steuer && steuer->SichernNoetig() != 0) {
        const vnWarning question(
            this, QStringLiteral("Möchten Sie die an der Datei vorgenommenen Änderungen jetzt $TR(speichern)?"), false,
            QStringLiteral("Achtung"), 3);
        if (question.isCancel())
            return -1;
        if (question.isYes()) {
            vnCommandEvt evt(this, CommandId::SaveCase);
            // A save that did not happen (file dialog cancelled, write
            // error) must not let the reload discard the changes.
            if (save(&evt, ProjektIndex::activeIndex(), 0, QString()) == 0)
                return -1;
        }
    }
    if (m_viewController)
        m_viewController->setDefaultViewer(-1);
    const QString file = path.isEmpty() ? FenuIni().getString(IniKey::LastProject) : path;
    if (file.isEmpty())
        return 0;
    m_modiSelPrevMode = PROGRAM_MODE(HortelProjectInfo(file).getModiToLoadWithAbs());
    const bool switched = switchModeTo(m_modiSelPrevMode, 0);
    LoadProject(file, 0, false);
    if (switched)
        setCaseOpen(true);
    updateGui(6);
    return switched ? 1 : 0;
}
