#pragma once

#include <QString>

class QWidget;

// The pop-up of a how-to video. No videos ship with the program: the
// pop-up says so in one sentence (naming the video when the caller knows its
// title) and offers the help's page "Erste Schritte" instead, which opens on
// "Ja". needCD is handed on unchanged (-1 when not given).
void vn_buildVideoPopupWidget(QWidget* parent, int id, int needCD, const QString& title = QString());
