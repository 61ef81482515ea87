#include "gui/navigation/vnnavibasenode.h"

#include "core/project/project.h"
#include "gui/navigation/vnnavidefinition.h"

namespace {

QString& orderMode()
{
    static QString mode;
    return mode;
}

} // namespace

vnNaviBaseNode::vnNaviBaseNode(int id, const QString& dlgPath, const QString& title, const vnPath& dataPath,
                               int videoId)
    : m_id(id), m_dlgPath(dlgPath), m_title(title), m_dataPath(dataPath), m_videoId(videoId)
{
}

int vnNaviBaseNode::getLevel() const
{
    int level = -1;
    for (const vnNaviBaseNode* node = m_parent; node; node = node->m_parent)
        ++level;
    return level;
}

QString vnNaviBaseNode::getName() const
{
    QString name = m_dlgPath.section(QChar('\\'), -1);
    const int bracket = name.indexOf(QChar('['));
    if (bracket >= 0)
        name.truncate(bracket);
    return name;
}

QString vnNaviBaseNode::getThemeFilterTitle(const QString& orderMode) const
{
    return m_themeFilterTitles.value(orderMode, m_themeFilterTitles.value(QString(), m_title));
}

vnNaviBaseNode* vnNaviBaseNode::addChild(std::unique_ptr<vnNaviBaseNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

const vnNaviBaseNode* vnNaviBaseNode::getTree()
{
    return vnNaviDefinition::instance().treeForMode(KVO::Project::getCurrentModi());
}

void vnNaviBaseNode::setOrderMode(const QString& mode)
{
    orderMode() = mode;
}

QString vnNaviBaseNode::getOrderMode()
{
    return orderMode();
}
