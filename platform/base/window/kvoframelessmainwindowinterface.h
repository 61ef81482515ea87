#pragma once

#include <QMainWindow>

namespace KvoPlatformApi {

// The main-window contract of the platform: a QMainWindow that reports when it
// gains or loses the focus, so the caption can follow the focus state.
class KvoFramelessMainWindowInterface : public QMainWindow
{
    Q_OBJECT

public:
    explicit KvoFramelessMainWindowInterface(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // True when the window draws its own title bar instead of the system frame.
    virtual bool isFramelessWindow() const = 0;

signals:
    void windowFocusStateChanged(bool active);

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace KvoPlatformApi
