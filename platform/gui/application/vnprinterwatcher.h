#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Tells the common main window when the list of printers changed: the
// settings change "devices" (message 26, the text as string value) through
// its handleSettingChange. The printing system gives no notice of its own,
// so the list is read again at each interval; the first reading only
// remembers it.
class vnPrinterWatcher : public QObject
{
    Q_OBJECT

public:
    using PrinterNames = std::function<QStringList()>;

    // Without a source the printers come from the printing system.
    explicit vnPrinterWatcher(PrinterNames source = PrinterNames(), QObject* parent = nullptr);

    void start(int intervalMs);
    // Reads the list once; true when it changed since the last reading and
    // the window was told.
    bool check();

private:
    PrinterNames m_source;
    QTimer m_timer;
    QStringList m_names;
    bool m_read = false;
};
