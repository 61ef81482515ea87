#pragma once

#include "accounts/booking/bookingplugin.h"

#include <map>
#include <memory>

namespace KVO {

// The process-wide register of booking plug-ins by type.
class BookingFactory
{
public:
    static BookingFactory* instance();

    // Takes the plug-in over; one of the same type held so far is deleted.
    void addPlugin(int type, BookingPlugin* plugin);
    // Null when the factory holds none of that type.
    BookingPlugin* getPlugin(int type) const;
    // Deletes every plug-in.
    void clear();
    int countPlugins() const { return int(m_plugins.size()); }

private:
    std::map<int, std::unique_ptr<BookingPlugin>> m_plugins;
};

} // namespace KVO
