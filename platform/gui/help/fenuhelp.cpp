#include "gui/help/fenuhelp.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "gui/help/vnhelpbrowser.h"
#include "kvoservices/notavailable/notavailable.h"

#include <QFile>
#include <QRegularExpression>

namespace KVO {

QString FenuHelp::getHelpFileName(int id, long mode)
{
    QString base;
    switch (id) {
    case ProgramHelp: base = QStringLiteral("fenuhilfe"); break;
    case SpecialistHelp: base = QStringLiteral("fachhilfe"); break;
    case LawsHelp: base = QStringLiteral("gesetze"); break;
    case RulingsHelp: base = QStringLiteral("urteile"); break;
    case InstructionsHelp: base = QStringLiteral("verwaltungsanweisungen"); break;
    case FederalCourtHelp: base = QStringLiteral("bfh"); break;
    default:
        vn_logAssert(__FILE__, __LINE__, "unknown help file id %d", id);
        return QString();
    }
    if (mode > 0)
        base += QLatin1Char('_') + GlobalInst::mapModi2ShortStr(static_cast<unsigned long>(mode));
    return base + QStringLiteral(".xml");
}

bool FenuHelp::call(const QString& helpFile, int kind, const QString& page)
{
    constexpr int kProgramPage = 2;
    if (kind != kProgramPage) {
        vn_logWarning(QStringLiteral("Hilfe: Art %1 gibt es nicht").arg(kind));
        return false;
    }
    if (!isHelpFileName(helpFile)) {
        vn_logWarning(QStringLiteral("Hilfe: \"%1\" liegt nicht im Hilfeordner").arg(helpFile));
        return false;
    }
    if (!isHelpPage(page)) {
        vn_logWarning(QStringLiteral("Hilfe: keine Hilfeseite \"%1\"").arg(page));
        return false;
    }
    vnHelpBrowser::instance()->showPage(helpFile, page);
    return true;
}

bool FenuHelp::isHelpFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

bool FenuHelp::isHelpPage(const QString& page)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*\\.html$"));
    return name.match(page).hasMatch() && QFile::exists(QStringLiteral(":/help/") + page);
}

int FenuHelp::find(const QString&, QList<Hit>* results, bool, bool, bool, QProgressBar*, const QString&)
{
    KvoServices::vn_notAvailable(QStringLiteral("KVO::FenuHelp::find"));
    if (results)
        results->clear();
    return 0;
}

} // namespace KVO

bool vn_fenuHelp(QWidget*, int id, long mode)
{
    const int file = id == KVO::FenuHelp::SpecialistHelp ? KVO::FenuHelp::SpecialistHelp : KVO::FenuHelp::ProgramHelp;
    return KVO::FenuHelp::call(KVO::FenuHelp::getHelpFileName(file, mode), 2, KVO::FenuHelp::startPage());
}
