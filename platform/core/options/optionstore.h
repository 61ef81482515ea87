#pragma once

#include "core/options/optionfile.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"

#include <QSet>
#include <QStringList>
#include <QString>

#include <map>
#include <memory>

namespace KvoPlatformApi {

// The sections of the options: loaded from the option file, changed in
// memory, and written back as they are stored (to the disk once control is
// back in the event loop, OptionFile). The sections "", "Private" and
// "Printer", the built-in option groups and the question options
// (vnOptionUI) always exist. "FileProperties" holds the properties of the
// open case in memory; the case store loads and saves them with the case,
// the option file never sees them.
class OptionStore
{
public:
    explicit OptionStore(const QString& path);
    ~OptionStore();
    OptionStore(const OptionStore&) = delete;
    OptionStore& operator=(const OptionStore&) = delete;

    // "options.ini" in the settings folder.
    static QString defaultPath();
    static QString filePropertiesSection() { return OptionSection::FileProperties; }
    // The key beside an option's own that keeps its don't-ask-again flag.
    static QString dontAskAgainSuffix() { return QStringLiteral("_NichtMehrFragen"); }
    // The properties of an option object that the file keeps, as numbers,
    // beside the option's own key ("<key>.<property>"): the row count a
    // writer outside the program (the receipt collector) gives with its table.
    static QStringList keptProperties() { return {QStringLiteral("IMPORT_DUMP_COUNT")}; }

    QString path() const { return m_file.path(); }
    // Writes the changes still waiting for the event loop.
    void writePending() { m_file.writePending(); }
    // Null when the section does not exist.
    vnOptionsDict* section(const QString& name) const;
    vnOptionsDict* ensureSection(const QString& name);
    vnOptionsDict& fileProperties() { return *section(filePropertiesSection()); }

private:
    void load();
    // The option and property a kept property's file key names; false for
    // other keys.
    static bool splitKeptProperty(const QString& fileKey, QString* key, QString* property);
    vnOption::StoreFunction storeFunction(const QString& section);

    OptionFile m_file;
    std::map<QString, std::unique_ptr<vnOptionsDict>> m_sections;
    // "<section>/<key>" of the options whose don't-ask-again flag is in the file.
    QSet<QString> m_flagged;
};

} // namespace KvoPlatformApi
