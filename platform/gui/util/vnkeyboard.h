#pragma once

#include <Qt>
#include <functional>

// The keyboard modifiers held now (QGuiApplication::queryKeyboardModifiers).
Qt::KeyboardModifiers vn_queryKeyboardModifiers();
// Replaces the query (tests); null brings back the real one.
void vn_setKeyboardModifierQuery(std::function<Qt::KeyboardModifiers()> query);
