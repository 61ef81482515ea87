#include "mainapp/fenucmdroute.h"

#include <algorithm>

bool CommandRoute::contains(unsigned short id) const
{
    return std::any_of(ids.cbegin(), ids.cend(), [id](const CommandId::Range& range) { return range.contains(id); });
}

const CommandRoute* CommandRouteTable::find(unsigned short id) const
{
    for (const CommandRoute& route : m_routes) {
        if (route.contains(id))
            return &route;
    }
    return nullptr;
}
