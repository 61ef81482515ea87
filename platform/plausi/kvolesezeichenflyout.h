#pragma once

#include <QWidget>

class kvoPlausilistenView;

// The forms the user marked with a bookmark or a note, as a fly-out over
// the main window (one at a time); choosing one opens its form.
class kvoLesezeichenFlyout
{
public:
    static QWidget* open(QWidget* parent);
    static QWidget* instance();
    static kvoPlausilistenView* listView();
    static void kill();
};

namespace KVO {
// Counts the notes and bookmarks of the open case for the program's
// buttons: the options "AnzahlNotizen" and "AnzahlLesezeichen" of section
// "Private" (not kept).
class NotizHelper
{
public:
    static void updateNumberOfNotizenLesezeichen();
};
} // namespace KVO
