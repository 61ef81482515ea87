#pragma once

#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/util/vnlatestinstance.h"

#include <QTabWidget>

class vnSearchLine;

// The tabs of the ribbon. The online-storage button of a tab reports its
// clicks here, with its place on the screen.
class vnRibbonTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;

signals:
    void tolmWebClicked(const QRect& rect);
};

// One page of the ribbon: the groups of a tab with large buttons, and the
// search line at the right.
class vnRibbonTabView : public QWidget
{
    Q_OBJECT

public:
    vnRibbonTabView(QWidget* groups, QWidget* parent = nullptr);
    vnSearchLine* getSearchLine() const { return m_search; }

private:
    vnSearchLine* m_search;
};

// The ribbon: tabs of grouped controls above the work area. There is at most
// one; getInstance answers null while none exists.
class vnRibbonView : public vnRibbonViewBase, public vnLatestInstance<vnRibbonView>
{
    Q_OBJECT

public:
    explicit vnRibbonView(QWidget* parent = nullptr);

    static vnRibbonView* getInstance() { return latestInstance(); }
    vnRibbonTabWidget* getTabWidget() const { return m_tabs; }

public slots:
    void showTab(int index) override;

protected:
    void rebuildTabs() override;

private:
    vnRibbonTabWidget* m_tabs;
};
