#pragma once

#include <QString>

// The program's one progress window for work the user waits for (a
// KvoServices::KvoProgressBar under a line of text). Static: the window is
// made by start and gone after close.
class vnMainProgressBar
{
public:
    // Shows the window with the text and the range. With cancel it has the
    // button "Abbrechen", which only marks the run as cancelled (the run
    // asks wasCancelled where it can stop); modal keeps the user's input
    // away from every other window while it is shown.
    static void start(const QString& text, int minimum, int maximum, bool cancel, bool modal);
    // The line of text under which the bar stands (plain text).
    static void setText(const QString& text);
    static void step(int amount);
    static void setValue(int value);
    static int value();
    static void close();
    static bool isVisible();
    // Whether "Abbrechen" was pressed since start (what the button does).
    static bool wasCancelled();
    static void cancel();
};
