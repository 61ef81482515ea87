#pragma once

#include "taxobjects/steuervariable.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <memory>

// The variables of a computation by name. Names are kept with "." between
// the groups; a name written with "\" finds the same variable. A variable
// handed out stays where it is when another one is made (a deque never
// moves its elements when it grows at the end).
//
// Every computation holds the same few hundred variables: copies share the
// index of names to positions until one of them adds a name, so a copy
// costs the values alone.
class SteuerVariablenListe
{
    using Store = std::deque<SteuerVariable>;

public:
    SteuerVariablenListe();

    // sub is appended with a dot when not empty. With create an unknown name
    // becomes an amount variable of its own; otherwise unknown gives null.
    SteuerVariable* getVar(const QString& name, const QString& sub, bool create);
    const SteuerVariable* findVar(const QString& name) const;
    // Adds the variable unless its name is there already.
    void add(const SteuerVariable& variable);
    QStringList names() const;

    // The position of a name (-1 when unknown); it stays valid in copies of
    // this list, so a caller can find a name once and read many copies.
    int positionOf(const QString& name) const;
    SteuerVariable& at(int position) { return m_vars[size_t(position)]; }
    const SteuerVariable& at(int position) const { return m_vars[size_t(position)]; }

    Store::iterator begin() { return m_vars.begin(); }
    Store::iterator end() { return m_vars.end(); }
    Store::const_iterator begin() const { return m_vars.begin(); }
    Store::const_iterator end() const { return m_vars.end(); }

private:
    SteuerVariable* append(const SteuerVariable& variable);

    std::shared_ptr<QHash<QString, int>> m_positions;
    Store m_vars;
};
