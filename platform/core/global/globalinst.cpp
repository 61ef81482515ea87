#include "core/global/globalinst.h"
#include "core/global/casedatabasesource.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/database/sqlreadonly.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/modefacts.h"
#include "core/project/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <memory>

bool GlobalInst::isSlot(int slot)
{
    if (slot >= 0 && slot < databaseSlots)
        return true;
    vn_logAssert(__FILE__, __LINE__, "database slot %d outside 0 to %d", slot, databaseSlots - 1);
    return false;
}

void GlobalInst::setSlotField(QString DatabaseSlot::*field, int slot, const QString& value)
{
    if (isSlot(slot))
        m_databases[static_cast<size_t>(slot)].*field = value;
}

QString GlobalInst::slotField(QString DatabaseSlot::*field, int slot) const
{
    return isSlot(slot) ? m_databases[static_cast<size_t>(slot)].*field : QString();
}

void GlobalInst::SetDB_Name(const QString& name, int slot) { setSlotField(&DatabaseSlot::fileName, slot, name); }
QString GlobalInst::GetDB_Name(int slot) const { return slotField(&DatabaseSlot::fileName, slot); }
void GlobalInst::SetDB_Odbc_Name(const QString& name, int slot) { setSlotField(&DatabaseSlot::dataSourceName, slot, name); }
QString GlobalInst::GetDB_Odbc_Name(int slot) const { return slotField(&DatabaseSlot::dataSourceName, slot); }
void GlobalInst::SetDB_Dir(const QString& folder, int slot) { setSlotField(&DatabaseSlot::folder, slot, folder); }
QString GlobalInst::GetDB_Dir(int slot) const { return slotField(&DatabaseSlot::folder, slot); }

QString GlobalInst::GetDB_Path(int slot) const
{
    const QString name = GetDB_Name(slot);
    if (name.isEmpty())
        return QString();
    const QString folder = GetDB_Dir(slot);
    return folder.isEmpty() ? KVO_ApplicationDirectories::getFilenameInResourceDir(name) : QDir(folder).filePath(name);
}

namespace {

std::array<CaseDatabaseSource, GlobalInst::databaseSlots>& caseDatabaseSources()
{
    static std::array<CaseDatabaseSource, GlobalInst::databaseSlots> sources;
    return sources;
}

bool isSourceSlot(int slot)
{
    return slot >= 0 && slot < GlobalInst::databaseSlots;
}

} // namespace

void setCaseDatabaseSource(int slot, CaseDatabaseSource source)
{
    if (!isSourceSlot(slot)) {
        vn_logWarning(QStringLiteral("Datenbank-Slot %1 gibt es nicht").arg(slot));
        return;
    }
    caseDatabaseSources()[static_cast<size_t>(slot)] = std::move(source);
}

const CaseDatabaseSource& caseDatabaseSource(int slot)
{
    static const CaseDatabaseSource none;
    return isSourceSlot(slot) ? caseDatabaseSources()[static_cast<size_t>(slot)] : none;
}

QSqlDatabase* GlobalInst::GetDBConnect_Ptr(int slot)
{
    // The open case's databases (slots 5 and 25) come from their sources.
    if (const CaseDatabaseSource& source = caseDatabaseSource(slot))
        return source();
    const QString path = GetDB_Path(slot);
    if (path.isEmpty())
        return nullptr;
    std::shared_ptr<SqlReadOnlyConnection>& connection = m_connections[static_cast<size_t>(slot)];
    if (!connection || connection->path() != path) {
        // Connections go with the application, before the SQL drivers do.
        static const bool closedAtExit = [] {
            qAddPostRoutine([] { GetGlobal()->releaseDBConnections(); });
            return true;
        }();
        Q_UNUSED(closedAtExit)
        connection = std::make_shared<SqlReadOnlyConnection>(path);
    }
    return connection->isOpen() ? connection->database() : nullptr;
}

void GlobalInst::releaseDBConnections()
{
    for (std::shared_ptr<SqlReadOnlyConnection>& connection : m_connections)
        connection.reset();
}

bool GlobalInst::isNUVVersion() const
{
    return vnOptionsGlobal::isProg(QStringLiteral("NV*"));
}

void GlobalInst::SetWelcherFreibetrag(int kind)
{
    if (kind < KEIN_FREIBETRAG || kind > GESONDERTE_FESTSTELLUNG) {
        vn_logAssert(__FILE__, __LINE__, "reduction kind %d outside -1 to 3", kind);
        return;
    }
    m_reductionKind = static_cast<WelcherFreibetragType>(kind);
}

int GlobalInst::GetBundesland(int person) const
{
    return person == 1 ? m_federalState[1] : m_federalState[0];
}

void GlobalInst::SetBundesland(int state, int person)
{
    m_federalState[person == 1 ? 1 : 0] = state;
}

QString GlobalInst::getSaveDir() const
{
    return KvoPlatformApi::Directories::saveDir();
}

QString GlobalInst::GethomeDir() const
{
    return KVO_ApplicationDirectories::homeDir() + QLatin1Char('/');
}

QString GlobalInst::GetWriteableHomeDir() const
{
    return KvoPlatformApi::Directories::dataDir() + QLatin1Char('/');
}

QString GlobalInst::getDefaultFileDir() const
{
    return m_fileDir.isEmpty() ? getSaveDir() : m_fileDir;
}

QString GlobalInst::starterFilename() const
{
    return QCoreApplication::applicationFilePath();
}

const FileVersionInfo* GlobalInst::exeFileVersionData() const
{
    if (!m_versionRead) {
        m_version = FileVersionInfo::fromText(QCoreApplication::applicationVersion());
        m_versionRead = true;
    }
    return m_version ? &*m_version : nullptr;
}

bool GlobalInst::TMP_isModiActive(unsigned long mask) const
{
    return KVO::Project::isModiActive(mask);
}

QString GlobalInst::mapModi2ShortStr(unsigned long mode)
{
    const ModeFacts* row = ModeFactsTable::of(quint32(mode));
    return row ? QString::fromLatin1(row->shortName) : QString::number(mode);
}

GlobalInst* GetGlobal(int release)
{
    static std::unique_ptr<GlobalInst> instance;
    if (release == -1) {
        instance.reset();
        return nullptr;
    }
    if (!instance)
        instance = std::make_unique<GlobalInst>();
    return instance.get();
}
