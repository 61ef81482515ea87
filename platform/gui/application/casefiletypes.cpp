/*
 * Builds the endings, dialog filters and descriptions of case files from two sources: the mode's
 * entry in ModeFactsTable and the tax year. An ending is a point, the entry's stem and the year;
 * for last year's files one is subtracted from the year.
 */
#include "gui/application/vncommonapplication.h"

#include "core/case/casefileversion.h"
#include "core/project/modefacts.h"
#include "core/project/project.h"

namespace {

QString yearText()
{
    return QString::number(CaseFileVersion::kTaxYear);
}

} // namespace

QString vnCommonApplication::getCurrentFileExtensionWithPoint(const PROGRAM_MODE* mode, bool)
{
    // A null mode stands for the mode of the current project.
    const quint32 wanted = mode ? quint32(*mode) : quint32(KVO::Project::getCurrentModi());
    return QLatin1Char('.') + QLatin1String(ModeFactsTable::caseFilesOf(wanted).fileStem) + yearText();
}

KVO::filterList vnCommonApplication::getFileOpenTypes(int kind)
{
    KVO::filterList types;
    // 1 asks for this tax year, 2 for the one before; any other kind gives an empty list. With a
    // tax year of 2017, kind 2 yields patterns ending in 2016.
    if (kind != 1 && kind != 2)
        return types;
    const int year = CaseFileVersion::kTaxYear - (kind == 2 ? 1 : 0);
    const ModeFacts& type = ModeFactsTable::caseFilesOf(quint32(KVO::Project::getCurrentModi()));
    types.add(QStringLiteral("%1-Dateien %2").arg(QString::fromUtf8(type.fileDescription)).arg(year),
              {QStringLiteral("*.%1%2").arg(QLatin1String(type.fileStem)).arg(year)});
    return types;
}

QString vnCommonApplication::getModiActiveFileExtensionWithPoint(bool lastYear, bool* ok, bool)
{
    const ModeFacts& type = ModeFactsTable::caseFilesOf(quint32(KVO::Project::getCurrentModi()));
    const QLatin1String stem(type.fileStem);
    if (ok)
        *ok = !stem.isEmpty();
    // Without a stem the result would be a bare point and year, such as ".2017", so the empty text
    // is returned instead.
    if (stem.isEmpty())
        return QString();
    return QLatin1Char('.') + stem + QString::number(CaseFileVersion::kTaxYear - (lastYear ? 1 : 0));
}

KVO::filterList getFileTypeLastYearActMode(bool* ok)
{
    KVO::filterList types = vnCommonApplication::getFileOpenTypes(2);
    if (ok)
        *ok = !types.isEmpty();
    return types;
}

QString vnCommonApplication::getCurrentFileModiShortFileDescription(PROGRAM_MODE mode)
{
    return QString::fromUtf8(ModeFactsTable::caseFilesOf(quint32(mode)).fileDescription) + QLatin1Char(' ') + yearText();
}

QString vnCommonApplication::getCurrentFileModiShortFileDescription(const QString& name, PROGRAM_MODE mode)
{
    const QString description = getCurrentFileModiShortFileDescription(mode);
    // A name goes in front, as in "<name> - <description> <year>"; an empty one leaves no stray
    // hyphen.
    return name.isEmpty() ? description : name + QStringLiteral(" - ") + description;
}
