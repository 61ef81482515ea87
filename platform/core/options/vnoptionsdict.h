#pragma once

#include "core/options/vnoption.h"

#include <QMap>
#include <QStringList>
#include <map>
#include <memory>

class vnOptionGroup;

// The options of one section (or a free-standing dictionary of the same
// kind, such as the properties read from a case file). A lookup never
// creates an option; setData creates it and stores it through the
// dictionary's store function (none: the dictionary lives in memory only).
class vnOptionsDict
{
public:
    explicit vnOptionsDict(const QString& name, vnOption::StoreFunction store = nullptr);
    ~vnOptionsDict();
    vnOptionsDict(const vnOptionsDict&) = delete;
    // Takes over the other dictionary's values (not its option groups).
    vnOptionsDict& operator=(const vnOptionsDict& other);

    const QString& name() const { return m_name; }

    // Null when the option does not exist.
    vnOption* getOption(const QString& key) const;
    bool contains(const QString& key) const { return getOption(key) != nullptr; }
    // The option's value; an empty value (or defaultValue) when it does not exist.
    DatenTyp getData(const QString& key) const;
    DatenTyp getData(const QString& key, const DatenTyp& defaultValue) const;
    // Sets and stores the value.
    void setData(const QString& key, const DatenTyp& value);
    // Sets the value for this session only.
    void setDataNotPersistent(const QString& key, const DatenTyp& value);
    // Takes a value that is already stored (or never will be) without storing it.
    void loadData(const QString& key, const DatenTyp& value);

    // Values of the plain options (not the option groups).
    QMap<QString, DatenTyp> values() const;
    // Replaces every plain option by the given values, in memory.
    void replaceValues(const QMap<QString, DatenTyp>& values);

    // Adds an option group with the given entry keys, or returns the one
    // already there; null when the key names a plain option.
    vnOptionGroup* addGroup(const QString& key, const QStringList& entryKeys);

private:
    vnOption* ensureValueOption(const QString& key);

    QString m_name;
    vnOption::StoreFunction m_store;
    std::map<QString, std::unique_ptr<vnOption>> m_options;
};

// Builds free-standing option dictionaries.
class vnProfileFactory
{
public:
    // A new dictionary owned by the caller: empty, or (empty false) with the
    // values of the option store's section of that name.
    static vnOptionsDict* build(const QString& name, bool empty);
};
