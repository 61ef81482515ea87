#pragma once

#include <QObject>

namespace KvoServices {

// Relays state changes of the open case to the user interface, so widgets
// need not know the core's objects: the undo history reports here whether
// undo and redo are possible.
class CoreObserver : public QObject
{
    Q_OBJECT

public:
    static CoreObserver* instance();

signals:
    void undoAvailable(const bool available);
    void redoAvailable(const bool available);

private:
    CoreObserver() = default;
};

} // namespace KvoServices
