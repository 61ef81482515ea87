#include "core/options/optionstore.h"

#include "base/dirs/directories.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionobserver.h"
#include "core/options/vnoptionui.h"

namespace KvoPlatformApi {

namespace {

struct GroupDefinition
{
    const char* section;
    const char* name;
    QStringList entryKeys;
};

// The option groups the program uses, with the keys of every entry.
const std::vector<GroupDefinition>& builtInGroups()
{
    static const std::vector<GroupDefinition> groups = {
        {"", "LastDueDirectoriesList", {QStringLiteral("LastDueDirectoriesListModi"),
                                        QStringLiteral("LastDueDirectoriesListDir")}},
        {"", "LastFilesList", {QStringLiteral("LastFilesListFile"), QStringLiteral("LastFilesListModi"),
                               QStringLiteral("LastFilesListTolmcloudId"), QStringLiteral("LastFilesListSaveUser"),
                               QStringLiteral("LastFilesListSaveUserId"), QStringLiteral("LastFilesListTolmcloudFall")}},
    };
    return groups;
}

struct DefaultValue
{
    const char* section;
    const char* key;
    int value;
};

// Values the program starts with while the option file has none: the start
// page is the start centre, a window of its own (0 in the option file: the
// start page inside the main window); the open case is saved every 10
// minutes to the auto-save file beside the user's data (0: never). The
// option "MultiProperty" carries run-time properties of the program, such
// as "isWizzardActive" while a wizard of the data-access export runs.
const DefaultValue builtInValues[] = {
    {"Private", "UseStartcenter", 1},
    {"Private", "MultiProperty", 0},
    {"", "AutoSaveIntervall", 10},
    // The home-finance version to import from, once the user chose to keep
    // the choice: 101 the classic version, anything else the current one.
    {"", "ImportierenVonWelchemZY", 0},
    // The colour scheme (vn_setStyle): 0 the standard colours.
    {"", "DialogsSkin", 0},
};

} // namespace

OptionStore::OptionStore(const QString& path)
    : m_file(path)
{
    for (const QString& name : {QString(), QString(OptionSection::Private), QString(OptionSection::Printer)})
        ensureSection(name);
    m_sections.emplace(filePropertiesSection(),
                       std::make_unique<vnOptionsDict>(filePropertiesSection(), [](const vnOption&) {
                           vnOptionObserver::instance()->notifyChanged();
                       }));
    for (const GroupDefinition& group : builtInGroups())
        ensureSection(QLatin1String(group.section))->addGroup(QLatin1String(group.name), group.entryKeys);
    // Question options exist from the start and ask until the user says not to.
    for (const vnOptionUI* option = vnOptionUI::begin(); option != vnOptionUI::end(); ++option) {
        vnOptionsDict* dict = ensureSection(option->getSection());
        dict->loadData(option->getKey(), DatenTyp(false));
        dict->getOption(option->getKey())->setQuestion();
    }
    for (const DefaultValue& value : builtInValues)
        ensureSection(QLatin1String(value.section))->loadData(QLatin1String(value.key), DatenTyp(value.value));
    load();
}

OptionStore::~OptionStore() = default;

QString OptionStore::defaultPath()
{
    return Directories::settingsDir() + QStringLiteral("/options.ini");
}

vnOptionsDict* OptionStore::section(const QString& name) const
{
    const auto it = m_sections.find(name);
    return it == m_sections.end() ? nullptr : it->second.get();
}

vnOptionsDict* OptionStore::ensureSection(const QString& name)
{
    if (vnOptionsDict* existing = section(name))
        return existing;
    auto dict = std::make_unique<vnOptionsDict>(name, storeFunction(name));
    return m_sections.emplace(name, std::move(dict)).first->second.get();
}

vnOption::StoreFunction OptionStore::storeFunction(const QString& section)
{
    return [this, section](const vnOption& option) {
        if (const auto* group = dynamic_cast<const vnOptionGroup*>(&option)) {
            m_file.writeGroup(section, group->key(), group->entries());
        } else {
            m_file.writeValue(section, option.key(), option.data());
            // The flag goes to the file once it was set; a cleared one is
            // written only to replace a set one.
            const QString flagKey = section + QLatin1Char('/') + option.key();
            if (!option.isQuestion() && (option.dontAskAgain() || m_flagged.contains(flagKey))) {
                m_file.writeValue(section, option.key() + dontAskAgainSuffix(), DatenTyp(option.dontAskAgain()));
                m_flagged.insert(flagKey);
            }
            for (const QString& property : keptProperties()) {
                const QVariant value = option.property(property);
                if (value.isValid())
                    m_file.writeValue(section, option.key() + QLatin1Char('.') + property, DatenTyp(value.toInt()));
            }
        }
        vnOptionObserver::instance()->notifyChanged();
    };
}

void OptionStore::load()
{
    const QMap<QString, OptionFile::Section> sections = m_file.load();
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        vnOptionsDict* dict = ensureSection(it.key());
        const OptionFile::Section& loaded = it.value();
        QString key;
        QString property;
        for (auto value = loaded.values.cbegin(); value != loaded.values.cend(); ++value) {
            if (!value.key().endsWith(dontAskAgainSuffix()) && !splitKeptProperty(value.key(), &key, &property))
                dict->loadData(value.key(), value.value());
        }
        for (auto value = loaded.values.cbegin(); value != loaded.values.cend(); ++value) {
            if (splitKeptProperty(value.key(), &key, &property))
                if (vnOption* option = dict->getOption(key))
                    option->setProperty(property, value.value().toInt());
            if (value.key().endsWith(dontAskAgainSuffix()))
                if (vnOption* option = dict->getOption(value.key().chopped(dontAskAgainSuffix().size()))) {
                    option->setDontAskAgain(value.value().toBool());
                    m_flagged.insert(it.key() + QLatin1Char('/') + option->key());
                }
        }
        for (auto group = loaded.groups.cbegin(); group != loaded.groups.cend(); ++group) {
            if (vnOptionGroup* target = dict->addGroup(group.key(), QStringList()))
                target->setEntries(group.value());
        }
    }
}

bool OptionStore::splitKeptProperty(const QString& fileKey, QString* key, QString* property)
{
    for (const QString& kept : keptProperties()) {
        if (fileKey.size() > kept.size() + 1 && fileKey.endsWith(QLatin1Char('.') + kept)) {
            *key = fileKey.chopped(kept.size() + 1);
            *property = kept;
            return true;
        }
    }
    return false;
}

} // namespace KvoPlatformApi
