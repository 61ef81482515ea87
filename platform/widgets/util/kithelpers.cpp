#include "widgets/util/kithelpers.h"

#include <QStyle>
#include <QWidget>

namespace KVO {

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    // A widget not polished yet takes the property with its first polish,
    // which drops any style the sheet worked out for it before.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

bool replaceOwnedWidget(QPointer<QWidget>& place, QWidget* widget)
{
    if (place == widget)
        return false;
    delete place;
    place = widget;
    return widget != nullptr;
}

} // namespace KVO
