#include "gui/print/kvopdfarchivesettings.h"

#include "base/dirs/directories.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QLatin1String enabledOption("PdfArchiv");
const QLatin1String folderOption("PdfArchivOrdner");
} // namespace

kvoPdfArchiveSettings& kvoPdfArchiveSettings::instance()
{
    static kvoPdfArchiveSettings settings;
    return settings;
}

void kvoPdfArchiveSettings::read()
{
    if (m_read)
        return;
    m_enabled = storedEnabled();
    m_folder = storedFolder();
    m_read = true;
}

bool kvoPdfArchiveSettings::isEnabled()
{
    read();
    return m_enabled;
}

QString kvoPdfArchiveSettings::folder()
{
    read();
    return m_folder;
}

void kvoPdfArchiveSettings::clear()
{
    m_read = false;
    m_enabled = false;
    m_folder.clear();
}

bool kvoPdfArchiveSettings::storedEnabled()
{
    return vnOptionsGlobal::getBoolOption(enabledOption, OptionSection::Private);
}

QString kvoPdfArchiveSettings::storedFolder()
{
    const QString folder = vnOptionsGlobal::getOptionData(folderOption, OptionSection::Private).toQString();
    return folder.isEmpty() ? defaultFolder() : folder;
}

QString kvoPdfArchiveSettings::defaultFolder()
{
    return QDir(KvoPlatformApi::Directories::saveDir()).filePath(QStringLiteral("Archiv"));
}

void kvoPdfArchiveSettings::store(bool enabled, const QString& folder)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(enabled ? 1 : 0), enabledOption, OptionSection::Private);
    vnOptionsGlobal::updateOptionData(DatenTyp(folder == defaultFolder() ? QString() : folder), folderOption,
                                      OptionSection::Private);
    instance().clear();
}

QString kvoPdfArchiveSettings::filePath(const QString& folder, const QString& caseName, const QDateTime& time)
{
    QString name = QFileInfo(caseName).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Steuerfall");
    return QDir(folder).filePath(
        QStringLiteral("%1 %2 Ausdruck.pdf").arg(name, time.toString(QStringLiteral("yyyy-MM-dd HH-mm"))));
}
