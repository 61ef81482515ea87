#include "core/options/vnoptionsdict.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"

#include <utility>

vnOptionsDict::vnOptionsDict(const QString& name, vnOption::StoreFunction store)
    : m_name(name)
    , m_store(std::move(store))
{
}

vnOptionsDict::~vnOptionsDict() = default;

vnOptionsDict& vnOptionsDict::operator=(const vnOptionsDict& other)
{
    if (this != &other)
        replaceValues(other.values());
    return *this;
}

vnOption* vnOptionsDict::getOption(const QString& key) const
{
    const auto it = m_options.find(key);
    return it == m_options.end() ? nullptr : it->second.get();
}

DatenTyp vnOptionsDict::getData(const QString& key) const
{
    return getData(key, DatenTyp());
}

DatenTyp vnOptionsDict::getData(const QString& key, const DatenTyp& defaultValue) const
{
    const vnOption* option = getOption(key);
    return option ? option->data() : defaultValue;
}

vnOption* vnOptionsDict::ensureValueOption(const QString& key)
{
    vnOption* option = getOption(key);
    if (!option)
        return m_options.emplace(key, std::make_unique<vnOption>(key, m_store)).first->second.get();
    if (dynamic_cast<vnOptionGroup*>(option)) {
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("option group %1 [%2] takes no value").arg(key, m_name));
        return nullptr;
    }
    return option;
}

void vnOptionsDict::setData(const QString& key, const DatenTyp& value)
{
    if (vnOption* option = ensureValueOption(key)) {
        option->setData(value);
        option->write();
    }
}

void vnOptionsDict::setDataNotPersistent(const QString& key, const DatenTyp& value)
{
    if (vnOption* option = ensureValueOption(key))
        option->setSessionData(value);
}

void vnOptionsDict::loadData(const QString& key, const DatenTyp& value)
{
    if (vnOption* option = ensureValueOption(key))
        option->setData(value);
}

QMap<QString, DatenTyp> vnOptionsDict::values() const
{
    QMap<QString, DatenTyp> result;
    for (const auto& item : m_options)
        if (!dynamic_cast<const vnOptionGroup*>(item.second.get()))
            result.insert(item.first, item.second->data());
    return result;
}

void vnOptionsDict::replaceValues(const QMap<QString, DatenTyp>& values)
{
    for (auto it = m_options.begin(); it != m_options.end();) {
        if (dynamic_cast<vnOptionGroup*>(it->second.get()))
            ++it;
        else
            it = m_options.erase(it);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        loadData(it.key(), it.value());
}

vnOptionGroup* vnOptionsDict::addGroup(const QString& key, const QStringList& entryKeys)
{
    vnOption* existing = getOption(key);
    if (existing)
        return dynamic_cast<vnOptionGroup*>(existing);
    auto group = std::make_unique<vnOptionGroup>(key, entryKeys, m_store);
    vnOptionGroup* result = group.get();
    m_options.emplace(key, std::move(group));
    return result;
}

vnOptionsDict* vnProfileFactory::build(const QString& name, bool empty)
{
    auto* dict = new vnOptionsDict(name);
    if (!empty)
        if (const vnOptionsDict* section = vnOptionsGlobal::getOptionsDict(name))
            *dict = *section;
    return dict;
}
