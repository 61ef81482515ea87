#include "gui/navigation/vntreedlgpixmap.h"

namespace {

QString ownerKey(int owner, bool withSpouse)
{
    if (!withSpouse)
        return QStringLiteral("ICON_PERSON");
    switch (owner) {
    case 1: return QStringLiteral("ICON_MANN");
    case 2: return QStringLiteral("ICON_FRAU");
    case 3: return QStringLiteral("ICON_MANNFRAU");
    default: return QStringLiteral("ICON_PERSON");
    }
}

} // namespace

QString vn_getTreeDlgPixmapName(int editingStatus, int, int owner, bool withSpouse, bool, bool)
{
    switch (editingStatus) {
    case 1: return QStringLiteral("ICON_AUSGEFUELLT");
    case 2: return ownerKey(owner, withSpouse);
    case 3: return QStringLiteral("ICON_GENERIERT");
    case 5: return QStringLiteral("ICON_DUE");
    default: return QString();
    }
}
