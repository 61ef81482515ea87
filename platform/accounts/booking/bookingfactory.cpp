#include "accounts/booking/bookingfactory.h"

namespace KVO {

BookingFactory* BookingFactory::instance()
{
    static BookingFactory factory;
    return &factory;
}

void BookingFactory::addPlugin(int type, BookingPlugin* plugin)
{
    std::unique_ptr<BookingPlugin>& held = m_plugins[type];
    if (held.get() != plugin)
        held.reset(plugin);
}

BookingPlugin* BookingFactory::getPlugin(int type) const
{
    const auto found = m_plugins.find(type);
    return found == m_plugins.end() ? nullptr : found->second.get();
}

void BookingFactory::clear()
{
    m_plugins.clear();
}

} // namespace KVO
