#include "core/ini/fenuini.h"

#include "base/dirs/directories.h"

#include <QStringList>

namespace {

struct IniDefaults
{
    QString applicationName = QStringLiteral("fenu");
    QString mainSection;
    QString previousYearSection;
};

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

FenuIni::FenuIni(const QString& section, const QString& file, QSettings::Format format)
    : m_settings(file.isEmpty() ? getDefaultIniPath() : file, format)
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
    m_settings.sync();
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

void FenuIni::resetDefaults()
{
    defaults() = IniDefaults();
}
