#pragma once

#include <QList>

// A list that owns its elements: they are deleted with the list. Hand-over
// of a list passes the ownership of its elements with it.
template <class T>
class declSlist
{
public:
    declSlist() = default;
    ~declSlist() { clear(); }
    declSlist(const declSlist&) = delete;
    declSlist& operator=(const declSlist&) = delete;

    void append(T* item) { m_items.append(item); }
    int count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    T* at(int index) const { return m_items.value(index); }
    // Gives the first element to the caller; null when empty.
    T* takeFirst() { return m_items.isEmpty() ? nullptr : m_items.takeFirst(); }
    void clear()
    {
        qDeleteAll(m_items);
        m_items.clear();
    }

private:
    QList<T*> m_items;
};
