#include "gui/help/fenuhelp.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"

namespace KVO {

QString FenuHelp::getHelpFileName(int id, long mode)
{
    QString base;
    switch (id) {
    case ProgramHelp: base = QStringLiteral("fenuhilfe"); break;
    case SpecialistHelp: base = QStringLiteral("fachhilfe"); break;
    default:
        vn_logAssert(__FILE__, __LINE__, "unknown help file id %d", id);
        return QString();
    }
    if (mode > 0)
        base += QLatin1Char('_') + GlobalInst::mapModi2ShortStr(static_cast<unsigned long>(mode));
    return base + QStringLiteral(".xml");
}

} // namespace KVO
