#include "core/script/parserfunction.h"

#include "base/log/vnlog.h"

#include <algorithm>

vnParserfunction::~vnParserfunction() = default;

vnParserfunctionFactory* vnParserfunctionFactory::getParserfunctionFactory()
{
    static vnParserfunctionFactory factory;
    return &factory;
}

vnParserfunction* vnParserfunctionFactory::getFunction(const QString& name, int type) const
{
    for (const Entry& e : m_entries) {
        if (e.type == type && e.name == name)
            return e.function.get();
    }
    return nullptr;
}

bool vnParserfunctionFactory::addFunction(const QString& name, vnParserfunction* function, int type)
{
    std::unique_ptr<vnParserfunction> owned(function);
    if (!owned)
        return false;
    if (getFunction(name, type)) {
        kvo_logAssert(__FILE__, __LINE__,
                      QStringLiteral("Skriptfunktion %1 (Typ %2) ist bereits registriert").arg(name).arg(type));
        return false;
    }
    const auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), type,
                                      [](int t, const Entry& e) { return t < e.type; });
    m_entries.insert(pos, Entry{name, type, std::move(owned)});
    return true;
}

bool vnParserfunctionFactory::removeFunction(const QString& name, int type)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.type == type && e.name == name; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

int vnParserfunctionFactory::call(const QString& name, const QString& args, QString& result, int& ergType,
                                  parseStruct* ps) const
{
    // By index: a function may run a nested script that calls back here.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        vnParserfunction* f = m_entries[i].function.get();
        if (const int handled = f->parse(name, args, result, ergType, ps))
            return handled;
    }
    return 0;
}
