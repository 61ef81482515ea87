#pragma once

#include "ztools/zapp/zapph/vnevent.h"

class QWidget;

// A widget that answers commands with a result. SendQtWmCommand calls it
// directly; widgets without it receive the event and the result is 1 when
// they accepted it, else 0. The main-window bases implement it.
class vnCommandReceiver
{
public:
    virtual ~vnCommandReceiver() = default;
    virtual long receiveCommand(vnCommandEvt* evt) = 0;
};

// Posts a command to the widget's event queue; returns at once.
void PostQtWmCommand(QWidget& widget, unsigned id, unsigned parameter = 0);
// Posts a command that carries a text (parameter type 6).
void PostQtWmCommand(QWidget& widget, unsigned id, const QString& text);
// Delivers the command now and returns the handler's result.
long SendQtWmCommand(QWidget& widget, unsigned id, unsigned parameter = 0);
// Posts a window message (not a command) with its two words to the widget's
// event queue as a vnEvent; returns at once.
void PostQtEvent(QWidget& widget, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
