#include "core/ini/fenuini.h"

#include "base/dirs/directories.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"

#include <QHash>
#include <QStringList>

namespace {

struct IniDefaults
{
    QString applicationName = QStringLiteral("fenu");
    QString mainSection;
    QString previousYearSection;
    QString systemIniForTests;
    // The values written while the default file is refused, by file and key.
    QHash<QString, QVariant> refusedFileValues;
};

// A fixed place: no setting or environment of the user moves it.
const char* const kSystemIniFolder = "/etc/xdg/fenu";

IniDefaults& defaults()
{
    static IniDefaults d;
    return d;
}

} // namespace

FenuIni::FenuIni()
    : FenuIni(getDefaultMainSection())
{
}

// The program's own ini file is checked before it is read; other files
// (installation data) are read as they are. Every file here is an INI file:
// the format argument stays for the callers that name it.
FenuIni::FenuIni(const QString& section, const QString& file, QSettings::Format)
    : m_path(file.isEmpty() ? getDefaultIniPath() : file), m_section(section), m_checked(file.isEmpty())
{
    if (!m_checked || SettingsFileCheck::prepare(m_path))
        m_file = IniFile::of(m_path);
}

// Values written without flush reach the file now.
FenuIni::~FenuIni()
{
    if (m_file && m_file->hasChanges())
        save();
}

QString FenuIni::key(const QString& name) const
{
    return m_section.isEmpty() ? name : m_section + QLatin1Char('/') + name;
}

QVariant FenuIni::value(const QString& name) const
{
    const auto kept = defaults().refusedFileValues.constFind(m_path + QLatin1Char('/') + key(name));
    if (kept != defaults().refusedFileValues.constEnd())
        return kept.value();
    return m_file ? m_file->value(key(name)) : QVariant();
}

// A value for a file that may not be written (refused now or at the start)
// stays in memory; the file never holds a change it could write there.
void FenuIni::store(const QString& name, const QVariant& value, bool flush)
{
    if (!m_file || (m_checked && !SettingsFileCheck::mayWrite(m_path))) {
        defaults().refusedFileValues.insert(m_path + QLatin1Char('/') + key(name), value);
        return;
    }
    m_file->setValue(key(name), value);
    if (flush)
        save();
}

void FenuIni::save()
{
    SettingsWriter::save(m_file);
}

QString FenuIni::getString(const QString& name, const QString& defaultValue) const
{
    const QVariant value = this->value(name);
    if (!value.isValid())
        return defaultValue;
    // An unquoted text with commas comes back as a list.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void FenuIni::writeString(const QString& name, const QString& value)
{
    store(name, value, true);
}

int FenuIni::getInt(const QString& name, int defaultValue) const
{
    bool ok = false;
    const int value = getString(name).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void FenuIni::writeInt(const QString& name, int value, bool flush)
{
    store(name, value, flush);
}

bool FenuIni::existsLastYear() const
{
    const QString previous = getDefaultMainSection(true);
    return !previous.isEmpty() && m_file && m_file->childGroups(QString()).contains(previous);
}

QString FenuIni::getDefaultMainSection(bool previousYear)
{
    return previousYear ? defaults().previousYearSection : defaults().mainSection;
}

void FenuIni::setDefaultMainSection(const QString& section, bool previousYear)
{
    (previousYear ? defaults().previousYearSection : defaults().mainSection) = section;
}

QString FenuIni::applicationName()
{
    return defaults().applicationName;
}

void FenuIni::setApplicationName(const QString& name)
{
    defaults().applicationName = name;
}

QString FenuIni::getDefaultIniPath(const QString& name)
{
    return KvoPlatformApi::Directories::settingsDir() + QLatin1Char('/')
           + (name.isEmpty() ? applicationName() : name) + QStringLiteral(".ini");
}

QString FenuIni::systemIniPath()
{
    if (!defaults().systemIniForTests.isEmpty())
        return defaults().systemIniForTests;
    return QLatin1String(kSystemIniFolder) + QLatin1Char('/') + applicationName() + QStringLiteral(".ini");
}

void FenuIni::setSystemIniPathForTests(const QString& path)
{
    defaults().systemIniForTests = path;
}

void FenuIni::resetDefaults()
{
    defaults() = IniDefaults();
}
