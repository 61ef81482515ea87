#include "interview/bundesland.h"

namespace {

struct StateName
{
    const char* shortName;
    const char* longName;
};

// Indexed by code - 1.
const StateName kStates[] = {
    {"SH", "Schleswig-Holstein"}, {"HH", "Hamburg"},          {"NI", "Niedersachsen"},
    {"HB", "Bremen"},             {"NW", "Nordrhein-Westfalen"}, {"HE", "Hessen"},
    {"RP", "Rheinland-Pfalz"},    {"BW", "Baden-Württemberg"}, {"BY", "Bayern"},
    {"SL", "Saarland"},           {"BE", "Berlin"},           {"BB", "Brandenburg"},
    {"MV", "Mecklenburg-Vorpommern"}, {"SN", "Sachsen"},      {"ST", "Sachsen-Anhalt"},
    {"TH", "Thüringen"},
};

} // namespace

bundeslandTYPE toBundeslandType(int code)
{
    return code >= SCHLESWIGHOLSTEIN && code <= THUERINGEN ? static_cast<bundeslandTYPE>(code) : KEINBUNDESLAND;
}

QString MapBundeslandTypeToBundeslandName(int code, bool longName)
{
    const bundeslandTYPE state = toBundeslandType(code);
    if (state == KEINBUNDESLAND)
        return QString();
    const StateName& name = kStates[state - 1];
    return QString::fromUtf8(longName ? name.longName : name.shortName);
}

bundeslandTYPE MapBundeslandNameToBundeslandType(const QString& name, bool)
{
    const QString wanted = name.trimmed();
    for (int code = SCHLESWIGHOLSTEIN; code <= THUERINGEN; ++code) {
        const StateName& state = kStates[code - 1];
        if (wanted.compare(QString::fromUtf8(state.longName), Qt::CaseInsensitive) == 0
            || wanted.compare(QLatin1String(state.shortName), Qt::CaseInsensitive) == 0)
            return static_cast<bundeslandTYPE>(code);
    }
    return KEINBUNDESLAND;
}
