#include "gui/navigation/vnnaviview.h"

vnNaviView::vnNaviView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vnNaviView"));
}
