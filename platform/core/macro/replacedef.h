#pragma once

#include <QString>
#include <vector>

class ErrorString;
class RepNode;

// A macro callback: expands one macro occurrence into the node. args is the
// raw text between the macro's parentheses (empty without parentheses).
using RepStrFunc = void (*)(RepNode* node, const QString& args);

// One macro of a definition set. While a macro is expanded its node carries a
// copy whose state (-1 until a callback sets 0, 1 or 2) and error text belong
// to that expansion.
class ReplaceDef
{
public:
    ReplaceDef(const QString& name, RepStrFunc callback, int id, int dependencyType, bool firstFlag,
               bool secondFlag);

    // The name with its leading dollar sign, e.g. "$PERSON".
    const QString& getName() const { return m_name; }
    RepStrFunc getCallback() const { return m_callback; }
    int getId() const { return m_id; }
    // Registration values the engine keeps for its callers; 255 is "depends
    // on everything", the value the program passes.
    int getDependencyType() const { return m_dependencyType; }
    bool getFirstFlag() const { return m_firstFlag; }
    bool getSecondFlag() const { return m_secondFlag; }

    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    // The errors of the expansion's parse context (tells check mode); a
    // definition outside an expansion has its own.
    ErrorString& getErrorString() const;
    void setErrorString(ErrorString* errors) { m_errors = errors; }

private:
    QString m_name;
    RepStrFunc m_callback;
    int m_id;
    int m_dependencyType;
    bool m_firstFlag;
    bool m_secondFlag;
    int m_state = -1;
    ErrorString* m_errors = nullptr;
};

// A named set of macro definitions, filled by the set's init function.
class ReplaceDefBase
{
public:
    explicit ReplaceDefBase(const QString& setName) : m_setName(setName) {}

    // Adds a macro; a name that does not start with "$" followed by letters,
    // digits or underscores, or a name already in the set, is refused and logged.
    void add(const QString& name, RepStrFunc callback, int id, int dependencyType, bool firstFlag,
             bool secondFlag);

    const QString& setName() const { return m_setName; }
    // In the order of the add calls.
    const std::vector<ReplaceDef>& definitions() const { return m_definitions; }
    const ReplaceDef* find(const QString& name) const;

    // Whether name is a well-formed macro name.
    static bool isMacroName(const QString& name);

private:
    QString m_setName;
    std::vector<ReplaceDef> m_definitions;
};
