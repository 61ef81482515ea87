#include "core/case/hortelprojectinfoprogramdata.h"

#include "core/case/casefileversion.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"

namespace {

// Where the case keeps the taxpayer's names.
const QString kFirstNamePath = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kLastNamePath = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");

} // namespace

HortelProjectInfoProgramData::HortelProjectInfoProgramData(const Steuer* steuer)
    : programId(CaseFileVersion::kProgramId),
      majorVersion(CaseFileVersion::kMajorVersion),
      minorVersion(CaseFileVersion::kMinorVersion),
      buildVersion(CaseFileVersion::kBuildVersion),
      preRelease(CaseFileVersion::kPreRelease)
{
    if (!steuer)
        return;
    programMode = steuer->programMode();
    taxYear = steuer->taxYear();
    previousYear = steuer->previousYearMark() || taxYear < CaseFileVersion::kTaxYear;
    firstName = steuer->getValue(kFirstNamePath).toQString();
    lastName = steuer->getValue(kLastNamePath).toQString();
}

QString HortelProjectInfoProgramData::versionText() const
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion).arg(minorVersion).arg(buildVersion);
}

int HortelProjectInfoProgramData::compareVersion(int major, int minor, int build) const
{
    if (majorVersion != major)
        return majorVersion < major ? -1 : 1;
    if (minorVersion != minor)
        return minorVersion < minor ? -1 : 1;
    if (buildVersion != build)
        return buildVersion < build ? -1 : 1;
    return 0;
}
