#include "gui/ribbon/vnribbonview.h"

#include "gui/menu/vncommands.h"
#include "gui/ribbon/vnsearchline.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

vnRibbonTabView::vnRibbonTabView(QWidget* groups, QWidget* parent)
    : QWidget(parent), m_search(new vnSearchLine(this, QStringLiteral("Suchen …"), 0))
{
    setObjectName(QStringLiteral("vnRibbonTabView"));
    m_search->setFixedWidth(220);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->addWidget(groups, 1);
    layout->addWidget(m_search, 0, Qt::AlignTop);
}

vnRibbonView::vnRibbonView(QWidget* parent)
    : vnRibbonViewBase(parent), vnLatestInstance<vnRibbonView>(this), m_tabs(new vnRibbonTabWidget(this))
{
    setObjectName(QStringLiteral("vnRibbonView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
}

void vnRibbonView::showTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void vnRibbonView::rebuildTabs()
{
    const int shown = qMax(0, m_tabs->currentIndex());
    // From the last: taking the shown page away would show the next one.
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(m_tabs->count() - 1);
        m_tabs->removeTab(m_tabs->count() - 1);
        page->deleteLater();
    }
    vnCommands* commands = vnCommands::getInstance();
    for (const vnRibbonTabDef& tab : commands->definition().tabs()) {
        if (!vnCommandDefinition::applies(tab.filter))
            continue;
        QWidget* groups = commands->makeRibbonPage(tab, true);
        if (groups->findChildren<QObject*>(QStringLiteral("ribbonGroup")).isEmpty()) {
            delete groups;
            continue;
        }
        m_tabs->addTab(new vnRibbonTabView(groups), tab.title);
    }
    showTab(qMin(shown, m_tabs->count() - 1));
}
