#pragma once

#include <QString>

class ReplaceDef;
class ReplaceDefBase;

// Registers a definition set of macros, usually as a static object built before
// main. The engine builds the sets when it first expands a text: its own
// macros first, then the registered sets in the order of their names, each by
// calling its init function. A name already taken by an earlier set keeps its
// first definition (logged).
class vnReplaceRegFuncList
{
public:
    using InitFunc = void (*)(ReplaceDefBase& set);

    vnReplaceRegFuncList(const char* name, InitFunc init);
    ~vnReplaceRegFuncList();
    vnReplaceRegFuncList(const vnReplaceRegFuncList&) = delete;
    vnReplaceRegFuncList& operator=(const vnReplaceRegFuncList&) = delete;

    QString name() const { return QString::fromUtf8(m_name); }
    InitFunc init() const { return m_init; }

private:
    const char* m_name;
    InitFunc m_init;
};

// The macros the engine knows, built from its own set and the registered sets.
namespace MacroRegistry {

// The set of that name as its init function filled it (null when none).
const ReplaceDefBase* findSet(const QString& name);
// The definition the engine uses for a name (null when unknown).
const ReplaceDef* findMacro(const QString& name);
// The longest registered name that starts at pos in text (null when none).
const ReplaceDef* longestMatch(const QString& text, int pos);

} // namespace MacroRegistry
