#pragma once

#include "base/window/kvoframelessmainwindowinterface.h"

#include <QColor>

class QAction;

namespace KvoPlatformApi {

class KvoLogoFrame;
class KvoTitleBar;

// A main window that, when made with Qt::FramelessWindowHint, draws its own
// title bar and a thin border that resizes the window. Without that flag it
// is a plain QMainWindow with the system frame, and the title-bar operations
// do nothing (queries answer null).
class KvoFramelessMainWindow : public KvoFramelessMainWindowInterface
{
    Q_OBJECT

public:
    explicit KvoFramelessMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    bool isFramelessWindow() const override { return m_titleBar != nullptr; }

    KvoTitleBar* titleBar() const { return m_titleBar; }
    KvoLogoFrame* logoFrame() const;

    void setTitleFont(const QFont& font);
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setProgramLogo(const QPixmap& logo);
    void setActionIcon(const QIcon& icon, int type);
    QAction* getTitleBarAction(int type) const;
    void setUndoRedoVisible(bool visible);
    void setTitlebarBackgroundColor(const QColor& color);
    void setTitleColor(const QColor& color);
    void setTitleDisabledColor(const QColor& color);
    void setWindowButtonIcons(const QIcon& minimize, const QIcon& maximize, const QIcon& close);
    // Caption shown in the title bar: text first, then the program name.
    void setTitleBarText(const QString& text);
    void setTitleBarProgramName(const QString& programName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;

    KvoTitleBar* m_titleBar = nullptr;
    QColor m_borderColor;
};

} // namespace KvoPlatformApi
