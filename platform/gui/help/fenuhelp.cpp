#include "gui/help/fenuhelp.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "gui/links/vnlinkdispatcher.h"
#include "kvoservices/notavailable/notavailable.h"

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

bool FenuHelp::call(const QString&, int, const QString& page)
{
    return vnLinkDispatcher::dispatch(QStringLiteral("help:///") + page, LinkOrigin::Program);
}

int FenuHelp::find(const QString&, QList<Hit>* results, bool, bool, bool, QProgressBar*, const QString&)
{
    KvoServices::vn_notAvailable(QStringLiteral("KVO::FenuHelp::find"));
    if (results)
        results->clear();
    return 0;
}

} // namespace KVO
