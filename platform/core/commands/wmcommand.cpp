#include "core/commands/wmcommand.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

vnCommandEvt* makeCommand(QWidget& widget, unsigned id, unsigned parameter)
{
    return new vnCommandEvt(&widget, static_cast<int>(id), static_cast<int>(parameter));
}

} // namespace

void PostQtWmCommand(QWidget& widget, unsigned id, unsigned parameter)
{
    QCoreApplication::postEvent(&widget, makeCommand(widget, id, parameter));
}

void PostQtWmCommand(QWidget& widget, unsigned id, const QString& text)
{
    vnCommandEvt* evt = makeCommand(widget, id, 0);
    evt->setStringValue(text);
    QCoreApplication::postEvent(&widget, evt);
}

long SendQtWmCommand(QWidget& widget, unsigned id, unsigned parameter)
{
    vnCommandEvt evt(&widget, static_cast<int>(id), static_cast<int>(parameter));
    if (auto* receiver = dynamic_cast<vnCommandReceiver*>(&widget))
        return receiver->receiveCommand(&evt);
    evt.setAccepted(false);
    QCoreApplication::sendEvent(&widget, &evt);
    return evt.isAccepted() ? 1 : 0;
}

void PostQtEvent(QWidget& widget, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
{
    QCoreApplication::postEvent(&widget, new vnEvent(&widget, message, wParam, lParam));
}
