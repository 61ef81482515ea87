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
    {0x4000000, "fabu", "Fahrtenbuch"},
    {0x200, "eur", "EÜR"},
    {0x80, "umsatz", "USt"},
    {0x20000, "ustva", "USt-VA"},
    {0x100, "gewerbe", "GewSt"},
    {0x8, "gef", "Feststellung"},
    {0x2, "tolm", "LSt-Ermäßigung"},
    {0x10000, "tolm", "ESt-Vorschau"},
    {0x400, "tolm", "Steuerplanung"},
    {0x4000, "brutto", "Brutto-Netto"},
    {0x80000, "zuzahl", "Zuzahlungsbefreiung"},
    {0x100000, "minijob", "Minijob"},
    {0x2002000, "tolm", "Mandanten"},
};
const CaseFileType kIncomeTaxFiles{0x5, "tolm", "ESt"};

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

QString vnCommonApplication::getCurrentFileModiShortFileDescription(PROGRAM_MODE mode)
{
    return QString::fromUtf8(fileTypeOf(quint32(mode)).description) + QLatin1Char(' ') + yearText();
}

QString vnCommonApplication::getCurrentFileModiShortFileDescription(const QString& name, PROGRAM_MODE mode)
{
    const QString description = getCurrentFileModiShortFileDescription(mode);
    return name.isEmpty() ? description : name + QStringLiteral(" - ") + description;
}
