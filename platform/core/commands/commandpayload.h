#pragma once

#include <QHash>

#include <memory>

// Objects that a command hands to its handler (a list of pages, one page).
// A command never carries an address in its parameter: the sender stores the
// object here and posts the id it gets; the handler takes the object back by
// that id and owns it then. An id is given once and taken once; an unknown
// id (0, taken before, or of another type) gives null.
template <class T>
class CommandPayload
{
public:
    static unsigned put(std::unique_ptr<T> object)
    {
        if (!object)
            return 0;
        const unsigned id = ++lastId();
        objects().insert(id, object.release());
        return id;
    }

    static std::unique_ptr<T> take(unsigned id) { return std::unique_ptr<T>(objects().take(id)); }

    static int pending() { return objects().size(); }

private:
    static QHash<unsigned, T*>& objects()
    {
        static QHash<unsigned, T*> stored;
        return stored;
    }
    static unsigned& lastId()
    {
        static unsigned id = 0;
        return id;
    }
};
