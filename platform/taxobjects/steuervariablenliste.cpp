#include "taxobjects/steuervariablenliste.h"

#include "taxobjects/steuervariablenkatalog.h"

SteuerVariablenListe::SteuerVariablenListe() : m_positions(std::make_shared<QHash<QString, int>>())
{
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
    m_positions->insert(variable.getName(), int(m_vars.size()));
    m_vars.push_back(variable);
    return &m_vars.back();
}

QStringList SteuerVariablenListe::names() const
{
    QStringList list;
    for (const SteuerVariable& variable : m_vars)
        list.append(variable.getName());
    list.sort();
    return list;
}
