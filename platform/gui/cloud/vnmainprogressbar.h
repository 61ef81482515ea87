#pragma once

#include <QString>

// The program's one progress window for work the user waits for (a
// KvoServices::KvoProgressBar under a line of text). Static: the window is
// made by start and gone after close.
class vnMainProgressBar
{
public:
    // Shows the window with the text and the range; the flags are the
    // framework's (cancel button, modality) and ignored here.
    static void start(const QString& text, int minimum, int maximum, bool, bool);
    static void step(int amount);
    static void setValue(int value);
    static int value();
    static void close();
    static bool isVisible();
};
