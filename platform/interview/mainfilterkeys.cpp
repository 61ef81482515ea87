#include "interview/mainfilterkeys.h"

#include <array>

namespace {

struct KeyMask
{
    unsigned mask;
    const char* keys[3];
};

// In the order the keys are compared; the first match wins.
const std::array<KeyMask, 25> kKeys{{
    {0x2000, {"KI", "MAINFILTER_KI"}},
    {0x1, {"EA", "AN", "MAINFILTER_EA"}},
    {0x1000000, {"EA8", "MAINFILTER_EA8"}},
    {0x8, {"KV", "MAINFILTER_KAP"}},
    {0x20, {"FB", "MAINFILTER_FB_FB"}},
    {0x40, {"GE", "MAINFILTER_FB_GE"}},
    {0x80, {"LF", "MAINFILTER_FB_LF"}},
    {0x100, {"VV", "FW", "MAINFILTER_IMM"}},
    {0x800, {"RE", "MAINFILTER_RE"}},
    {0x1FC00E0, {"SO", "MAINFILTER_SO"}},
    {0x2, {"AB7", "MAINFILTER_AB7"}},
    {0x4, {"SA12", "MAINFILTER_SA12"}},
    {0x10, {"SA19", "MAINFILTER_SA19"}},
    {0x200, {"SA4", "MAINFILTER_SA4"}},
    {0x400, {"SA7", "MAINFILTER_SA7"}},
    {0x1000, {"AB23", "MAINFILTER_AB23"}},
    {0x4000, {"AB25", "MAINFILTER_AB25"}},
    {0x8000, {"SA17", "MAINFILTER_SA17"}},
    {0x10000, {"SA18", "MAINFILTER_SA18"}},
    {0x40000, {"UNT1", "MAINFILTER_UNT1"}},
    {0x80000, {"PO1", "MAINFILTER_PO1"}},
    {0x100000, {"WBZ1", "MAINFILTER_WBZ1"}},
    {0x200000, {"LE1", "MAINFILTER_LE1"}},
    {0x400000, {"AUS0", "MAINFILTER_AUS0"}},
    {0x800000, {"SPE0", "MAINFILTER_SPE0"}},
}};

} // namespace

unsigned mainFilterKeyMask(const QString& key)
{
    for (const KeyMask& entry : kKeys) {
        if (key == QString::number(entry.mask))
            return entry.mask;
        for (const char* name : entry.keys) {
            if (name && key == QLatin1String(name))
                return entry.mask;
        }
    }
    return 0;
}
