#pragma once

#include "ztools/zapp/zapph/vnevent.h"

class QObject;

// A receiver that answers commands with a result. SendQtWmCommand calls it
// directly; other receivers get the event and the result is 1 when they
// accepted it, else 0. The main-window bases implement it.
class vnCommandReceiver
{
public:
    virtual ~vnCommandReceiver() = default;
    virtual long receiveCommand(vnCommandEvt* evt) = 0;
};

// Posts a command to the receiver's event queue; returns at once.
void PostQtWmCommand(QObject& receiver, unsigned id, unsigned parameter = 0);
// Posts a command that carries a text (parameter type 6).
void PostQtWmCommand(QObject& receiver, unsigned id, const QString& text);
// Delivers the command now and returns the handler's result.
long SendQtWmCommand(QObject& receiver, unsigned id, unsigned parameter = 0);
// Posts a window message (not a command) with its two words to the receiver's
// event queue as a vnEvent; returns at once.
void PostQtEvent(QObject& receiver, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
