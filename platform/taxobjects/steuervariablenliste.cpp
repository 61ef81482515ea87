#include "taxobjects/steuervariablenliste.h"

#include "taxobjects/steuervariablenkatalog.h"

#include <algorithm>

SteuerVariablenListe::SteuerVariablenListe() : m_positions(std::make_shared<QHash<QString, int>>())
{
}

SteuerVariablenListe::SteuerVariablenListe(const SteuerVariablenListe& other)
{
    *this = other;
}

SteuerVariablenListe& SteuerVariablenListe::operator=(const SteuerVariablenListe& other)
{
    if (this == &other)
        return *this;
    m_positions = other.m_positions;
    if (size() == 0) {
        m_block.reserve(size_t(other.size()));
        m_block.insert(m_block.end(), other.m_block.begin(), other.m_block.end());
        m_block.insert(m_block.end(), other.m_added.begin(), other.m_added.end());
        return *this;
    }
    // The variables this list has take the values in place, so what was
    // handed out stays valid as far as the other list reaches.
    const int common = std::min(size(), other.size());
    for (int i = 0; i < common; ++i)
        at(i) = other.at(i);
    if (size() > other.size()) {
        const size_t keep = size_t(other.size());
        if (keep >= m_block.size()) {
            m_added.resize(keep - m_block.size());
        } else {
            m_added.clear();
            m_block.erase(m_block.begin() + long(keep), m_block.end());
        }
    }
    for (int i = common; i < other.size(); ++i)
        m_added.push_back(other.at(i));
    return *this;
}

SteuerVariable* SteuerVariablenListe::getVar(const QString& name, const QString& sub, bool create)
{
    QString key = SteuerVariablenKatalog::normalized(name);
    if (!sub.isEmpty())
        key += QLatin1Char('.') + sub;
    const int position = m_positions->value(key, -1);
    if (position >= 0)
        return &at(position);
    if (!create || key.isEmpty())
        return nullptr;
    return append(SteuerVariable(key, SteuerVariable::Betrag));
}

const SteuerVariable* SteuerVariablenListe::findVar(const QString& name) const
{
    const int position = positionOf(name);
    return position < 0 ? nullptr : &at(position);
}

void SteuerVariablenListe::add(const SteuerVariable& variable)
{
    if (!m_positions->contains(variable.getName()))
        append(variable);
}

int SteuerVariablenListe::positionOf(const QString& name) const
{
    return m_positions->value(SteuerVariablenKatalog::normalized(name), -1);
}

SteuerVariable* SteuerVariablenListe::append(const SteuerVariable& variable)
{
    // The index is shared with copies: a name of this list alone needs its own.
    if (m_positions.use_count() > 1)
        m_positions = std::make_shared<QHash<QString, int>>(*m_positions);
    m_positions->insert(variable.getName(), size());
    m_added.push_back(variable);
    return &m_added.back();
}

QStringList SteuerVariablenListe::names() const
{
    QStringList list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list.append(at(i).getName());
    list.sort();
    return list;
}
