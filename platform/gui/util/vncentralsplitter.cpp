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
