#include "widgets/containers/groupbox.h"

#include "widgets/util/kithelpers.h"

#include <QStyle>
#include <QStyleOptionGroupBox>

namespace KVO {

GroupBox::GroupBox(QWidget* parent, int style)
    : QGroupBox(parent)
{
    setGroupBoxStyle(style);
}

GroupBox::GroupBox(const QString& title, QWidget* parent, int style)
    : QGroupBox(title, parent)
{
    setGroupBoxStyle(style);
}

void GroupBox::setGroupBoxStyle(int value)
{
    m_style = value == Plain ? Plain : Framed;
    setFlat(m_style == Plain);
    setStyleProperty(this, "groupBoxStyle", m_style == Plain ? QStringLiteral("plain") : QStringLiteral("framed"));
    placeLegend();
}

void GroupBox::setLedgend(QWidget* legend)
{
    if (!replaceOwnedWidget(m_legend, legend))
        return;
    legend->setParent(this);
    legend->show();
    placeLegend();
}

void GroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeLegend();
}

void GroupBox::placeLegend()
{
    if (!m_legend)
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect title = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QSize size = m_legend->sizeHint();
    const int top = qMax(0, title.center().y() - size.height() / 2);
    m_legend->setGeometry(width() - size.width() - 10, top, size.width(), size.height());
    m_legend->raise();
}

} // namespace KVO
