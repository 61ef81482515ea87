#pragma once

#include "accounts/booking/bookingplugin.h"

namespace KVO {

// The banking plug-in of the booking factory (plug-in type 0). Until the
// case keeps bookings it answers with the neutral results of its base.
class TolmBankingPlugin : public BookingPlugin
{
public:
    TolmBankingPlugin() : BookingPlugin(0) {}
};

} // namespace KVO
