#include "mainapp/takeoverwizard/dunavibuttonset.h"

#include "base/log/vnlog.h"
#include "core/model/datenbase.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vntreedlgpixmap.h"
#include "interview/personenlist.h"
#include "mainapp/takeoverwizard/duwizzarddata.h"

namespace {

// Nodes of this type are neither topics nor forms of the page.
constexpr int kNoThemeNodeType = 9;
constexpr int kEditingStatusNothingEntered = 2;

QString nodeTitle(const vnNaviNode* node)
{
    return node->getTitle().isEmpty() ? node->getBaseNode()->getTitle() : node->getTitle();
}

} // namespace

void DUNaviButtonSet::buildNavibuttons(const vnNaviNode* node, DatenBase* steuer, const QString& group, bool personal)
{
    if (!node || node->getLevel() > 1)
        return;
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    const bool married = persons && persons->getStpflVerheiratet();
    QString ownGroup = group;
    bool ownPersonal = personal;
    if (node->getBaseNode()->getType() != kNoThemeNodeType) {
        if (node->getLevel() == 0) {
            ownGroup = nodeTitle(node);
            ownPersonal = node->getBaseNode()->getName() == QLatin1String("AA");
        } else if (node->getLevel() == 1 && node->getDatapath().isValid()) {
            const QString path = node->getDatapath().toString();
            if (steuer && steuer->GetDB(path, false, true, false, false))
                addButton(node, path, group, personal, married);
        }
    }
    if (!node->isVisible())
        return;
    for (const vnNaviNode* child = node->getFirstChild(); child; child = node->getNextChild(child)) {
        if (child->isVisible())
            buildNavibuttons(child, steuer, ownGroup, ownPersonal);
    }
}

void DUNaviButtonSet::addButton(const vnNaviNode* node, const QString& path, const QString& group, bool personal,
                                bool married)
{
    if (m_buttons.size() >= kMaxButtons) {
        if (!m_overflowLogged)
            vn_logWarning(QStringLiteral("Datenübernahme: mehr als %1 Themen; die weiteren werden immer übernommen")
                              .arg(kMaxButtons));
        m_overflowLogged = true;
        return;
    }
    DUNaviButton button;
    button.index = m_buttons.size();
    button.name = DUWizzardData::naviButtonName(button.index);
    button.title = nodeTitle(node);
    button.owner = node->getShowOwner();
    if (married)
        button.icon = vn_getTreeDlgPixmapName(kEditingStatusNothingEntered, 1, button.owner, true, false, false);
    button.sumText = QStringLiteral("<div style = \"padding-left: 15px; color:#4d5155; line-height:115%; "
                                    "font-size:11px;\">$GETSUMTEXT(%1,$IF(getStpflVerheiratet();"
                                    "$IF(get(due_UebernehmeFrau)==0;Mann;$IF(get(due_UebernehmeStpfl)==0;Frau;Beide));"
                                    "Beide))")
                         .arg(path);
    button.personal = personal;
    button.path = path;
    m_buttons.insert(button.name, button);
    m_groupButtons[group].append(button.name);
    if (!m_groups.contains(group))
        m_groups.append(group);
}

QList<DUNaviButton> DUNaviButtonSet::inGroupOrder() const
{
    QList<DUNaviButton> list;
    for (const QString& group : m_groups) {
        for (const QString& name : m_groupButtons.value(group))
            list.append(m_buttons.value(name));
    }
    return list;
}
