#pragma once

#include <QString>

class DatenTyp;

// Values a context reads in place of the case's, such as a form's entries
// that are not stored yet: get() and $GET ask them before the case, so a
// condition and the value it shows always see the same thing.
class PendingValues
{
public:
    virtual ~PendingValues() = default;
    // True with the value when the path, as written in the script or macro,
    // names a pending value.
    virtual bool pendingValue(const QString& path, DatenTyp& value) const = 0;
};
