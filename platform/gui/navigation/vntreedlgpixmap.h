#pragma once

#include <QString>

// The picture key of a navigation node's form by its editing status, view,
// owner and whether the spouse is entered; the last two flags are not read.
// Not built yet: answers from the ledger (logged) with no picture (empty).
QString vn_getTreeDlgPixmapName(int editingStatus, int view, int owner, bool withSpouse, bool, bool);
