#include "core/ini/fenuini.h"

#include "base/dirs/directories.h"
#include "base/dirs/privatefile.h"
#include "core/ini/settingsfilecheck.h"

#include <QStringList>

namespace {

struct IniDefaults
{
    QString applicationName = QStringLiteral("fenu");
    QString mainSection;
    QString previousYearSection;
    QString systemIniForTests;
};

// A fixed place: no setting or environment of the user moves it.
const char* const kSystemIniFolder = "/etc/xdg/fenu";

IniDefaults& defaults()
{
    static IniDefaults d;
    return d;
}

// The program's own ini file is checked before QSettings reads it; other
// files (installation data) are read as they are.
QString checkedDefault(const QString& file)
{
    if (!file.isEmpty())
        return file;
    const QString path = FenuIni::getDefaultIniPath();
    SettingsFileCheck::prepare(path);
    return path;
}

} // namespace

FenuIni::FenuIni()
    : FenuIni(getDefaultMainSection())
{
}

FenuIni::FenuIni(const QString& section, const QString& file, QSettings::Format format)
    : m_settings(checkedDefault(file), format)
    , m_section(section)
{
}

QString FenuIni::key(const QString& name) const
{
    return m_section.isEmpty() ? name : m_section + QLatin1Char('/') + name;
}

QString FenuIni::getString(const QString& name, const QString& defaultValue) const
{
    const QVariant value = m_settings.value(key(name));
    if (!value.isValid())
        return defaultValue;
    // An unquoted text with commas comes back as a list.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void FenuIni::writeString(const QString& name, const QString& value)
{
    m_settings.setValue(key(name), value);
    sync();
}

int FenuIni::getInt(const QString& name, int defaultValue) const
{
    bool ok = false;
    const int value = getString(name).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void FenuIni::writeInt(const QString& name, int value, bool flush)
{
    m_settings.setValue(key(name), value);
    if (flush)
        sync();
}

void FenuIni::sync()
{
    KvoPlatformApi::makeFilePrivate(m_settings.fileName());
    m_settings.sync();
}

bool FenuIni::existsLastYear() const
{
    const QString previous = getDefaultMainSection(true);
    return !previous.isEmpty() && m_settings.childGroups().contains(previous);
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
