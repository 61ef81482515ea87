#include "mainapp/filter/themefilterentry.h"

#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/vnexecute.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/guide/vnhelppage.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavitree.h"
#include "mainapp/filter/themefiltertexts.h"

#include <algorithm>
#include <array>

namespace {

// The type of a node that is never a topic of the theme filter.
constexpr int kNoThemeType = 10;
// The action and value under which the protocol notes the theme filter.
constexpr int kThemeFilterAction = 903;
constexpr int kThemeFilterValue = 2018;
// Bits 25 to 31 are no topics; every stored filter has them.
constexpr unsigned kAlwaysSet = 0xFE000000;

struct TopicRow
{
    const char* code;
    int flag;
    int group;       // with any order mode but "sp"
    int groupSp;     // with the order mode "sp"; 0: not listed then
    bool onlySp;     // listed only with the order mode "sp"
};

// The topic list in its order. The care topics appear twice: in the
// general expenses with "sp", after the burdens otherwise.
const std::array<TopicRow, 26> kTopics{{
    {"EA", 1, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"KV", 8, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"VV", 256, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"RE", 2048, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"FB0001", 32, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"GE0001", 64, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"LF0001", 128, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"EA0008", 0x1000000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"UNT0001", 0x40000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"PO0001", 0x80000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"WBZ0001", 0x100000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"LE0001", 0x200000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"AUS0000", 0x400000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"SPE0000", 0x800000, KVO::Einkuenfte, KVO::Einkuenfte, false},
    {"KI0000", 0x2000, KVO::PersoenlicheAngaben, KVO::PersoenlicheAngaben, false},
    {"AB0007", 2, 0, KVO::AllgemeineAusgaben, true},
    {"AB0025", 0x4000, 0, KVO::AllgemeineAusgaben, true},
    {"SA0012", 4, KVO::Sonderausgaben, KVO::AllgemeineAusgaben, false},
    {"SA0019", 16, KVO::Sonderausgaben, KVO::AllgemeineAusgaben, false},
    {"SA0004", 512, KVO::Sonderausgaben, KVO::AllgemeineAusgaben, false},
    {"SA0007", 1024, KVO::Sonderausgaben, KVO::AllgemeineAusgaben, false},
    {"AB0023", 4096, KVO::AussergewoehnlicheBelastungen, KVO::AllgemeineAusgaben, false},
    {"AB0007", 2, KVO::PflegeUndHeim, 0, false},
    {"AB0025", 0x4000, KVO::PflegeUndHeim, 0, false},
    {"SA0017", 0x8000, KVO::SonstigeAngaben, KVO::SonstigeAngaben, false},
    {"SA0018", 0x10000, KVO::SonstigeAngaben, KVO::SonstigeAngaben, false},
}};

bool countsAsTheme(const vnNaviBaseNode* node, const QString& code)
{
    if (!node || node->getType() == kNoThemeType || (!code.isEmpty() && node->getName() != code))
        return false;
    const QString condition = node->getModusCondition();
    return condition.isEmpty() || vn_execute(condition) == 0;
}

bool startsWithAny(const vnPath& path, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        const vnPath parsed = vnPath::parse(prefix);
        if (parsed.isValid() && path.startsWith(parsed))
            return true;
    }
    return false;
}

// The topic is open: the input form on screen edits one of its records,
// or the guide stands at a page whose forms do.
bool isCurrent(const QStringList& dbPaths)
{
    const Verwaltung* stack = GetFensterStack(1);
    const zWinDialog* top = stack ? stack->GetTop() : nullptr;
    const DatenBase* data = top ? top->GetEditDatenPtr() : nullptr;
    if (data && startsWithAny(vnPath::parse(data->GetPath(0)), dbPaths))
        return true;
    const vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    const vnHelpPage* page = factory ? factory->getHelpPage() : nullptr;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!vnOptionsGlobal::getBoolOption(OptionKey::Lotse) || !page || !tree || page->getDlgPath().isEmpty())
        return false;
    const vnNaviNode* node = tree->getNode(page->getDlgPath());
    for (int i = 0; node && i < node->childCount(); ++i) {
        const vnNaviNode* child = node->childAt(i);
        if (child->isVisible() && startsWithAny(child->getDatapath(), dbPaths))
            return true;
    }
    return false;
}

} // namespace

