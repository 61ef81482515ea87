#pragma once

#include <QString>

namespace KVO {

// The browser of the program's how-to videos, over the video pop-up's list.
// No videos ship, so it never opens a window of its own: mode 0 (close it)
// has nothing to do; any other mode says in one sentence that there are no
// videos and offers the help's "Erste Schritte" (vn_buildVideoPopupWidget).
// The file and the page are not read.
class VideoBrowser
{
public:
    static void call(const QString& file, int mode, const QString& page);
};

} // namespace KVO
