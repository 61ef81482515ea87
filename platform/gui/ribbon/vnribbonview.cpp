#include "gui/ribbon/vnribbonview.h"

#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QPointer<vnRibbonView>& instance()
{
    static QPointer<vnRibbonView> ribbon;
    return ribbon;
}
} // namespace

vnRibbonView::vnRibbonView(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("vnRibbonView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    instance() = this;
}

vnRibbonView::~vnRibbonView()
{
    if (instance() == this)
        instance() = nullptr;
}

vnRibbonView* vnRibbonView::getInstance()
{
    return instance();
}

QWidget* vnRibbonView::getControl(const QString& name) const
{
    return m_tabs->findChild<QWidget*>(name);
}

void vnRibbonView::showTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void vnRibbonView::updateView()
{
    emit viewUpdateRequested();
}
