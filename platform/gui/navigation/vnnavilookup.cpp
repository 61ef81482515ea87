// Look-ups of navigation nodes by the data their forms hold.
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"

#include <QStringList>

namespace {

void collect(const vnNaviBaseNode* node, const QList<vnPath>& fragments, QList<const vnNaviBaseNode*>& found)
{
    if (!node)
        return;
    const vnPath& data = node->getDatapath();
    if (data.isValid()) {
        for (const vnPath& fragment : fragments) {
            if (fragment.isValid() && data.startsWith(fragment)) {
                found.append(node);
                break;
            }
        }
    }
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->childAt(i), fragments, found);
}

} // namespace

QList<const vnNaviBaseNode*> vnNaviBaseNode::getBaseNodesByFragments(const QList<vnPath>& fragments)
{
    QList<const vnNaviBaseNode*> found;
    collect(getTree(), fragments, found);
    return found;
}

QStringList vnNaviBaseNode::getDlgPathesByBaseNodes(const QList<const vnNaviBaseNode*>& nodes, bool onlyShown)
{
    QStringList paths;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    for (const vnNaviBaseNode* node : nodes) {
        if (!node || node->getDlgPath().isEmpty() || paths.contains(node->getDlgPath(), Qt::CaseInsensitive))
            continue;
        if (onlyShown) {
            const vnNaviNode* shown = tree ? tree->getNode(node->getDlgPath()) : nullptr;
            if (!shown || !shown->isVisible())
                continue;
        }
        paths.append(node->getDlgPath());
    }
    return paths;
}

QString vnNaviNode::getTitlePath(const QString& separator) const
{
    QStringList titles;
    for (const vnNaviNode* node = this; node && node->getParent(); node = node->getParent())
        titles.prepend(node->getTitle());
    return titles.join(separator);
}