namespace KVO {

QString themeFilterGroupCaption(int group)
{
    switch (group) {
    case PersoenlicheAngaben:
        return QStringLiteral("Persönliche Angaben");
    case AllgemeineAusgaben:
        return QStringLiteral("Allgemeine Ausgaben");
    case PflegeUndHeim:
        return QStringLiteral("Pflege und Heimunterbringung");
    case Sonderausgaben:
        return QStringLiteral("Sonderausgaben");
    case AussergewoehnlicheBelastungen:
        return QStringLiteral("Außergewöhnliche Belastungen");
    case SonstigeAngaben:
        return QStringLiteral("Sonstige Angaben");
    case Einkuenfte:
        return QStringLiteral("Einkünfte");
    default:
        return QString();
    }
}

const vnNaviBaseNode* findThemeFilterNode(const QString& code, const vnNaviBaseNode* start)
{
    if (!start)
        return nullptr;
    for (int i = 0; i < start->childCount(); ++i) {
        if (countsAsTheme(start->childAt(i), code))
            return start->childAt(i);
    }
    // Only the root is searched one level deeper.
    if (start->getParent())
        return nullptr;
    for (int i = 0; i < start->childCount(); ++i) {
        const vnNaviBaseNode* child = start->childAt(i);
        if (!countsAsTheme(child, QString()))
            continue;
        for (int j = 0; j < child->childCount(); ++j) {
            if (countsAsTheme(child->childAt(j), code))
                return child->childAt(j);
        }
    }
    return nullptr;
}

ThemeFilterEntry::ThemeFilterEntry(int flag, int group, const QString& code, ProjektIndex index)
    : flag(flag), group(group), code(code)
{
    const vnNaviBaseNode* node = findThemeFilterNode(code, vnNaviBaseNode::getTree());
    if (!node) {
        if (!vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI")))
            vn_logAssert("mainapp\\filter\\themefilterentry", __LINE__, "%s", "l_baseNode");
        return;
    }
    caption = vn_replaceMacroText(node->getThemeFilterTitle(vnNaviBaseNode::getOrderMode()));
    tooltip = vn_replaceMacroText(ThemeFilterTexts::tooltip(flag));

    Steuer* steuer = GetSteuerPtr(index);
    if (steuer) {
        filled = steuer->isFilterFilled(flag);
        dbPaths = steuer->getDBPathesOfFilter(flag);
        if (!filled)
            current = isCurrent(dbPaths);
    }
    checked = filled || current || (quint32(steuer ? steuer->getMainFilter() : Steuer::kNoFilter) & unsigned(flag));
}

} // namespace KVO

QList<KVO::ThemeFilterEntry> buildThemeFilterEntries(ProjektIndex index)
{
    const bool sp = vnNaviBaseNode::getOrderMode() == QLatin1String("sp");
    QList<KVO::ThemeFilterEntry> entries;
    for (const TopicRow& row : kTopics) {
        const int group = sp ? row.groupSp : row.group;
        if (group == 0)
            continue;
        KVO::ThemeFilterEntry entry(row.flag, group, QLatin1String(row.code), index);
        if (entry.isValid())
            entries.append(entry);
    }
    return entries;
}

int countHiddenThemes(ProjektIndex index)
{
    const QList<KVO::ThemeFilterEntry> entries = buildThemeFilterEntries(index);
    return int(std::count_if(entries.cbegin(), entries.cend(), [](const KVO::ThemeFilterEntry& e) { return !e.checked; }));
}

unsigned computeThemeFilterMask(const QList<KVO::ThemeFilterEntry>& entries)
{
    unsigned mask = 0;
    for (const KVO::ThemeFilterEntry& entry : entries) {
        if (entry.isValid() && (entry.filled || entry.current || entry.checked))
            mask |= unsigned(entry.flag);
    }
    return mask | kAlwaysSet;
}

bool applyThemeFilter(ProjektIndex index, const QList<KVO::ThemeFilterEntry>& entries)
{
    const unsigned mask = computeThemeFilterMask(entries);
    Steuer* steuer = GetSteuerPtr(index);
    if (steuer && quint32(steuer->getMainFilter()) != mask) {
        steuer->setMainFilter(int(mask));
        logThemeFilter(index, entries);
    }
    return true;
}

void logThemeFilter(ProjektIndex index, const QList<KVO::ThemeFilterEntry>& entries)
{
    if (Protokoll_* protocol = index.GetProtokoll())
        protocol->Add(kThemeFilterAction, kThemeFilterValue, QString::number(computeThemeFilterMask(entries)));
}

bool isThemeFilterStepNeeded(ProjektIndex index)
{
    if (!vnOptionsGlobal::getBoolOption(QStringLiteral("Themefilter"))
        || !KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL))
        return false;
    const Protokoll_* protocol = index.GetProtokoll();
    return !protocol || !protocol->isThemefilterCalled(kThemeFilterValue);
}
