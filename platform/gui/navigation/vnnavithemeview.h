#pragma once

#include "gui/navigation/vnnaviview.h"

class QTreeView;

// The navigation as a tree: topics with their forms below them.
class vnNaviThemeView : public vnNaviView
{
    Q_OBJECT

public:
    vnNaviThemeView(QWidget* parent, vnNaviNodeFilter filter);

    QString selectedDlgPath() const override;
    bool selectNode(const QString& dlgPath) override;

private:
    QTreeView* m_tree;
};
