#pragma once

#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/util/vnlatestinstance.h"

class QStackedWidget;
class QTabBar;
class vnToolBar;

// The toolbar variant of the ribbon: a row of tabs, each showing one
// toolbar with the commands of a ribbon tab of the command definition. Tab 0
// belongs to the start page, the others to the open case: showing tab 0
// (by showTab or a click) shows the start page ("showBackStage" of the common
// main window), showing another leaves it (closeBackStage). There is at most
// one; getInstance answers null while none exists.
class vnRibbonToolbarView : public vnRibbonViewBase, public vnLatestInstance<vnRibbonToolbarView>
{
    Q_OBJECT

public:
    explicit vnRibbonToolbarView(QWidget* parent = nullptr);

    static vnRibbonToolbarView* getInstance() { return latestInstance(); }
    // Fills the numbered toolbar with the tax toolbar of the current mode
    // (toolbar "tax" of the command definition) and gives the common main
    // window its feature bits; the toolbar, or null when there is none.
    static vnToolBar* getInstanceTax(int number);

    // Adds a tab that shows the widget (usually a toolbar); returns its index.
    int addTab(const QString& title, QWidget* page);
    int currentTab() const;
    int tabCount() const;

public slots:
    void showTab(int index) override;

signals:
    // The online-storage button was clicked; the rectangle is its global place.
    void tolmWebClicked(const QRect& rect);

protected:
    void rebuildTabs() override;

private slots:
    void followStartPage(int index);

private:
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
};
