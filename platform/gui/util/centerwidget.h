#pragma once

class QWidget;

// Moves the widget so that its centre lies on the centre of the other
// widget (null: of the screen the widget is on), kept inside that screen's
// available area.
void vn_centerWidget(QWidget* widget, const QWidget* over);

// Shrinks the widget to the available area of the screen it is on where it
// is larger, and moves it inside that area: a window placed or stored for a
// larger screen shows whole.
void vn_fitOnScreen(QWidget* widget);
