#pragma once

#include "gui/navigation/vnnavitree.h"

#include <QWidget>

// A navigation view beside the work area: it shows the visible nodes of the
// framework's navigation tree (vn_getNaviTree) under its node filter, and a
// chosen node opens its dialog path in the work area. The main window holds
// at most one view; the program chooses which kind.
class vnNaviView : public QWidget
{
    Q_OBJECT

public:
    vnNaviView(QWidget* parent, vnNaviNodeFilter filter);

    // The tree shown; null while the framework has none.
    vnNaviTreeBase_* getTree() const;
    // Applies the node filter to the tree and shows it anew.
    virtual void rebuild();
    // The same, keeping the selected node.
    virtual void updateTree();

    // The dialog path of the selected node; empty when none is selected.
    virtual QString selectedDlgPath() const = 0;
    // Selects the node of the path without opening it; false when the view
    // does not show it. The view selects each dialog the work area opens.
    virtual bool selectNode(const QString& dlgPath) = 0;

    // The order mode of the navigation views ("sp": the other product's
    // order); empty for the program's own order.
    static QString getOrderMode();

signals:
    // A chosen node's dialog was opened.
    void nodeOpened(QString dlgPath);

protected:
    // Shows the visible nodes of the tree (null: nothing).
    virtual void fill(const vnNaviTreeBase_* tree) = 0;
    // Opens the node's dialog in the work area, once the open dialog has
    // taken over its input; a dialog that refuses stays, and so does the
    // dialog of that path when it is already open.
    void openNode(const QString& dlgPath);

    static QList<vnNaviNode*> visibleChildren(const vnNaviNode* node);
    static QList<vnNaviNode*> visibleTopics(const vnNaviTreeBase_* tree);

private:
    vnNaviNodeFilter m_filter;
};

// The navigation's current order mode (vnNaviView::getOrderMode).
QString vn_getOrderMode();
