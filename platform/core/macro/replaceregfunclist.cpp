#include "core/macro/replaceregfunclist.h"

#include "base/log/vnlog.h"
#include "core/macro/enginemacros.h"
#include "core/macro/replacedef.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Registrations
{
    std::vector<const vnReplaceRegFuncList*> lists;
    int generation = 0;
};

Registrations& registrations()
{
    static Registrations r;
    return r;
}

// The macros built from the registrations of one generation.
struct Table
{
    int generation = -1;
    std::vector<std::unique_ptr<ReplaceDefBase>> sets;
    QHash<QString, const ReplaceDef*> byName;
    int longestName = 0;

    void add(std::unique_ptr<ReplaceDefBase> set)
    {
        for (const ReplaceDef& d : set->definitions()) {
            if (byName.contains(d.getName())) {
                kvo_logAssert(__FILE__, __LINE__,
                              QStringLiteral("Makro %1 aus %2 ist schon vergeben").arg(d.getName(), set->setName()));
                continue;
            }
            byName.insert(d.getName(), &d);
            longestName = qMax(longestName, d.getName().size());
        }
        sets.push_back(std::move(set));
    }
};

const Table& table()
{
    static Table t;
    const Registrations& r = registrations();
    if (t.generation == r.generation)
        return t;
    t = Table();
    t.generation = r.generation;
    auto engine = std::make_unique<ReplaceDefBase>(QStringLiteral("000_Engine"));
    registerEngineMacros(*engine);
    t.add(std::move(engine));
    std::vector<const vnReplaceRegFuncList*> lists = r.lists;
    std::stable_sort(lists.begin(), lists.end(),
                     [](const vnReplaceRegFuncList* a, const vnReplaceRegFuncList* b) { return a->name() < b->name(); });
    for (const vnReplaceRegFuncList* list : lists) {
        auto set = std::make_unique<ReplaceDefBase>(list->name());
        list->init()(*set);
        t.add(std::move(set));
    }
    return t;
}

} // namespace

vnReplaceRegFuncList::vnReplaceRegFuncList(const char* name, InitFunc init) : m_name(name), m_init(init)
{
    Registrations& r = registrations();
    r.lists.push_back(this);
    ++r.generation;
}

vnReplaceRegFuncList::~vnReplaceRegFuncList()
{
    Registrations& r = registrations();
    r.lists.erase(std::remove(r.lists.begin(), r.lists.end(), this), r.lists.end());
    ++r.generation;
}

namespace MacroRegistry {

const ReplaceDefBase* findSet(const QString& name)
{
    for (const auto& set : table().sets) {
        if (set->setName() == name)
            return set.get();
    }
    return nullptr;
}

const ReplaceDef* findMacro(const QString& name)
{
    return table().byName.value(name);
}

const ReplaceDef* longestMatch(const QString& text, int pos)
{
    const Table& t = table();
    int end = pos + 1;
    while (end < text.size() && end - pos < t.longestName
           && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
        ++end;
    for (; end > pos + 1; --end) {
        if (const ReplaceDef* d = t.byName.value(text.mid(pos, end - pos)))
            return d;
    }
    return nullptr;
}

} // namespace MacroRegistry
