/*
 * Answers the questions that come up around an ELSTER filing: whether the local tax office's
 * folder can be used, which module the build ships and how old it is, and what the options and the
 * case say about advisers. Apart from a few fixed answers, the folder, the options or the case are
 * read afresh on each call, so no results are kept here. The folder checks share one rule: an
 * empty taxOfficeRoot stands for the default root.
 */
#include "elster/checks/kvoelsterversion.h"

#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "elster/taxoffice/taxofficereception.h"
#include "gui/message/vnmessagebox.h"

#include <QRegularExpression>

bool IsElsterSupported()
{
    return true;
}

vnElsterCheckOptions vnElsterCheckOptions::getDefaultValuesFromOtherData()
{
    vnElsterCheckOptions options;
    options.taxOfficeRoot = TaxOfficeFolder::defaultRoot();
    return options;
}

bool isElsterBlocked(const vnElsterCheckOptions& options)
{
    return TaxOfficeReception::isBlocked(
        TaxOfficeFolder(options.taxOfficeRoot.isEmpty() ? TaxOfficeFolder::defaultRoot() : options.taxOfficeRoot));
}

int kvoElsterVersion::checkElster(const vnElsterCheckOptions& options, QString& errorText)
{
    const TaxOfficeFolder folder(options.taxOfficeRoot.isEmpty() ? TaxOfficeFolder::defaultRoot()
                                                                 : options.taxOfficeRoot);
    errorText.clear();
    return folder.prepare(&errorText) ? 1 : 0;
}

int kvoElsterVersion::checkElster(const vnElsterCheckOptions& options, QWidget* parent)
{
    QString reason;
    // Picks the QString overload, which prepares the folder and fills reason; the box follows only
    // when that fails.
    if (checkElster(options, reason) == 1)
        return 1;
    const QString root = options.taxOfficeRoot.isEmpty() ? TaxOfficeFolder::defaultRoot() : options.taxOfficeRoot;
    kvoMessageError(parent,
                    KvoServices::MessageText(QStringLiteral("Das Finanzamt ist nicht erreichbar. %1")).arg(reason).withFileName(root),
                    false, QStringLiteral("ELSTER"));
    return 0;
}

int kvoElsterVersion::checkUpdate(const vnElsterCheckOptions&)
{
    return 1;
}

bool kvoElsterTaxData::isAuthenticationNecessary(int, FormularTypeBase*, ProjektIndex, bool* found)
{
    if (found)
        *found = false;
    return false;
}

bool kvoElsterTaxData::isAngehoerigerSteuerberatenderBerufe(int besitzer, ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return false;
    const auto member = [steuer](const char* path) { return steuer->getValue(QLatin1String(path)).toBool(); };
    const bool taxpayer = member("Aa_[M]\\Aa0001_\\aa1_SteuerberatenderBeruf");
    const bool spouse = member("Aa_[M]\\Aa0006_\\aa6_SteuerberatenderBeruf");
    // Any owner other than 2 or 3 gets the taxpayer's answer. With only the spouse in the
    // profession, 1 gives false while 2 and 3 give true.
    switch (besitzer) {
    case 2: return spouse;
    case 3: return taxpayer || spouse;
    default: return taxpayer;
    }
}

namespace {
const QString kElsterSection = QStringLiteral("Elster");
// Trimming makes an entry of mere blanks count as unset in both adviser checks.
QString adviserOption(const char* key)
{
    return vnOptionsGlobal::getOptionData(QLatin1String(key), kElsterSection).toQString().trimmed();
}
} // namespace

// One entry is enough here, while isMitwirkenderValid needs both: a name without a number is
// filled but not valid.
bool kvoElsterSettings::isMitwirkenderFilled(bool)
{
    return !adviserOption("MitwirkenderName").isEmpty() || !adviserOption("MitwirkenderBeraternummer").isEmpty();
}

bool kvoElsterSettings::isMitwirkenderValid()
{
    // The anchors make the whole entry count: "1234567" passes, "12345678" and "12a" fail, as does
    // an unset number.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,7}$"));
    return !adviserOption("MitwirkenderName").isEmpty()
           && number.match(adviserOption("MitwirkenderBeraternummer")).hasMatch();
}

bool kvoAstLoginData::isAstActive(bool* flag)
{
    if (flag)
        *flag = false;
    return vnTolmCloudUtils::getAbrufstatus() == vnAbrufStatus::Active;
}

QString getElsterVersionString()
{
    // The build names the module it ships (FENU_ELSTER_MODULE).
    return QStringLiteral(FENU_ELSTER_MODULE);
}

// A module text that is not a plain number gives 0, the result of a failed toInt.
int getElsterVersion()
{
    return getElsterVersionString().toInt();
}

int elsterModuleAgeDays(const QString& versionText, const QDate& today)
{
    // "MM" is the month here; "mm" would be minutes.
    const QDate made = QDate::fromString(versionText, QStringLiteral("yyyyMMdd"));
    // A module made on the 1st and checked on the 11th of the same month gives 10; on its own day
    // it gives 0.
    return made.isValid() && made < today ? int(made.daysTo(today)) : 0;
}
