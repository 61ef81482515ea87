#include "gui/ribbon/vnribbontoolbarview.h"

#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommands.h"
#include "gui/ribbon/vntoolbar.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

vnRibbonToolbarView::vnRibbonToolbarView(QWidget* parent)
    : vnRibbonViewBase(parent),
      vnLatestInstance<vnRibbonToolbarView>(this),
      m_tabs(new QTabBar(this)),
      m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("vnRibbonToolbarView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &vnRibbonToolbarView::followStartPage);
}

vnToolBar* vnRibbonToolbarView::getInstanceTax(int number)
{
    vnToolBar* toolbar = vn_getToolBar(number);
    if (!toolbar)
        return nullptr;
    const unsigned long features = vnCommands::getInstance()->fillToolBar(toolbar, QStringLiteral("tax"));
    if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
        window->toolbarFeatures().setFlag(features, ~features);
    return toolbar;
}

int vnRibbonToolbarView::addTab(const QString& title, QWidget* page)
{
    m_pages->addWidget(page);
    return m_tabs->addTab(title);
}

int vnRibbonToolbarView::currentTab() const
{
    return m_tabs->currentIndex();
}

int vnRibbonToolbarView::tabCount() const
{
    return m_tabs->count();
}

void vnRibbonToolbarView::showTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return;
    m_tabs->setCurrentIndex(index);
    followStartPage(index);
}

void vnRibbonToolbarView::followStartPage(int index)
{
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    if (!window || index < 0)
        return;
    const bool startPageShown = vn_isBackStageActive();
    if (index == 0 && !startPageShown)
        QMetaObject::invokeMethod(window, "showBackStage");
    else if (index > 0 && startPageShown)
        window->closeBackStage(QString());
}

void vnRibbonToolbarView::rebuildTabs()
{
    const int shown = qMax(0, currentTab());
    // From the last: taking the shown tab or page away would show the
    // next one, laid out only to be taken away in turn.
    while (m_tabs->count() > 0)
        m_tabs->removeTab(m_tabs->count() - 1);
    while (QWidget* page = m_pages->widget(m_pages->count() - 1)) {
        m_pages->removeWidget(page);
        page->deleteLater();
    }
    vnCommands* commands = vnCommands::getInstance();
    for (const vnRibbonTabDef& tab : commands->definition().tabs()) {
        if (!vnCommandDefinition::applies(tab.filter))
            continue;
        auto* bar = new QToolBar(tab.title);
        bar->setObjectName(tab.title);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(24, 24));
        for (const vnRibbonGroupDef& group : tab.groups) {
            if (!vnCommandDefinition::applies(group.filter))
                continue;
            // A separator stands between groups that show something: a group
            // none of whose commands applies here leaves none behind.
            bool separated = bar->actions().isEmpty();
            for (const QString& key : group.items) {
                const vnCommandDef* command = commands->definition().command(key);
                if (!command || !vnCommandDefinition::applies(*command) || command->kind == vnCommandDef::List)
                    continue;
                if (!std::exchange(separated, true))
                    bar->addSeparator();
                bar->addAction(commands->createAction(*command, bar));
            }
        }
        if (!bar->actions().isEmpty())
            addTab(tab.title, bar);
        else
            delete bar;
    }
    // A rebuild keeps the tab; it does not move the user to or from the start page.
    m_tabs->setCurrentIndex(qMin(shown, tabCount() - 1));
}
