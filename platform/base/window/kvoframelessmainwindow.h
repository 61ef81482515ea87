#pragma once

#include "base/window/kvoframelessmainwindowinterface.h"

#include <QColor>
#include <QMenuBar>
#include <QPointer>

class QAction;

class QVBoxLayout;

namespace KvoPlatformApi {

class KvoLogoFrame;
class KvoTitleBar;

// A main window that, when made with Qt::FramelessWindowHint, draws its own
// title bar and a thin border that resizes the window. Without that flag it
// is a plain QMainWindow with the system frame, and the title-bar operations
// do nothing (queries answer null).
//
// Above the toolbars lies its top area: the title bar (when frameless), the
// menu bar, then the widgets added with addTopWidget (ribbon, banner bar),
// in that order. The top area is the QMainWindow's menu widget, so the menu
// bar is set with this class's setMenuBar, never QMainWindow's.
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

    // Shows the menu bar in the top area (the window takes it over; an
    // earlier one is deleted); null removes the menu bar.
    void setMenuBar(QMenuBar* menuBar);
    // The menu bar shown; null when there is none.
    QMenuBar* shownMenuBar() const { return m_menuBar; }
    // Adds a widget at the end of the top area (the window takes it over).
    void addTopWidget(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;

    KvoTitleBar* m_titleBar = nullptr;
    QWidget* m_top;
    QVBoxLayout* m_topLayout;
    QPointer<QMenuBar> m_menuBar;
    QColor m_borderColor;
};

} // namespace KvoPlatformApi
