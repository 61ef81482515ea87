#pragma once

#include "ztools/zapp/zapph/vncommandid.h"

#include <QVector>
#include <initializer_list>

class vnCommandEvt;
class vnFhoMainWindow;

// One row of a command switch of the main window: the ids of the row go to
// its handler. A row without a handler names an operation that this build of
// the program does not have yet.
struct CommandRoute
{
    using Handler = int (*)(vnFhoMainWindow& window, vnCommandEvt* evt);

    // The ids of the row: names and groups of the catalogue.
    QVector<CommandId::Range> ids;
    const char* operation;
    Handler handler;

    bool contains(unsigned short id) const;
};

class CommandRouteTable
{
public:
    CommandRouteTable(std::initializer_list<CommandRoute> routes) : m_routes(routes) {}

    // The row of the id; null when no row has it.
    const CommandRoute* find(unsigned short id) const;

private:
    QVector<CommandRoute> m_routes;
};
