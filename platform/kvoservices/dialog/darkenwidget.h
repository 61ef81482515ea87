#pragma once

class QWidget;

namespace KvoServices {

// Darkens the program's main widget for a dialog over it (turnOn) until the
// matching turnOff; DarkenWidgetRAII is the guard form, and the two nest.
class DarkenWidget
{
public:
    static void turnOn(QWidget* widget);
    // Ends the latest turnOn; nothing when none is on.
    static void turnOff(QWidget* widget);
};

} // namespace KvoServices
