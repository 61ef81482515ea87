#pragma once

#include <QWidget>

// A navigation view beside the work area (the tree of forms of a case). The
// program's views derive from it; the main window holds at most one.
class vnNaviView : public QWidget
{
    Q_OBJECT

public:
    explicit vnNaviView(QWidget* parent = nullptr);

    // Rebuilds the shown tree from the current navigation data.
    virtual void updateTree() {}
};
