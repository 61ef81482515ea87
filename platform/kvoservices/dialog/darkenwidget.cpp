#include "kvoservices/dialog/darkenwidget.h"

#include "kvoservices/dialog/darkenwidgetraii.h"

#include <memory>
#include <vector>

namespace KvoServices {

namespace {

std::vector<std::unique_ptr<DarkenWidgetRAII>>& turnedOn()
{
    static std::vector<std::unique_ptr<DarkenWidgetRAII>> guards;
    return guards;
}

} // namespace

void DarkenWidget::turnOn(QWidget*)
{
    turnedOn().push_back(std::make_unique<DarkenWidgetRAII>());
}

void DarkenWidget::turnOff(QWidget*)
{
    if (!turnedOn().empty())
        turnedOn().pop_back();
}

} // namespace KvoServices
