#pragma once

#include <QString>
#include <Qt>

class vnFormularPreview;

namespace KVO {

// The open form preview with that object name (any, for an empty name):
// first among the children of the application's main widget (found with
// the options), else the first top-level window that is one; null when
// none is open. The check opens the preview of the tax office's comments
// and of the full comparison through the view controller and then finds it
// here to title it.
vnFormularPreview* findFormularPreview(const QString& objectName,
                                       Qt::FindChildOptions options = Qt::FindChildrenRecursively);

} // namespace KVO
