#include "core/macro/replacedef.h"

#include "base/log/vnlog.h"
#include "core/script/errorstring.h"

ReplaceDef::ReplaceDef(const QString& name, RepStrFunc callback, int id, int dependencyType, bool firstFlag,
                       bool secondFlag)
    : m_name(name), m_callback(callback), m_id(id), m_dependencyType(dependencyType), m_firstFlag(firstFlag),
      m_secondFlag(secondFlag)
{
}

ErrorString& ReplaceDef::getErrorString() const
{
    // Definitions outside an expansion never record anything worth keeping.
    thread_local ErrorString unbound;
    return m_errors ? *m_errors : unbound;
}

bool ReplaceDefBase::isMacroName(const QString& name)
{
    if (name.size() < 2 || name.at(0) != QLatin1Char('$'))
        return false;
    for (int i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

void ReplaceDefBase::add(const QString& name, RepStrFunc callback, int id, int dependencyType, bool firstFlag,
                         bool secondFlag)
{
    if (!isMacroName(name) || !callback) {
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Makro \"%1\" in %2 ungültig").arg(name, m_setName));
        return;
    }
    if (find(name)) {
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Makro %1 in %2 doppelt").arg(name, m_setName));
        return;
    }
    m_definitions.emplace_back(name, callback, id, dependencyType, firstFlag, secondFlag);
}

const ReplaceDef* ReplaceDefBase::find(const QString& name) const
{
    for (const ReplaceDef& d : m_definitions) {
        if (d.getName() == name)
            return &d;
    }
    return nullptr;
}
