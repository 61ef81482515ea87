#pragma once

#include <QByteArray>
#include <QPointer>

class QObject;

// Guards a command of the main window against its own re-entry: a modal
// question runs a nested event loop, in which the same command can arrive
// again. The guard counts in the integer dynamic property
// "vnFenuCommandMutex_<id>" of the target: +1 while it lives. A count above 1
// means the command is already running further up the call stack.
class vnFenuCommandMutex
{
public:
    vnFenuCommandMutex(QObject* target, unsigned id);
    ~vnFenuCommandMutex();
    vnFenuCommandMutex(const vnFenuCommandMutex&) = delete;
    vnFenuCommandMutex& operator=(const vnFenuCommandMutex&) = delete;

    // The count of the command; a missing property (or target) reads as 0.
    int count() const;

private:
    void add(int step);

    // Guarded: the window may go while the nested loop runs.
    QPointer<QObject> m_target;
    QByteArray m_propertyName;
};
