#pragma once

namespace KVO {

// A source of bookings that the booking factory holds, one per plug-in type
// (type 0: the banking plug-in). The factory owns its plug-ins.
class BookingPlugin
{
public:
    virtual ~BookingPlugin() = default;
};

} // namespace KVO
