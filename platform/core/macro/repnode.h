#pragma once

#include "core/macro/replacedef.h"

#include <QString>

class DatenBase;
class parseStruct;

// One macro occurrence being expanded: what its callback reads (id, context)
// and writes (the result).
class RepNode
{
public:
    RepNode(const ReplaceDef& definition, parseStruct* ps);

    // The id registered for the expanded name.
    int getAction() const { return m_repl.getId(); }

    // Done (the default): the result is final. false: the result holds macro
    // text that the engine expands again.
    void setDone(bool done) { m_done = done; }
    bool isDone() const { return m_done; }

    void setDest(const QString& text) { m_dest = text; }
    void addDest(const QString& text) { m_dest += text; }
    void clearDest() { m_dest.clear(); }
    const QString& getDest() const { return m_dest; }

    // Appends a value from the case, the user or outside: it is never read as
    // macro or script text, and it is escaped for the output form. Use it for
    // every such value; setDest/addDest are for the program's own text.
    void addLiteral(const QString& value);

    // A callback whose macro is not built yet: the macro stays as written and
    // the engine logs it.
    void setNotHandled() { m_handled = false; }
    bool isHandled() const { return m_handled; }

    parseStruct* getPS() const { return m_ps; }
    // The data object of the context; for a context with a path but no
    // data object the record at that path (null when there is none).
    DatenBase* getDBPtr() const;
    ReplaceDef* getRepl() { return &m_repl; }

    // The output form: the context's decoration, HTML without a context.
    int outputDeco() const;

private:
    ReplaceDef m_repl;
    parseStruct* m_ps;
    QString m_dest;
    bool m_done = true;
    bool m_handled = true;
};
