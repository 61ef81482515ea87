#include "core/params/startcode.h"

namespace {

struct StartCode
{
    const char* code;
    unsigned long mode;
};

const StartCode startCodes[] = {
    {"EST", 0x1},      {"FB", 0x2},         {"KOR", 0x4},     {"GEF", 0x8},        {"UST", 0x80},
    {"GEW", 0x100},    {"EUR", 0x200},      {"PLAN", 0x400},  {"MAND", 0x2000},    {"BN", 0x4000},
    {"VOR", 0x10000},  {"USTVA", 0x20000},  {"ZMZ", 0x80000}, {"ZMM", 0x100000},   {"MV", 0x2000000},
    {"FABU", 0x4000000},
};

} // namespace

unsigned long vn_getProgrammmodeForStartcode(const QString& startcode)
{
    for (const StartCode& entry : startCodes) {
        if (startcode.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return entry.mode;
    }
    return 0;
}

QString vn_getStartcodeForProgrammmode(unsigned long mode)
{
    for (const StartCode& entry : startCodes) {
        if (entry.mode == mode)
            return QString::fromLatin1(entry.code);
    }
    return QString();
}
