#include "gui/tools/vntabwidget.h"

#include <QPainter>
#include <QPalette>

vnTabWidget::vnTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("vnTabWidget"));
    setTabBarAutoHide(true);
    setDocumentMode(true);
}

void vnTabWidget::paintTabToolBackground(QWidget* widget, const QPalette& palette)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), palette.color(QPalette::Base));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(0, 0, 0, widget->height() - 1);
}
