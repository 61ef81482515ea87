#include "gui/ribbon/vnribbonview.h"

#include <QVBoxLayout>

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
