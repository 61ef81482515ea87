#include "gui/ribbon/vnribbontoolbarview.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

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
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}
