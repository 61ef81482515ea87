#include "core/case/steuer.h"

#include "core/options/vnoptionsglobal.h"

Steuer::Steuer(quint32 programMode, int taxYear) : m_programMode(programMode), m_taxYear(taxYear)
{
}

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

bool Steuer::isActiveCase() const
{
    return m_index.isValid() && m_index == ProjektIndex::activeIndex();
}

QMap<QString, DatenTyp> Steuer::properties() const
{
    return isActiveCase() ? vnOptionsGlobal::filePropertiesSnapshot() : m_properties;
}

void Steuer::setProperty(const QString& name, const DatenTyp& value)
{
    QMap<QString, DatenTyp> all = properties();
    all.insert(name, value);
    setProperties(all);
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
