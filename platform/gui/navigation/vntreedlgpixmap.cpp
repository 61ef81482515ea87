#include "gui/navigation/vntreedlgpixmap.h"

#include "kvoservices/notavailable/notavailable.h"

QString vn_getTreeDlgPixmapName(int, int, int, bool, bool, bool)
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_getTreeDlgPixmapName"));
    return QString();
}
