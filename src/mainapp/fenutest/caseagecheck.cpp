#include "mainapp/fenutest/caseagecheck.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/datehelper.h"

#include <QStringList>

namespace {

const unsigned kDefaultMaximumAge = 5;

} // namespace

void checkTestModeCaseAge(const QString& subMode)
{
    const QStringList parts = subMode.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 2) {
        vn_logFatalError(
            QStringLiteral("Test-Mode-String hat nicht den Aufbau <Testname>.<maximales Fallalter in Tagen>"));
        return;
    }
    bool isNumber = false;
    unsigned maximumAge = parts.at(1).toUInt(&isNumber, 10);
    if (!isNumber) {
        vn_logFatalError(QStringLiteral("Die Anzahl der Tage im Test-Mode-String ist keine Zahl. Test wird "
                                        "fortgeführt mit dem Default von 5 Tagen"));
        maximumAge = kDefaultMaximumAge;
    }
    const vnOptionsDict* info = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties);
    if (!info) {
        vn_logFatalError(QStringLiteral("Kein Fallinfo-Dict"));
        return;
    }
    const QDate limit = DateHelper::incDate(QDate::currentDate(), -int(maximumAge), 0, 0);
    // A case that keeps no creation date counts as too old.
    const QDate created = info->getData(QStringLiteral("FallErstelltAmDatum")).toDate();
    if (!created.isValid() || created < limit) {
        vn_logError(QStringLiteral("Fall ist älter als %1 Tage. Er wurde erstellt am %2 mit der Version (%3).")
                        .arg(maximumAge)
                        .arg(DateHelper::getString(created),
                             info->getData(QStringLiteral("FallErstelltMitVersion")).toQString()));
    }
    const QString origin = info->getData(QStringLiteral("FallHerkunftIntern")).toQString();
    if (!origin.toLower().startsWith(QLatin1String("neu"))) {
        vn_logWarning(
            QStringLiteral("Fall wurde nicht neu angelegt, sondern stammt aus einer Datenübernahme (%1).").arg(origin));
    }
    if (info->getData(QStringLiteral("Musterfall")).isNotEmptyValue())
        vn_logError(QStringLiteral("Fall wurde mittels Musterfallkonfigurator erstellt."));
    if (info->getData(QStringLiteral("VaStFall")).isNotEmptyValue())
        vn_logError(QStringLiteral("Fall wurde mittels Musterfallkonfigurator (VaSt) erstellt."));
}
