#include "core/case/steuer.h"

#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"

#include <algorithm>

Steuer::Steuer(quint32 programMode, int taxYear) : m_programMode(programMode), m_taxYear(taxYear)
{
}

Steuer::~Steuer() = default;

void Steuer::addVisitedNode(const vnPath& path, bool flag)
{
    if (path.isValid())
        m_visited.insert(path.toString(), flag);
}

void Steuer::removeVisitedNode(const vnPath& path)
{
    m_visited.remove(path.toString());
}

bool Steuer::isVisitedNode(const vnPath& path) const
{
    return path.isValid() && m_visited.contains(path.toString());
}

int Steuer::dueStatus(const QString& dlgPath) const
{
    return m_dueStatus.value(dlgPath.toUpper());
}

void Steuer::setDueStatus(const QString& dlgPath, int status)
{
    if (status == 0)
        m_dueStatus.remove(dlgPath.toUpper());
    else
        m_dueStatus.insert(dlgPath.toUpper(), status);
}

QMap<QString, int> Steuer::editingStatuses() const
{
    QMap<QString, int> statuses;
    forEachRecord([&statuses](const DatenBase& record) {
        if (record.storedEditingStatus() != 0)
            statuses.insert(record.GetPath(), record.storedEditingStatus());
    });
    return statuses;
}

void Steuer::setEditingStatuses(const QMap<QString, int>& statuses)
{
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
        if (DatenBase* record = GetDB(it.key(), true))
            record->setEditingStatus(it.value(), ViewNo());
    }
}

void Steuer::setValueStatuses(const QMap<QString, quint32>& statuses)
{
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        setValueStatus(it.key(), it.value());
}

bool Steuer::isActiveCase() const
{
    return m_index.isValid() && m_index == ProjektIndex::activeIndex();
}

QMap<QString, DatenTyp> Steuer::properties() const
{
    return isActiveCase() ? vnOptionsGlobal::filePropertiesSnapshot() : m_properties;
}

DatenTyp Steuer::property(const QString& name) const { return properties().value(name); }

void Steuer::setProperty(const QString& name, const DatenTyp& value)
{
    QMap<QString, DatenTyp> all = properties();
    all.insert(name, value);
    setProperties(all);
}

namespace {

// One property per tips page marked as read.
QString plausiIgnoreProperty(const QString& name, const QString& path)
{
    return QStringLiteral("TTGelesen\\%1\\%2").arg(path, name);
}

} // namespace

bool Steuer::getPlausiIgnoreState(const QString& name, const QString& path) const
{
    return properties().contains(plausiIgnoreProperty(name, path));
}

void Steuer::setPlausiIgnoreState(const QString& name, const QString& path, bool read)
{
    QMap<QString, DatenTyp> all = properties();
    if (read)
        all.insert(plausiIgnoreProperty(name, path), DatenTyp(1));
    else
        all.remove(plausiIgnoreProperty(name, path));
    setProperties(all);
    SetSichernNoetig();
}

void Steuer::setProperties(const QMap<QString, DatenTyp>& properties)
{
    m_properties = properties;
    if (isActiveCase())
        showPropertiesAsFileProperties();
}

void Steuer::showPropertiesAsFileProperties() const
{
    vnOptionsGlobal::replaceFileProperties(m_properties);
}

void Steuer::takePropertiesFromFileProperties()
{
    m_properties = vnOptionsGlobal::filePropertiesSnapshot();
}

void Steuer::setRecordTables(const CaseRecordTables& tables)
{
    m_keepers.clear();
    m_records = tables;
    m_lastRecordIds.clear();
    for (const QString& table : CaseRecordTables::names())
        m_lastRecordIds.insert(table, tables.maxId(table));
}

bool Steuer::collectRecordTables(CaseRecordTables* tables) const
{
    *tables = m_records;
    for (const auto& keeper : m_keepers) {
        if (!keeper.second->writeRecords(tables))
            return false;
    }
    return true;
}

qint64 Steuer::newRecordId(const QString& table)
{
    // Ids are never given twice in a case, also not after a row was removed,
    // so that what refers to a row never finds another one.
    qint64& last = m_lastRecordIds[table];
    last = std::max(last, m_records.maxId(table)) + 1;
    return last;
}

CaseRecordKeeper* Steuer::recordKeeper(const QString& name) const
{
    const auto found = m_keepers.find(name);
    return found == m_keepers.end() ? nullptr : found->second.get();
}

CaseRecordKeeper* Steuer::addRecordKeeper(const QString& name, std::unique_ptr<CaseRecordKeeper> keeper)
{
    std::unique_ptr<CaseRecordKeeper>& place = m_keepers[name];
    place = std::move(keeper);
    return place.get();
}
