#include "gui/help/fenuhelp.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "gui/links/vnlinkdispatcher.h"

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

bool FenuHelp::call(const QString&, int kind, const QString& page)
{
    constexpr int kProgramPage = 2;
    if (kind != kProgramPage) {
        vn_logWarning(QStringLiteral("Hilfe: Art %1 gibt es nicht").arg(kind));
        return false;
    }
    return vnLinkDispatcher::dispatch(QStringLiteral("help:///") + page, LinkOrigin::Program);
}

int FenuHelp::find(const QString&, QList<Hit>* results, bool, bool, bool, QProgressBar*, const QString&)
{
    // Not built yet: the help index comes with the help viewer.
    static bool reported = false;
    if (!reported) {
        reported = true;
        vn_logInfo(QStringLiteral("KVO::FenuHelp::find ist in dieser Ausbaustufe nicht verfügbar"));
    }
    if (results)
        results->clear();
    return 0;
}

} // namespace KVO
