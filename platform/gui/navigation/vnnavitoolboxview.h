#pragma once

#include "gui/navigation/vnnaviview.h"

class QToolBox;
class vnNaviFormList;

// The navigation as a tool box: one page per topic with the list of its
// forms. Turning to a page opens the topic.
class vnNaviToolBoxView : public vnNaviView
{
    Q_OBJECT

public:
    vnNaviToolBoxView(QWidget* parent, vnNaviNodeFilter filter);

    QString selectedDlgPath() const override;
    bool selectNode(const QString& dlgPath) override;

protected:
    void topicsChanged() override;

private:
    vnNaviFormList* page(int index) const;

    QToolBox* m_toolBox;
    bool m_filling = false;
};
