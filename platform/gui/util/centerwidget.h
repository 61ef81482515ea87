#pragma once

class QWidget;

// Moves the widget so that its centre lies on the centre of the other
// widget (null: of the screen the widget is on), kept inside that screen's
// available area.
void vn_centerWidget(QWidget* widget, const QWidget* over);
