#include "gui/util/vncentralsplitter.h"

vnCentralSplitter::vnCentralSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
    QPalette white = palette();
    white.setBrush(QPalette::Window, QBrush(Qt::white));
    setPalette(white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void vnCentralSplitter::setPanes(QWidget* content, QWidget* panel)
{
    addWidget(content);
    addWidget(panel);
    setCollapsible(indexOf(content), false);
    setCollapsible(indexOf(panel), false);
    setStretchFactor(indexOf(content), 1);
    setStretchFactor(indexOf(panel), 0);
}

void vnCentralSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (count() != 2)
        return;
    const QWidget* content = widget(0);
    const QWidget* panel = widget(1);
    const int missing = content->sizeHint().width() - content->width();
    const int spare = panel->width() - qMax(panel->minimumWidth(), panel->minimumSizeHint().width());
    const int shift = qMin(missing, spare);
    if (shift > 0)
        setSizes({content->width() + shift, panel->width() - shift});
}
