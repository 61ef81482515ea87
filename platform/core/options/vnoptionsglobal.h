#pragma once

#include "core/options/vnoptionobserver.h"

#include <QMap>
#include <QString>

class DatenTyp;
class vnOption;
class vnOptionUI;
class vnOptionsDict;

namespace KvoPlatformApi {
class OptionStore;
}

// The program's options, keyed by name and section ("Private", "Printer",
// "FileProperties", the empty default section, ...). Persistent values live in
// the option file (OptionStore); session values lie on top of them in memory
// until the program ends. The store is made on first use. A lookup never
// creates an option; absent options read as empty values and false.
class vnOptionsGlobal
{
public:
    // Null when the option does not exist; option groups come back as
    // vnOptionGroup. The pointer is valid until releaseStore().
    static vnOption* getOption(const QString& key, const QString& section = QString());
    // Options have no activation status here: the same as getOption.
    static vnOption* getOptionWithoutStatusCheck(const QString& key, const QString& section = QString())
    {
        return getOption(key, section);
    }
    static bool getBoolOption(const QString& key, const QString& section = QString());
    // What the user sees of a question option; null for other options.
    static const vnOptionUI* getOptionUI(const QString& key, const QString& section = QString());
    static DatenTyp getOptionData(const QString& key, const QString& section = QString());
    // The option exists and holds the value (numbers compared by amount).
    static bool isOptionData(const DatenTyp& value, const QString& key, const QString& section = QString());

    // Sets the value and keeps it for later runs.
    static void updateOptionData(const DatenTyp& value, const QString& key, const QString& section = QString());
    // Sets the value until the program ends; the option file keeps its value.
    static void updateOptionDataNotPersistent(const DatenTyp& value, const QString& key,
                                              const QString& section = QString());

    // Tells the option lists (the options dialog, the observers) that the
    // option changed; the flag is not read.
    static void updateList(vnOption* option, bool flag);

    // The options of a section; null for a section that does not exist.
    static vnOptionsDict* getOptionsDict(const QString& section);
    static vnOptionObserver* getOptionObserver() { return vnOptionObserver::instance(); }

    // The edition code (start parameter "progid") matches the pattern, where
    // "*" stands for any text (also none) and everything else for itself.
    static bool isProg(const QString& pattern);
    // A component switch is on: the start parameter of that name ("-NAME=0" or
    // "-NAME=1") wins over the option of that name in the default section,
    // which wins over the built-in default (ComponentSwitches).
    static bool isComponent(const QString& name);

    // The properties of the open case ("FileProperties"), for the case store
    // to save with the case and to restore when a case is loaded.
    static QMap<QString, DatenTyp> filePropertiesSnapshot();
    static void replaceFileProperties(const QMap<QString, DatenTyp>& properties);

    static KvoPlatformApi::OptionStore& store();
    // Drops the process-wide store (and every vnOption pointer handed out);
    // the next call reads the option file again.
    static void releaseStore();
};
