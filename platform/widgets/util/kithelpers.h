#pragma once

#include <QPointer>
#include <QVariant>

class QRect;
class QTabWidget;
class QWidget;

namespace KVO {

// Sets a dynamic property that the style sheet selects on
// (KVO--Button[buttonStyle="primary"]) and lets the style sheet apply anew.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

// Puts a widget in the place of one the caller owns and deletes the one
// before. True when there is a new widget to lay out.
bool replaceOwnedWidget(QPointer<QWidget>& place, QWidget* widget);

// The parent that addTab gives a page of the tab widget (its stack). A page
// made under it is not moved there: under the application's style sheet a
// move styles the page and all it holds anew.
QWidget* tabPageParent(QTabWidget* tabs);

// Moves a shown window off the area (screen coordinates) that it covers:
// beside it, else below or above it, on the same screen. It stays where it
// is when it covers nothing or finds no room.
void moveWindowClearOf(QWidget* window, const QRect& area);

} // namespace KVO
