#include "gui/application/vncommonapplication.h"

#include "core/case/casefileversion.h"
#include "core/project/project.h"

namespace {

// Extension stem and short description of the case files of each mode; the
// first row whose mask meets the mode wins, the income-tax return is the
// rest. The stems of the income-tax, VAT and trade-tax files are the ones the
// online storage gives its files.
struct CaseFileType
{
    quint32 modeMask;
    const char* stem;
    const char* description;
};

const CaseFileType kFileTypes[] = {
    {PROGRAM_MODE::FAHRTENBUCH, "fabu", "Fahrtenbuch"},
    {PROGRAM_MODE::EUE, "eur", "EÜR"},
    {PROGRAM_MODE::UST, "umsatz", "USt"},
    {PROGRAM_MODE::UST_VA, "ustva", "USt-VA"},
    {PROGRAM_MODE::GEWST, "gewerbe", "GewSt"},
    {PROGRAM_MODE::GEF_ONLY, "gef", "Feststellung"},
    {PROGRAM_MODE::FREIBETRAG, "tolm", "LSt-Ermäßigung"},
    {PROGRAM_MODE::EST_VORSCHAU, "tolm", "ESt-Vorschau"},
    {PROGRAM_MODE::STEUERPLANUNG, "tolm", "Steuerplanung"},
    {PROGRAM_MODE::BRUTTO_NETTO, "brutto", "Brutto-Netto"},
    {PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, "zuzahl", "Zuzahlungsbefreiung"},
    {PROGRAM_MODE::MINIJOB, "minijob", "Minijob"},
    {PROGRAM_MODE::MANDANTEN | PROGRAM_MODE::MANDVERW, "tolm", "Mandanten"},
};
const CaseFileType kIncomeTaxFiles{PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA, "tolm", "ESt"};

const CaseFileType& fileTypeOf(quint32 mode)
{
    for (const CaseFileType& type : kFileTypes) {
        if ((mode & type.modeMask) != 0)
            return type;
    }
    return kIncomeTaxFiles;
}

QString yearText()
{
    return QString::number(CaseFileVersion::kTaxYear);
}

} // namespace

QString vnCommonApplication::getCurrentFileExtensionWithPoint(const PROGRAM_MODE* mode, bool)
{
    const quint32 wanted = mode ? quint32(*mode) : quint32(KVO::Project::getCurrentModi());
    return QLatin1Char('.') + QLatin1String(fileTypeOf(wanted).stem) + yearText();
}

KVO::filterList vnCommonApplication::getFileOpenTypes(int kind)
{
    KVO::filterList types;
    if (kind != 1 && kind != 2)
        return types;
    const int year = CaseFileVersion::kTaxYear - (kind == 2 ? 1 : 0);
    const CaseFileType& type = fileTypeOf(quint32(KVO::Project::getCurrentModi()));
    types.add(QStringLiteral("%1-Dateien %2").arg(QString::fromUtf8(type.description)).arg(year),
              {QStringLiteral("*.%1%2").arg(QLatin1String(type.stem)).arg(year)});
    return types;
}

QString vnCommonApplication::getCurrentFileModiShortFileDescription(PROGRAM_MODE mode)
{
    return QString::fromUtf8(fileTypeOf(quint32(mode)).description) + QLatin1Char(' ') + yearText();
}

QString vnCommonApplication::getCurrentFileModiShortFileDescription(const QString& name, PROGRAM_MODE mode)
{
    const QString description = getCurrentFileModiShortFileDescription(mode);
    return name.isEmpty() ? description : name + QStringLiteral(" - ") + description;
}
