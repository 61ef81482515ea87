#pragma once

#include <QString>

// The picture key (gui/style/vnicons) of a navigation node's form by its
// editing status and owner. Nothing entered (2) shows the owner: with the
// spouse entered "ICON_MANN" (1), "ICON_FRAU" (2) or "ICON_MANNFRAU" (3),
// without her "ICON_PERSON". The other statuses show the status: entered (1)
// "ICON_AUSGEFUELLT", generated for a sample case (3) "ICON_GENERIERT",
// taken over (5) "ICON_DUE"; any other status has no picture (empty). The
// program has one picture set, so the view and the last two flags are not
// read.
QString vn_getTreeDlgPixmapName(int editingStatus, int view, int owner, bool withSpouse, bool, bool);
