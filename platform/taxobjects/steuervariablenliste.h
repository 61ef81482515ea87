#pragma once

#include "taxobjects/steuervariable.h"

#include <QHash>
#include <QStringList>

#include <unordered_map>

// The variables of a computation by name. Names are kept with "." between
// the groups; a name written with "\" finds the same variable. The store is
// node-based, so that a variable handed out stays where it is when another
// one is made.
class SteuerVariablenListe
{
    struct NameHash
    {
        size_t operator()(const QString& name) const { return qHash(name); }
    };
    using Map = std::unordered_map<QString, SteuerVariable, NameHash>;

public:
    // sub is appended with a dot when not empty. With create an unknown name
    // becomes an amount variable of its own; otherwise unknown gives null.
    SteuerVariable* getVar(const QString& name, const QString& sub, bool create);
    const SteuerVariable* findVar(const QString& name) const;
    void add(const SteuerVariable& variable) { m_vars.emplace(variable.getName(), variable); }
    QStringList names() const;

    Map::iterator begin() { return m_vars.begin(); }
    Map::iterator end() { return m_vars.end(); }
    Map::const_iterator begin() const { return m_vars.begin(); }
    Map::const_iterator end() const { return m_vars.end(); }

private:
    Map m_vars;
};
