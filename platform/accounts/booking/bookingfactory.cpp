#include "accounts/booking/bookingfactory.h"

#include "base/winapi/moduleregistry.h"

namespace KVO {

BookingFactory* BookingFactory::instance()
{
    static BookingFactory factory;
    // The accounts module counts as loaded from its first use.
    static const bool noted = [] {
        KvoPlatformApi::WinApi::SI::noteModuleLoaded(QStringLiteral("fkont18.dll"));
        return true;
    }();
    Q_UNUSED(noted)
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
