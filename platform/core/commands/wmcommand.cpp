#include "core/commands/wmcommand.h"

#include <QCoreApplication>

namespace {

vnCommandEvt* makeCommand(QObject& receiver, unsigned id, unsigned parameter)
{
    return new vnCommandEvt(&receiver, static_cast<int>(id), static_cast<int>(parameter));
}

} // namespace

void PostQtWmCommand(QObject& receiver, unsigned id, unsigned parameter)
{
    QCoreApplication::postEvent(&receiver, makeCommand(receiver, id, parameter));
}

void PostQtWmCommand(QObject& receiver, unsigned id, const QString& text)
{
    vnCommandEvt* evt = makeCommand(receiver, id, 0);
    evt->setStringValue(text);
    QCoreApplication::postEvent(&receiver, evt);
}

long SendQtWmCommand(QObject& receiver, unsigned id, unsigned parameter)
{
    vnCommandEvt evt(&receiver, static_cast<int>(id), static_cast<int>(parameter));
    if (auto* answering = dynamic_cast<vnCommandReceiver*>(&receiver))
        return answering->receiveCommand(&evt);
    evt.setAccepted(false);
    QCoreApplication::sendEvent(&receiver, &evt);
    return evt.isAccepted() ? 1 : 0;
}

void PostQtEvent(QObject& receiver, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
{
    QCoreApplication::postEvent(&receiver, new vnEvent(&receiver, message, wParam, lParam));
}
