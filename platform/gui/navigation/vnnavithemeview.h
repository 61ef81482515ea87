#pragma once

#include "gui/navigation/vnnaviview.h"

class QTreeWidget;
class QTreeWidgetItem;

// The navigation as a tree: topics with their forms below them.
class vnNaviThemeView : public vnNaviView
{
    Q_OBJECT

public:
    vnNaviThemeView(QWidget* parent, vnNaviNodeFilter filter);

    QString selectedDlgPath() const override;
    bool selectNode(const QString& dlgPath) override;

protected:
    void fill(const vnNaviTreeBase_* tree) override;

private:
    QTreeWidget* m_tree;
};
