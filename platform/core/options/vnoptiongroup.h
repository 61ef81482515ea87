#pragma once

#include "core/options/vnoption.h"

#include <QMap>
#include <QStringList>
#include <QVector>
#include <map>
#include <memory>
#include <vector>

// An option group used as an array: entries numbered from 1, each holding the
// group's entry keys (and any further keys read from the file). Changes stay
// in memory until write() stores the whole group; writing an entry's option
// stores the group as well.
class vnOptionGroup : public vnOption
{
public:
    using Entry = QMap<QString, DatenTyp>;

    vnOptionGroup(const QString& key, const QStringList& entryKeys, StoreFunction store);
    ~vnOptionGroup() override;

    int arraySize() const { return static_cast<int>(m_entries.size()); }
    // Empty value when the entry or key does not exist.
    DatenTyp getOptionData(const QString& key, int index) const;
    // Null when the entry or key does not exist.
    vnOption* getOption(const QString& key, int index) const;
    // Inserts an empty entry at index (before) or after it (not before); false
    // when the position lies outside the array.
    bool insertArrayItem(int index, bool before);
    // Removes count entries from index on; false when they do not all exist.
    bool removeArrayItem(int index, int count = 1);

    QStringList entryKeys() const { return m_entryKeys; }
    QVector<Entry> entries() const;
    void setEntries(const QVector<Entry>& entries);

private:
    using EntryOptions = std::map<QString, std::unique_ptr<vnOption>>;

    std::unique_ptr<EntryOptions> makeEntry(const Entry& values);

    QStringList m_entryKeys;
    std::vector<std::unique_ptr<EntryOptions>> m_entries;
};
