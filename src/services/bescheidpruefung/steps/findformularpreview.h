#pragma once

#include <QString>
#include <Qt>

class vnFormularPreview;

namespace KVO {

// The open form preview with that object name (any, for an empty name):
// first among the children of the application's main widget (found with
// the options), else the first top-level window that is one; null when
// none is open.
vnFormularPreview* findFormularPreview(const QString& objectName,
                                       Qt::FindChildOptions options = Qt::FindChildrenRecursively);

// The check's previews: the main window's pages are made anew from the case
// (the comparison pages read the notice record), the owner's page of the form
// number is shown in the print-list viewer, and its preview gets the title
// and may be saved as PDF but is no print preview. The main window is dark
// meanwhile. A preview that does not open keeps nothing.
void showBescheidVorschau(int formNumber, int owner, const QString& title);

} // namespace KVO
