#include "gui/ribbon/vnribbonviewbase.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/menu/vncommands.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"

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

void vn_updateRibbonView()
{
    if (!vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon))
        return;
    vnRibbonViewBase* ribbon = nullptr;
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar))
        ribbon = vnRibbonToolbarView::getInstance();
    else
        ribbon = vnRibbonView::getInstance();
    if (ribbon)
        ribbon->updateView();
}
