#include "base/window/kvoframelessmainwindow.h"

#include "base/window/kvologoframe.h"
#include "base/window/kvotitlebar.h"

#include <QEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPainter>
#include <QWindow>

namespace KvoPlatformApi {

namespace {
// Width of the border that resizes a frameless window.
const int borderWidth = 4;
} // namespace

KvoFramelessMainWindow::KvoFramelessMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : KvoFramelessMainWindowInterface(parent, flags),
      m_top(new QWidget(this)),
      m_topLayout(new QVBoxLayout(m_top)),
      m_borderColor(QStringLiteral("#23415a"))
{
    m_top->setObjectName(QStringLiteral("topArea"));
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(0);
    setMenuWidget(m_top);
    if (!flags.testFlag(Qt::FramelessWindowHint))
        return;
    m_titleBar = new KvoTitleBar(this);
    m_topLayout->addWidget(m_titleBar);
    setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    setMouseTracking(true);
    connect(this, &KvoFramelessMainWindowInterface::windowFocusStateChanged, m_titleBar, &KvoTitleBar::setActive);
}

void KvoFramelessMainWindow::setMenuBar(QMenuBar* menuBar)
{
    if (m_menuBar == menuBar)
        return;
    delete m_menuBar;
    m_menuBar = menuBar;
    if (menuBar)
        m_topLayout->insertWidget(m_titleBar ? 1 : 0, menuBar);
}

void KvoFramelessMainWindow::addTopWidget(QWidget* widget)
{
    m_topLayout->addWidget(widget);
}

KvoLogoFrame* KvoFramelessMainWindow::logoFrame() const
{
    return m_titleBar ? m_titleBar->logoFrame() : nullptr;
}

void KvoFramelessMainWindow::setTitleFont(const QFont& font)
{
    if (m_titleBar)
        m_titleBar->setTitleFont(font);
}

void KvoFramelessMainWindow::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void KvoFramelessMainWindow::setProgramLogo(const QPixmap& logo)
{
    if (m_titleBar)
        m_titleBar->logoFrame()->setLogo(logo);
}

void KvoFramelessMainWindow::setActionIcon(const QIcon& icon, int type)
{
    if (m_titleBar)
        m_titleBar->setActionIcon(icon, type);
}

QAction* KvoFramelessMainWindow::getTitleBarAction(int type) const
{
    return m_titleBar ? m_titleBar->action(type) : nullptr;
}

void KvoFramelessMainWindow::setUndoRedoVisible(bool visible)
{
    if (m_titleBar)
        m_titleBar->setUndoRedoVisible(visible);
}

void KvoFramelessMainWindow::setTitlebarBackgroundColor(const QColor& color)
{
    if (m_titleBar)
        m_titleBar->setBackgroundColor(color);
}

void KvoFramelessMainWindow::setTitleColor(const QColor& color)
{
    if (m_titleBar)
        m_titleBar->setTitleColor(color);
}

void KvoFramelessMainWindow::setTitleDisabledColor(const QColor& color)
{
    if (m_titleBar)
        m_titleBar->setTitleDisabledColor(color);
}

void KvoFramelessMainWindow::setWindowButtonIcons(const QIcon& minimize, const QIcon& maximize, const QIcon& close)
{
    if (m_titleBar)
        m_titleBar->setButtonIcons(minimize, maximize, close);
}

void KvoFramelessMainWindow::setTitleBarText(const QString& text)
{
    if (m_titleBar)
        m_titleBar->setText(text);
}

void KvoFramelessMainWindow::setTitleBarProgramName(const QString& programName)
{
    if (m_titleBar)
        m_titleBar->setProgramName(programName);
}

void KvoFramelessMainWindow::paintEvent(QPaintEvent* event)
{
    KvoFramelessMainWindowInterface::paintEvent(event);
    if (!m_titleBar || isMaximized())
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_borderColor, borderWidth));
    painter.drawRect(rect().adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2));
}

Qt::Edges KvoFramelessMainWindow::edgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (!m_titleBar || isMaximized())
        return edges;
    if (pos.x() < borderWidth)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - borderWidth)
        edges |= Qt::RightEdge;
    if (pos.y() < borderWidth)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - borderWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

void KvoFramelessMainWindow::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(event->pos());
    if (event->button() == Qt::LeftButton && edges && windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    KvoFramelessMainWindowInterface::mousePressEvent(event);
}

void KvoFramelessMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(event->pos());
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    KvoFramelessMainWindowInterface::mouseMoveEvent(event);
}

void KvoFramelessMainWindow::changeEvent(QEvent* event)
{
    // No border while maximised: the window fills the screen.
    if (event->type() == QEvent::WindowStateChange && m_titleBar) {
        const int margin = isMaximized() ? 0 : borderWidth;
        setContentsMargins(margin, margin, margin, margin);
    }
    KvoFramelessMainWindowInterface::changeEvent(event);
}

} // namespace KvoPlatformApi
