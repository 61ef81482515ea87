#include "core/options/vnoptiongroup.h"

#include "core/data/datentyp.h"

#include <utility>

vnOptionGroup::vnOptionGroup(const QString& key, const QStringList& entryKeys, StoreFunction store)
    : vnOption(key, std::move(store))
    , m_entryKeys(entryKeys)
{
}

vnOptionGroup::~vnOptionGroup() = default;

vnOption* vnOptionGroup::getOption(const QString& key, int index) const
{
    if (index < 1 || index > arraySize())
        return nullptr;
    const EntryOptions& entry = *m_entries[static_cast<size_t>(index - 1)];
    const auto it = entry.find(key);
    return it == entry.end() ? nullptr : it->second.get();
}

DatenTyp vnOptionGroup::getOptionData(const QString& key, int index) const
{
    const vnOption* option = getOption(key, index);
    return option ? option->data() : DatenTyp();
}

bool vnOptionGroup::insertArrayItem(int index, bool before)
{
    const int position = before ? index : index + 1;
    if (position < 1 || position > arraySize() + 1)
        return false;
    m_entries.insert(m_entries.begin() + (position - 1), makeEntry(Entry()));
    return true;
}

bool vnOptionGroup::removeArrayItem(int index, int count)
{
    if (count < 1 || index < 1 || index + count - 1 > arraySize())
        return false;
    const auto first = m_entries.begin() + (index - 1);
    m_entries.erase(first, first + count);
    return true;
}

QVector<vnOptionGroup::Entry> vnOptionGroup::entries() const
{
    QVector<Entry> result;
    for (const auto& entry : m_entries) {
        Entry values;
        for (const auto& item : *entry)
            values.insert(item.first, item.second->data());
        result.append(values);
    }
    return result;
}

void vnOptionGroup::setEntries(const QVector<Entry>& entries)
{
    m_entries.clear();
    for (const Entry& values : entries)
        m_entries.push_back(makeEntry(values));
}

std::unique_ptr<vnOptionGroup::EntryOptions> vnOptionGroup::makeEntry(const Entry& values)
{
    auto entry = std::make_unique<EntryOptions>();
    // Writing one entry's option stores the whole group.
    const StoreFunction storeGroup = [this](const vnOption&) { write(); };
    QStringList keys = m_entryKeys;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!keys.contains(it.key()))
            keys.append(it.key());
    for (const QString& key : qAsConst(keys)) {
        auto option = std::make_unique<vnOption>(key, storeGroup);
        option->setData(values.value(key));
        entry->emplace(key, std::move(option));
    }
    return entry;
}
