#pragma once

#include <QCursor>
#include <QList>

namespace KvoServices {

// Takes the wait cursor (every application override cursor) away while it
// lives and puts it back afterwards, so that a question in the middle of a
// long task shows the normal cursor.
class NoWaitCursor
{
public:
    NoWaitCursor();
    ~NoWaitCursor();
    NoWaitCursor(const NoWaitCursor&) = delete;
    NoWaitCursor& operator=(const NoWaitCursor&) = delete;

private:
    // Innermost last.
    QList<QCursor> m_suspended;
};

} // namespace KvoServices
