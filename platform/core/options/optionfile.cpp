#include "core/options/optionfile.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/ini/settingsfilecheck.h"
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
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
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
    if (!m_settings)
        return sections;
    QSettings& settings = *m_settings;
    settings.sync();
    if (settings.status() == QSettings::FormatError)
        logSkipped(QStringLiteral("the file has format errors"));
    for (const QString& key : settings.childKeys())
        logSkipped(QStringLiteral("key %1 outside a section").arg(key));

    bool purged = false;
    for (const QString& group : settings.childGroups()) {
        const QString name = optionSection(group);
        Section& section = sections[name];
        settings.beginGroup(group);
        for (const QString& key : settings.childKeys()) {
            DatenTyp value;
            const QVariant raw = settings.value(key);
            if (!isStorable(name, key)) {
                // Never kept on disk: drop what an older program may have left.
                vn_logInfo(QStringLiteral("option file %1: [%2] %3: not kept in this file; removed")
                               .arg(path(), group, key));
                if (writable()) {
                    settings.remove(key);
                    purged = true;
                }
            } else if (raw.type() != QVariant::String || !decode(raw.toString(), &value))
                logSkipped(QStringLiteral("[%1] %2: malformed value").arg(group, key));
            else
                section.values.insert(key, value);
        }
        for (const QString& child : settings.childGroups()) {
            QVector<vnOptionGroup::Entry> entries;
            if (readGroup(child, &entries))
                section.groups.insert(child, entries);
            else
                logSkipped(QStringLiteral("[%1] %2: neither value nor option group").arg(group, child));
        }
        settings.endGroup();
    }
    if (purged)
        flush();
    return sections;
}

bool OptionFile::readGroup(const QString& name, QVector<vnOptionGroup::Entry>* entries)
{
    // A group larger than any list the program keeps is a damaged file.
    constexpr int maxEntries = 10000;
    QSettings& settings = *m_settings;
    if (!settings.contains(name + QStringLiteral("/size"))
        || settings.value(name + QStringLiteral("/size")).toInt() > maxEntries)
        return false;
    const int size = settings.beginReadArray(name);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        vnOptionGroup::Entry entry;
        for (const QString& key : settings.childKeys()) {
            DatenTyp value;
            const QVariant raw = settings.value(key);
            if (raw.type() == QVariant::String && decode(raw.toString(), &value))
                entry.insert(key, value);
            else
                logSkipped(QStringLiteral("%1 entry %2, %3: malformed value").arg(name).arg(i + 1).arg(key));
        }
        entries->append(entry);
    }
    settings.endArray();
    return true;
}

void OptionFile::writeValue(const QString& section, const QString& key, const DatenTyp& value)
{
    if (!isStorable(section, key) || !writable())
        return;
    m_settings->setValue(fileSection(section) + QLatin1Char('/') + key, encode(value));
    scheduleFlush();
}

void OptionFile::writeGroup(const QString& section, const QString& name,
                            const QVector<vnOptionGroup::Entry>& entries)
{
    if (!isStorable(section, name) || !writable())
        return;
    QSettings& settings = *m_settings;
    settings.beginGroup(fileSection(section));
    settings.remove(name);
    settings.beginWriteArray(name, entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        settings.setArrayIndex(i);
        const vnOptionGroup::Entry& entry = entries.at(i);
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            if (isStorable(section, it.key()))
                settings.setValue(it.key(), encode(it.value()));
    }
    settings.endArray();
    settings.endGroup();
    scheduleFlush();
}

bool OptionFile::writable() const
{
    // Checked before QSettings holds a change: it would write it at its end.
    return m_settings && SettingsFileCheck::mayWrite(m_path);
}

void OptionFile::writePending()
{
    if (m_flushTimer.isActive())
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
    if (!m_settings)
        return;
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        vn_logError(QStringLiteral("option file %1 could not be written").arg(path()));
}

void OptionFile::logSkipped(const QString& what) const
{
    vn_logWarning(QStringLiteral("option file %1: %2; skipped").arg(path(), what));
    SettingsFileCheck::report(path());
}

} // namespace KvoPlatformApi
