/*
 * Translates start codes to program modes and back by searching one table from the top, so a new
 * pair needs one entry and the first match wins in both directions.
 */
#include "core/params/startcode.h"

#include "core/project/programmode.h"

namespace {

struct StartCode
{
    const char* code;
    unsigned long mode;
};

const StartCode startCodes[] = {
    {"EST", PROGRAM_MODE::EST},
    {"FB", PROGRAM_MODE::FREIBETRAG},
    {"KOR", PROGRAM_MODE::EST_KORVENNA},
    {"GEF", PROGRAM_MODE::GEF_ONLY},
    {"UST", PROGRAM_MODE::UST},
    {"GEW", PROGRAM_MODE::GEWST},
    {"EUR", PROGRAM_MODE::EUE},
    {"PLAN", PROGRAM_MODE::STEUERPLANUNG},
    {"MAND", PROGRAM_MODE::MANDANTEN},
    {"BN", PROGRAM_MODE::BRUTTO_NETTO},
    {"VOR", PROGRAM_MODE::EST_VORSCHAU},
    {"USTVA", PROGRAM_MODE::UST_VA},
    {"ZMZ", PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG},
    {"ZMM", PROGRAM_MODE::MINIJOB},
    {"MV", PROGRAM_MODE::MANDVERW},
    {"FABU", PROGRAM_MODE::FAHRTENBUCH},
};

} // namespace

unsigned long vn_getProgrammmodeForStartcode(const QString& startcode)
{
    for (const StartCode& entry : startCodes) {
        // Both "fabu" and "FABU" find the last entry.
        if (startcode.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return entry.mode;
    }
    return 0;
}

QString vn_getStartcodeForProgrammmode(unsigned long mode)
{
    for (const StartCode& entry : startCodes) {
        // Exact comparison, no bit test: two modes combined, such as 0x1 | 0x80 = 0x81, match no
        // entry and give the empty string.
        if (entry.mode == mode)
            return QString::fromLatin1(entry.code);
    }
    return QString();
}
