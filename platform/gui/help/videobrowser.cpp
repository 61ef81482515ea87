/*
 * Passes a call with a non-zero mode to the video pop-up, naming no particular video.
 */
#include "gui/help/videobrowser.h"

#include "gui/help/videopopup.h"
#include "kvoservices/dialog/dialoghelper.h"

namespace KVO {

void VideoBrowser::call(const QString&, int mode, const QString&)
{
    if (mode == 0)
        return;
    vn_buildVideoPopupWidget(KvoServices::DialogHelper::getDialogParent(), 0, -1);
}

} // namespace KVO
