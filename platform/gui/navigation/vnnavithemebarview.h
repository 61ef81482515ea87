#pragma once

#include "gui/navigation/vnnaviview.h"

class QButtonGroup;
class QStackedWidget;
class QVBoxLayout;
class vnNaviFormList;

// The navigation as a theme bar: a button per topic and, below the bar, the
// forms of the chosen topic. Choosing a topic opens it.
class vnNaviThemeBarView : public vnNaviView
{
    Q_OBJECT

public:
    vnNaviThemeBarView(QWidget* parent, vnNaviNodeFilter filter);

    QString selectedDlgPath() const override;
    bool selectNode(const QString& dlgPath) override;

protected:
    void topicsChanged() override;

private:
    vnNaviFormList* formList(int index) const;
    void showTopic(int index);

    QWidget* m_bar;
    QVBoxLayout* m_barLayout;
    QButtonGroup* m_buttons;
    QStackedWidget* m_forms;
};
