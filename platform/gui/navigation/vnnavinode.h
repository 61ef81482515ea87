#pragma once

#include "core/model/besitzertype.h"
#include "gui/navigation/vnnavibasenode.h"

#include <memory>
#include <vector>

// A node of the navigation tree of the open case: a definition node
// (vnNaviBaseNode) and what the case adds, its visibility under the filter.
class vnNaviNode
{
public:
    explicit vnNaviNode(const vnNaviBaseNode* baseNode, vnNaviNode* parent = nullptr);
    vnNaviNode(const vnNaviNode&) = delete;
    vnNaviNode& operator=(const vnNaviNode&) = delete;

    const vnNaviBaseNode* getBaseNode() const { return m_baseNode; }
    int getId() const { return m_baseNode->getId(); }
    QString getDlgPath() const { return m_baseNode->getDlgPath(); }
    QString getTitle() const { return m_baseNode->getTitle(); }
    const vnPath& getDatapath() const { return m_baseNode->getDatapath(); }
    int getVideoId() const { return m_baseNode->getVideoId(); }
    int getLevel() const { return m_baseNode->getLevel(); }
    // The titles from the topic down to this node, joined by the separator.
    QString getTitlePath(const QString& separator) const;

    // Shown in the navigation: the node filter admits it and its parent.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Whose data the node's form shows, for its title: the owner the form
    // declares (1 taxpayer, 2 spouse, 3 both); for a form kept per person
    // the person it is shown for (setShownOwner; the taxpayer until a dialog
    // shows it for the spouse), but 2 for a node written for the spouse
    // ("N[F]\N0001"); 3 for topics, pages and tools of the whole case, which
    // declare no owner.
    int getShowOwner() const;
    void setShownOwner(BesitzerType owner) { m_shownOwner = owner; }

    // Editing status of the node and the forms below it (plausi/
    // navieditingstatus.h sets it from the case; 0 until then).
    int getEditingStatus() const { return m_editingStatus; }
    void setEditingStatus(int status) { m_editingStatus = status; }

    vnNaviNode* getParent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    vnNaviNode* childAt(int index) const { return m_children.at(std::size_t(index)).get(); }
    // Null when there is no child.
    vnNaviNode* getFirstChild() const;
    // The sibling after child; null after the last one.
    vnNaviNode* getNextChild(const vnNaviNode* child) const;
    vnNaviNode* addChild(const vnNaviBaseNode* baseNode);

private:
    const vnNaviBaseNode* m_baseNode;
    vnNaviNode* m_parent;
    bool m_visible = true;
    int m_editingStatus = 0;
    BesitzerType m_shownOwner = BesitzerMann;
    std::vector<std::unique_ptr<vnNaviNode>> m_children;
};
