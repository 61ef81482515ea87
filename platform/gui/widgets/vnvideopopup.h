#pragma once

class QWidget;

// A pop-up over the widget that plays the explanatory video of the id.
// This installation ships no videos: the pop-up says so. The last number
// is kept for callers. The pop-up deletes itself when closed.
QWidget* vn_buildVideoPopupWidget(QWidget* parent, int videoId, int);
