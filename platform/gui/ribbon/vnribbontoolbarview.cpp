#include "gui/ribbon/vnribbontoolbarview.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
QPointer<vnRibbonToolbarView>& instance()
{
    static QPointer<vnRibbonToolbarView> view;
    return view;
}
} // namespace

vnRibbonToolbarView::vnRibbonToolbarView(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("vnRibbonToolbarView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    instance() = this;
}

vnRibbonToolbarView::~vnRibbonToolbarView()
{
    if (instance() == this)
        instance() = nullptr;
}

vnRibbonToolbarView* vnRibbonToolbarView::getInstance()
{
    return instance();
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

QWidget* vnRibbonToolbarView::getControl(const QString& name) const
{
    return m_pages->findChild<QWidget*>(name);
}

void vnRibbonToolbarView::showTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void vnRibbonToolbarView::updateView()
{
    emit viewUpdateRequested();
}
