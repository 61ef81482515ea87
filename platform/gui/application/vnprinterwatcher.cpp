#include "gui/application/vnprinterwatcher.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "peerlink/windowmessage.h"

#include <QPrinterInfo>

vnPrinterWatcher::vnPrinterWatcher(PrinterNames source, QObject* parent)
    : QObject(parent), m_source(source ? std::move(source) : PrinterNames(&QPrinterInfo::availablePrinterNames))
{
    connect(&m_timer, &QTimer::timeout, this, &vnPrinterWatcher::check);
}

void vnPrinterWatcher::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

bool vnPrinterWatcher::check()
{
    QStringList names = m_source();
    names.sort();
    const bool changed = m_read && names != m_names;
    m_names = names;
    m_read = true;
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    if (!changed || !window)
        return false;
    vnEvent evt(window, std::uint32_t(KvoPlatformApi::WinApi::WM_SETTINGCHANGE), 0, 0);
    evt.setStringValue(QStringLiteral("devices"));
    window->handleSettingChange(&evt);
    return true;
}
