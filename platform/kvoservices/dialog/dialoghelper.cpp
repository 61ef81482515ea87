#include "kvoservices/dialog/dialoghelper.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace KvoServices {

namespace {
QPointer<QWidget>& storedMainWidget()
{
    static QPointer<QWidget> widget;
    return widget;
}
} // namespace

QWidget* DialogHelper::getDialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return mainWidget();
}

QWidget* DialogHelper::mainWidget()
{
    return storedMainWidget();
}

void DialogHelper::setMainWidget(QWidget* widget)
{
    storedMainWidget() = widget;
}

} // namespace KvoServices
