#include "taxobjects/steuervariablenliste.h"

#include "taxobjects/steuervariablenkatalog.h"

SteuerVariable* SteuerVariablenListe::getVar(const QString& name, const QString& sub, bool create)
{
    QString key = SteuerVariablenKatalog::normalized(name);
    if (!sub.isEmpty())
        key += QLatin1Char('.') + sub;
    const auto it = m_vars.find(key);
    if (it != m_vars.end())
        return &it->second;
    if (!create || key.isEmpty())
        return nullptr;
    return &m_vars.emplace(key, SteuerVariable(key, SteuerVariable::Betrag)).first->second;
}

const SteuerVariable* SteuerVariablenListe::findVar(const QString& name) const
{
    const auto it = m_vars.find(SteuerVariablenKatalog::normalized(name));
    return it == m_vars.end() ? nullptr : &it->second;
}

QStringList SteuerVariablenListe::names() const
{
    QStringList list;
    for (const auto& entry : m_vars)
        list.append(entry.first);
    list.sort();
    return list;
}
