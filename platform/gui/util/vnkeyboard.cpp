#include "gui/util/vnkeyboard.h"

#include <QGuiApplication>

namespace {

std::function<Qt::KeyboardModifiers()>& modifierQuery()
{
    static std::function<Qt::KeyboardModifiers()> query;
    return query;
}

} // namespace

Qt::KeyboardModifiers vn_queryKeyboardModifiers()
{
    return modifierQuery() ? modifierQuery()() : QGuiApplication::queryKeyboardModifiers();
}

void vn_setKeyboardModifierQuery(std::function<Qt::KeyboardModifiers()> query)
{
    modifierQuery() = std::move(query);
}
