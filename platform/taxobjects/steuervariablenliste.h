#pragma once

#include "taxobjects/steuervariable.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

// The variables of a computation by name. Names are kept with "." between
// the groups; a name written with "\" finds the same variable. A variable
// handed out stays where it is when another one is made.
//
// Every computation holds the same few hundred variables: copies share the
// index of names to positions until one of them adds a name, so a copy
// costs the values alone. A copy holds them in one block that never grows;
// variables made later go into a deque beside it, which never moves its
// elements when it grows at the end.
class SteuerVariablenListe
{
public:
    SteuerVariablenListe();
    SteuerVariablenListe(const SteuerVariablenListe& other);
    SteuerVariablenListe& operator=(const SteuerVariablenListe& other);
    SteuerVariablenListe(SteuerVariablenListe&&) = default;
    SteuerVariablenListe& operator=(SteuerVariablenListe&&) = default;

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
    SteuerVariable& at(int position)
    {
        const size_t p = size_t(position);
        return p < m_block.size() ? m_block[p] : m_added[p - m_block.size()];
    }
    const SteuerVariable& at(int position) const { return const_cast<SteuerVariablenListe*>(this)->at(position); }
    int size() const { return int(m_block.size() + m_added.size()); }

private:
    SteuerVariable* append(const SteuerVariable& variable);

    std::shared_ptr<QHash<QString, int>> m_positions;
    std::vector<SteuerVariable> m_block;
    std::deque<SteuerVariable> m_added;
};
