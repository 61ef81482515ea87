#include "core/case/steuer.h"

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
