#pragma once

#include <QString>

class QWidget;

// The pop-up of a how-to video. No videos are installed with the program:
// the pop-up is a hint over the parent that names the video (its title, when
// the caller knows it) and says that it is not installed. needCD is handed
// on unchanged (-1 when not given).
void vn_buildVideoPopupWidget(QWidget* parent, int id, int needCD, const QString& title = QString());
