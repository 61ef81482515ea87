#include "core/script/errorstring.h"

void ErrorString::makeError(DatenBase* /*db*/, const QString& args, const QString& text)
{
    // Bounded, so a script that fails in a loop cannot grow it without end.
    constexpr int kMaxErrors = 100;
    if (m_errors.size() < kMaxErrors)
        m_errors.append(args + text);
}
