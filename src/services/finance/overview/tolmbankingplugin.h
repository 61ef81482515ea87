#pragma once

#include "accounts/booking/bookingplugin.h"

namespace KVO {

// The banking plug-in of the booking factory (plug-in type 0). It holds the
// bank accounts and bookings that the banking set-up brings; until that set-up
// exists there are none.
class TolmBankingPlugin : public BookingPlugin
{
public:
    // The bank accounts the plug-in shows.
    virtual int countAccounts() const { return 0; }
};

} // namespace KVO
