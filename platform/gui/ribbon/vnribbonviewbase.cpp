#include "gui/ribbon/vnribbonviewbase.h"

#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/menu/vncommands.h"

void vnRibbonViewBase::updateView()
{
    const QString signature = QStringLiteral("%1/%2").arg(quint32(KVO::Project::getCurrentModi())).arg(vn_isAnyTest());
    if (signature != m_signature) {
        m_signature = signature;
        rebuildTabs();
    }
    vnCommands::refreshStates(this);
    emit viewUpdateRequested();
}
