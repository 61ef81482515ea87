#include "kvoservices/inet/vninet.h"

#include "base/log/vnlog.h"

#include <QList>

namespace vnInet {

namespace {

struct Registered
{
    int id;
    Moment moment;
    QString name;
    Action action;
};

QList<Registered>& registered()
{
    static QList<Registered> actions;
    return actions;
}

QString momentName(Moment moment)
{
    switch (moment) {
    case Moment::AfterPrint:
        return QStringLiteral("nach dem Druck");
    case Moment::ProjectEnd:
        return QStringLiteral("am Ende des Falls");
    case Moment::ProgramEnd:
        return QStringLiteral("am Programmende");
    }
    return QString();
}

} // namespace

int addAction(Moment moment, const QString& name, const Action& action)
{
    static int lastId = 0;
    registered().append({++lastId, moment, name, action});
    return lastId;
}

void removeAction(int id)
{
    QList<Registered>& actions = registered();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i).id == id) {
            actions.removeAt(i);
            return;
        }
    }
}

void callActions(Moment moment)
{
    // A copy: an action may add or remove actions.
    const QList<Registered> actions = registered();
    bool any = false;
    for (const Registered& entry : actions) {
        if (entry.moment != moment)
            continue;
        any = true;
        vn_logInfo(QStringLiteral("Aktion %1 %2").arg(entry.name, momentName(moment)));
        entry.action();
    }
    if (!any)
        vn_logInfo(QStringLiteral("Keine Aktionen %1").arg(momentName(moment)));
}

void callActionsAfterPrint()
{
    callActions(Moment::AfterPrint);
}

void callActionsOnProjectEnd()
{
    callActions(Moment::ProjectEnd);
}

void callActionsOnEnd()
{
    callActions(Moment::ProgramEnd);
}

} // namespace vnInet
