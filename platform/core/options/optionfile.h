#pragma once

#include "core/options/vnoptiongroup.h"

#include <QMap>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class IniFile;

namespace KvoPlatformApi {

// The file behind the persistent options, an INI file (IniFile). Each option section is an INI section; the default section (the
// empty name) is stored as [Default]. A value is its type letter, a colon and
// its locale-free text (DatenTyp::toStorageText), e.g. "W:1234.56", "S:Text",
// "D:2017-12-31". An option group is an array below its section:
// "Group\size" and "Group\<n>\<key>", entries numbered from 1.
// The file is checked first (SettingsFileCheck); lines and values that do not
// fit this format are skipped, logged and reported. A refused file is
// neither read nor written: the options live in memory for the run.
// Changes reach the disk together once control is back in the event loop
// (a window made sets a dozen options): a program killed after that keeps
// them. Without an event loop, and when the file object or the application
// ends, they are written at once. A write that fails (a full disk) leaves the
// file as it was, is reported (SettingsFileCheck) and is tried again with the
// next change.
class OptionFile
{
public:
    struct Section
    {
        QMap<QString, DatenTyp> values;
        QMap<QString, QVector<vnOptionGroup::Entry>> groups;
    };

    explicit OptionFile(const QString& path);
    ~OptionFile();
    OptionFile(const OptionFile&) = delete;
    OptionFile& operator=(const OptionFile&) = delete;

    QString path() const { return m_path; }
    // Every well-formed section, value and group of the file.
    QMap<QString, Section> load();

    void writeValue(const QString& section, const QString& key, const DatenTyp& value);
    void writeGroup(const QString& section, const QString& name, const QVector<vnOptionGroup::Entry>& entries);

    // Keys that may reach the file: not empty, no path separators, and not one
    // of the keys kept for the session only (case passwords and their state).
    static bool isStorable(const QString& section, const QString& key);

    // Writes the changes still waiting for the event loop.
    void writePending();

    static QString encode(const DatenTyp& value);
    // False when the text is no well-formed value.
    static bool decode(const QString& text, DatenTyp* value);

private:
    static QString fileSection(const QString& section);
    static QString optionSection(const QString& fileSection);
    bool readGroup(const QString& name, QVector<vnOptionGroup::Entry>* entries);
    // Whether a change may go to the file now.
    bool writable() const;
    void flush();
    // After a change: written when control is back in the event loop.
    void scheduleFlush();
    void logSkipped(const QString& what) const;

    QString m_path;
    // Null while the file is refused.
    std::shared_ptr<IniFile> m_file;
    QTimer m_flushTimer;
};

} // namespace KvoPlatformApi
