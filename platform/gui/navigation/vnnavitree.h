#pragma once

#include "gui/navigation/vnnavinode.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

// Dialog paths name the same node without regard to case.
bool vn_isSameDlgPath(const QString& a, const QString& b);

// Whether the navigation offers a node (the views hand theirs to the tree).
using vnNaviNodeFilter = std::function<bool(const vnNaviBaseNode&)>;

// The navigation tree of the open case: the definition tree of the current
// program mode with the case's visibility of each node.
class vnNaviTreeBase_
{
public:
    vnNaviTreeBase_();
    ~vnNaviTreeBase_();
    vnNaviTreeBase_(const vnNaviTreeBase_&) = delete;
    vnNaviTreeBase_& operator=(const vnNaviTreeBase_&) = delete;

    // Refills the tree from a definition root (null empties it).
    void rebuild(const vnNaviBaseNode* definitionRoot);
    // Refills the tree from the definition of the current program mode.
    void rebuildForCurrentMode();
    void clear();
    bool isEmpty() const { return !m_root; }

    // Null while the tree is empty.
    vnNaviNode* getRoot() const { return m_root.get(); }
    // The node of a dialog path (without regard to case); null when none.
    vnNaviNode* getNode(const QString& dlgPath) const;
    // The node of a form's dialog path; a form kept per person has one node
    // for both persons, found by either person's path. Null when none.
    vnNaviNode* getFormNode(const QString& dlgPath) const;
    // The node below start (null: the root) whose data path begins the
    // given path with the most segments (the first of equals); null when no
    // node's data path begins it.
    vnNaviNode* getNodeByDataPath(const vnPath& path, const vnNaviNode* start = nullptr) const;
    // Every node but the root, parents before their children.
    QList<vnNaviNode*> nodes() const;
    // Whether the navigation offers the node of the path under the case's
    // filters (it is visible). The flag is not read.
    bool showInMainFilter(const QString& dlgPath, bool flag) const;

    // Whether forms are shown per person: both persons of the active case
    // are entered for the return, so the forms kept per person switch
    // between them.
    bool isShownPerPerson() const;

    // Sets the visibility of every node: the root is always visible, another
    // node when its parent is visible and the filter admits it.
    void applyFilter(const vnNaviNodeFilter& filter);

private:
    std::unique_ptr<vnNaviNode> m_root;
    QHash<QString, vnNaviNode*> m_byPath;
};

// The framework keeps one navigation tree for the open case.
class vnNaviTree_
{
public:
    // Null while there is none.
    static vnNaviTreeBase_* getTree();
};

vnNaviTreeBase_* vn_getNaviTree();
// Takes the tree over as the framework's tree (null releases it); handing
// back the tree already held keeps it.
void vn_setNaviTree(vnNaviTreeBase_* tree);
