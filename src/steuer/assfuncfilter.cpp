// Script functions about the main filter and the navigation's topics.
#include "steuer/assfunc.h"

#include "core/case/steuer.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "core/text/literaltext.h"
#include "plausi/navieditingstatus.h"
#include "steuer/mainfilter.h"

#include <QtAlgorithms>

namespace {

// The main-filter entries: bits 0 to 24, bit 17 unused.
constexpr unsigned kFilterEntries = 0x1FFFFFF & ~0x20000u;

// isMainFilter (72): the key's bits against the case's main filter.
void isMainFilter(AssiUserCall& call)
{
    const QString key = LiteralText::resolve(call.args);
    // The corrections of a notice (mode 4) have no such topics.
    static const QStringList notInMode4{QStringLiteral("KV"), QStringLiteral("GE"), QStringLiteral("LF"),
                                        QStringLiteral("RE"), QStringLiteral("SO"), QStringLiteral("AUS")};
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST_KORVENNA) && notInMode4.contains(key)) {
        setTruth(call, false);
        return;
    }
    const unsigned mask = getMainFilterKey(key);
    const Steuer* steuer = GetSteuerPtr(call.slot);
    setTruth(call, steuer && (quint32(steuer->getMainFilter()) & mask) != 0);
}

// isFilterNode (73): the node rule for a node id.
void isFilterNode(AssiUserCall& call)
{
    bool ok = false;
    const int id = LiteralText::resolve(call.args).toInt(&ok, 10);
    setTruth(call, ok && isFilterNodeVisible(id));
}

// countInactiveFilterEntries (44): the entries of the active case's main
// filter that were not chosen.
void countInactiveFilterEntries(AssiUserCall& call)
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const unsigned clear = steuer ? kFilterEntries & ~quint32(steuer->getMainFilter()) : 0;
    setNumber(call, steuer ? qPopulationCount(clear) : 0);
}

// countThemesFilled (45), countThemesUnchecked (46), countThemesError (47).
void countThemes(AssiUserCall& call)
{
    const QString& name = call.name;
    if (name == QLatin1String("countThemesFilled"))
        setNumber(call, countThemesWithStatus(NaviEditingStatus::Filled) + countThemesWithStatus(7));
    else if (name == QLatin1String("countThemesUnchecked"))
        setNumber(call, countThemesWithStatus(NaviEditingStatus::Unchecked) + countThemesWithStatus(6));
    else
        setNumber(call, countThemesWithStatus(NaviEditingStatus::Error));
}

const AssiUserHandlerRegistration s_isMainFilter{{72}, isMainFilter};
const AssiUserHandlerRegistration s_isFilterNode{{73}, isFilterNode};
const AssiUserHandlerRegistration s_inactive{{44}, countInactiveFilterEntries};
const AssiUserHandlerRegistration s_themes{{45, 46, 47}, countThemes};

} // namespace
