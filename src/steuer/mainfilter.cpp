#include "steuer/mainfilter.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "base/log/vnlog.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/mainfilterkeys.h"
#include "plausi/navieditingstatus.h"
#include "interview/personenlist.h"

#include <QHash>

#include <functional>

namespace {

// The state every rule of one call reads.
struct FilterContext
{
    bool smallApplication = false;
    bool mode4 = false;
    bool separateDetermination = false;
    bool orderSp = false;
};

using NodeRule = std::function<bool(const FilterContext&)>;

bool F(unsigned mask)
{
    return isMainFilterBitSet(mask);
}

NodeRule bits(unsigned mask)
{
    return [mask](const FilterContext&) { return F(mask); };
}

// In mode 4 only the separate determination shows the node; elsewhere the
// filter bits do.
NodeRule determinationOr(unsigned mask)
{
    return [mask](const FilterContext& c) { return c.mode4 ? c.separateDetermination : F(mask); };
}

const QHash<int, NodeRule>& nodeRules()
{
    static const QHash<int, NodeRule> rules = [] {
        QHash<int, NodeRule> table;
        const auto add = [&table](std::initializer_list<int> ids, const NodeRule& rule) {
            for (int id : ids)
                table.insert(id, rule);
        };
        add({3067, 8840, 8848, 8856, 9024, 9032, 9048, 9056, 9064, 9072, 9792, 9800},
            [](const FilterContext&) { return false; });
        add({4192, 7424, 7680, 24832}, [](const FilterContext& c) { return !c.smallApplication; });
        add({4840}, [](const FilterContext& c) { return c.smallApplication; });
        add({4368, 4464}, [](const FilterContext& c) { return F(0x2000) || c.smallApplication; });
        add({4608, 4624}, [](const FilterContext& c) { return F(0x1) || c.smallApplication; });
        add({4768, 4784, 4792, 4800}, bits(0x1));
        add({7776}, bits(0x2));
        add({7616}, bits(0x4));
        add({5120, 7568}, bits(0x10));
        add({5632, 5648, 5696, 5896, 5904, 5920}, bits(0x100));
        add({7472}, bits(0x200));
        add({7504}, bits(0x400));
        add({8448, 8464, 8592, 8608, 8624}, bits(0x800));
        add({7792}, bits(0x1000));
        add({7600, 7808, 7840, 7888, 7920}, bits(0x2000));
        add({7760}, bits(0x4000));
        add({7824}, [](const FilterContext&) { return F(0x2) || F(0x4000); });
        add({7664}, bits(0x8000));
        add({7648}, bits(0x10000));
        add({6960}, bits(0x40000));
        add({7040}, bits(0x80000));
        add({6944}, bits(0x100000));
        add({7008}, bits(0x200000));
        add({7168}, bits(0x400000));
        add({6976}, bits(0x800000));
        add({4736, 4744}, bits(0x1000000));
        add({6912}, [](const FilterContext& c) { return F(0x17C09E8) || (!c.orderSp && F(0x800000)); });
        add({5376}, determinationOr(0xE0));
        add({5424}, determinationOr(0x20));
        add({6432}, determinationOr(0x40));
        add({6672}, determinationOr(0x80));
        add({6160, 6224}, determinationOr(0x8));
        add({6144}, [](const FilterContext& c) {
            return c.mode4 ? c.separateDetermination : F(c.orderSp ? 0x800008 : 0x8);
        });
        add({10032, 10240, 10496, 10752, 11008},
            [](const FilterContext& c) { return c.mode4 && !c.separateDetermination; });
        add({11264}, [](const FilterContext& c) { return c.separateDetermination; });
        add({9256}, [](const FilterContext&) {
            const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
            return persons && persons->beideEintragenFuerAbgabe();
        });
        add({9424}, [](const FilterContext&) { return !GetGlobal()->isNUVVersion(); });
        return table;
    }();
    return rules;
}

} // namespace

bool isMainFilterBitSet(unsigned mask)
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return false;
    if (KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG) && !(steuer->getFlags() & Steuer::kMainFilterAppliesFlag))
        return false;
    return (quint32(steuer->getMainFilter()) & mask) != 0;
}

bool isFilterNodeVisible(int nodeId)
{
    const auto rule = nodeRules().constFind(nodeId);
    if (rule == nodeRules().constEnd())
        return true;
    FilterContext context;
    const int kind = GetGlobal()->WelcherFreibetrag();
    context.smallApplication = KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG) && kind == KLEINER_FREIBETRAG;
    context.mode4 = KVO::Project::isModiActive(PROGRAM_MODE::EST_KORVENNA);
    context.separateDetermination = context.mode4 && kind == GESONDERTE_FESTSTELLUNG;
    context.orderSp = vnNaviBaseNode::getOrderMode() == QLatin1String("sp");
    return (*rule)(context);
}

unsigned getMainFilterKey(const QString& key)
{
    const unsigned mask = mainFilterKeyMask(key);
    if (!mask)
        vn_logWarning(QStringLiteral("Parameter %1 kann nicht gemappt werden.").arg(key));
    return mask;
}

int countThemesWithStatus(int status)
{
    vnNaviTreeBase_* tree = vnNaviTree_::getTree();
    vnNaviNode* root = tree ? tree->getRoot() : nullptr;
    if (!root)
        return 0;
    NaviEditingStatus::update(*tree, ProjektIndex::activeIndex());
    const bool determination = KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY);
    int count = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        const vnNaviNode* topic = root->childAt(i);
        if (topic->isVisible() && topic->getEditingStatus() == status
            && (determination || isFilterNodeVisible(topic->getId())))
            ++count;
    }
    return count;
}
