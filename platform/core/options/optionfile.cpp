#include "core/options/optionfile.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"
#include "core/options/optionnames.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace KvoPlatformApi {

namespace {

const QString kDefaultSection = QStringLiteral("Default");

// Keys whose values never leave memory: the password of a case being opened
// and whether it has been asked for.
bool isSessionOnlyKey(const QString& key)
{
    return key == OptionKey::TempPasswort || key == OptionKey::PasswortAbgefragt;
}

bool hasPathSeparator(const QString& text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

} // namespace

OptionFile::OptionFile(const QString& path) : m_path(path)
{
    if (SettingsFileCheck::prepare(path))
        m_file = IniFile::of(path);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    QObject::connect(&m_flushTimer, &QTimer::timeout, [this] { flush(); });
}

OptionFile::~OptionFile()
{
    writePending();
}

QString OptionFile::fileSection(const QString& section)
{
    return section.isEmpty() ? kDefaultSection : section;
}

QString OptionFile::optionSection(const QString& fileSection)
{
    return fileSection == kDefaultSection ? QString() : fileSection;
}

bool OptionFile::isStorable(const QString& section, const QString& key)
{
    return !key.isEmpty() && !hasPathSeparator(key) && !hasPathSeparator(section)
           && section != OptionSection::FileProperties && !isSessionOnlyKey(key);
}

QString OptionFile::encode(const DatenTyp& value)
{
    return QString(QLatin1Char(value.getTyp())) + QLatin1Char(':') + value.toStorageText();
}

bool OptionFile::decode(const QString& text, DatenTyp* value)
{
    if (text.size() < 2 || text.at(1) != QLatin1Char(':') || !DatenTyp::isTypeLetter(text.at(0)))
        return false;
    return DatenTyp::parseStorageText(text.at(0).toLatin1(), text.mid(2), value);
}

QMap<QString, OptionFile::Section> OptionFile::load()
{
    QMap<QString, Section> sections;
    if (!m_file)
        return sections;
    IniFile& file = *m_file;
    if (!file.readCleanly())
        logSkipped(QStringLiteral("the file has format errors"));
    for (const QString& key : file.childKeys(QString()))
        logSkipped(QStringLiteral("key %1 outside a section").arg(key));

    bool purged = false;
    for (const QString& group : file.childGroups(QString())) {
        const QString name = optionSection(group);
        Section& section = sections[name];
        for (const QString& key : file.childKeys(group)) {
            DatenTyp value;
            const QString fileKey = group + QLatin1Char('/') + key;
            const QVariant raw = file.value(fileKey);
            if (!isStorable(name, key)) {
                // Never kept on disk: drop what an older program may have left.
                vn_logInfo(QStringLiteral("option file %1: [%2] %3: not kept in this file; removed")
                               .arg(path(), group, key));
                if (writable()) {
                    file.remove(fileKey);
                    purged = true;
                }
            } else if (raw.type() != QVariant::String || !decode(raw.toString(), &value))
                logSkipped(QStringLiteral("[%1] %2: malformed value").arg(group, key));
            else
                section.values.insert(key, value);
        }
        for (const QString& child : file.childGroups(group)) {
            QVector<vnOptionGroup::Entry> entries;
            if (readGroup(group + QLatin1Char('/') + child, &entries))
                section.groups.insert(child, entries);
            else
                logSkipped(QStringLiteral("[%1] %2: neither value nor option group").arg(group, child));
        }
    }
    if (purged)
        flush();
    return sections;
}

bool OptionFile::readGroup(const QString& name, QVector<vnOptionGroup::Entry>* entries)
{
    // A group larger than any list the program keeps is a damaged file.
    constexpr int maxEntries = 10000;
    const IniFile& file = *m_file;
    const QString sizeKey = name + QStringLiteral("/size");
    if (!file.contains(sizeKey) || file.value(sizeKey).toInt() > maxEntries)
        return false;
    const int size = file.value(sizeKey).toInt();
    for (int i = 0; i < size; ++i) {
        // Entries are numbered from 1 in the file.
        const QString entryPrefix = name + QLatin1Char('/') + QString::number(i + 1);
        vnOptionGroup::Entry entry;
        for (const QString& key : file.childKeys(entryPrefix)) {
            DatenTyp value;
            const QVariant raw = file.value(entryPrefix + QLatin1Char('/') + key);
            if (raw.type() == QVariant::String && decode(raw.toString(), &value))
                entry.insert(key, value);
            else
                logSkipped(QStringLiteral("%1 entry %2, %3: malformed value").arg(name).arg(i + 1).arg(key));
        }
        entries->append(entry);
    }
    return true;
}

void OptionFile::writeValue(const QString& section, const QString& key, const DatenTyp& value)
{
    if (!isStorable(section, key) || !writable())
        return;
    m_file->setValue(fileSection(section) + QLatin1Char('/') + key, encode(value));
    scheduleFlush();
}

void OptionFile::writeGroup(const QString& section, const QString& name,
                            const QVector<vnOptionGroup::Entry>& entries)
{
    if (!isStorable(section, name) || !writable())
        return;
    const QString prefix = fileSection(section) + QLatin1Char('/') + name;
    m_file->remove(prefix);
    m_file->setValue(prefix + QStringLiteral("/size"), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const vnOptionGroup::Entry& entry = entries.at(i);
        const QString entryPrefix = prefix + QLatin1Char('/') + QString::number(i + 1) + QLatin1Char('/');
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            if (isStorable(section, it.key()))
                m_file->setValue(entryPrefix + it.key(), encode(it.value()));
    }
    scheduleFlush();
}

bool OptionFile::writable() const
{
    // Checked before the file holds a change: it would write it at its end.
    return m_file && SettingsFileCheck::mayWrite(m_path);
}

void OptionFile::writePending()
{
    // Changes a full disk kept back are tried once more.
    if (m_flushTimer.isActive() || (m_file && m_file->hasChanges()))
        flush();
}

void OptionFile::scheduleFlush()
{
    // The timer needs the event loop of its own thread.
    const bool loopRuns = QCoreApplication::instance() && QThread::currentThread() == m_flushTimer.thread()
                          && QAbstractEventDispatcher::instance(m_flushTimer.thread());
    if (!loopRuns)
        flush();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void OptionFile::flush()
{
    m_flushTimer.stop();
    if (m_file)
        SettingsWriter::save(m_file);
}

void OptionFile::logSkipped(const QString& what) const
{
    vn_logWarning(QStringLiteral("option file %1: %2; skipped").arg(path(), what));
    SettingsFileCheck::report(path());
}

} // namespace KvoPlatformApi
