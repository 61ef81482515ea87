#pragma once

#include <QString>

class QWidget;

// The pop-up that plays a how-to video (by id; needCD -1 when not given).
// The player is not built yet: it answers from the ledger, naming the video
// (its title, when the caller knows it).
void vn_buildVideoPopupWidget(QWidget* parent, int id, int needCD, const QString& title = QString());
