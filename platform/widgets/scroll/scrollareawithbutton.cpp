#include "widgets/scroll/scrollareawithbutton.h"

#include "widgets/style/css.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>
#include <QVariant>

namespace KVO {

namespace {
const int buttonHeight = 22;
const int scrollStep = 40;

// One of the two arrow buttons over the edges of the area.
class ScrollButton : public QAbstractButton
{
public:
    ScrollButton(Qt::ArrowType arrow, QWidget* parent)
        : QAbstractButton(parent), m_arrow(arrow)
    {
        setAutoRepeat(true);
        setAutoRepeatDelay(300);
        setAutoRepeatInterval(60);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setToolTip(arrow == Qt::UpArrow ? QStringLiteral("Nach oben blättern")
                                        : QStringLiteral("Nach unten blättern"));
    }

    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Css& css = Css::instance();
        QColor background = m_dark ? css.color(QStringLiteral("COLOR_HEADER_BACKGROUND"))
                                   : css.color(QStringLiteral("COLOR_WIDGET_BACKGROUND"));
        background.setAlpha(underMouse() || isDown() ? 240 : 200);
        painter.fillRect(rect(), background);
        const QColor arrow = m_dark ? css.color(QStringLiteral("COLOR_HEADER_TEXT"))
                                    : css.color(QStringLiteral("BASECOLOR_DARK_GRAY"));
        const QPointF centre = QRectF(rect()).center();
        const qreal half = 5;
        const qreal rise = m_arrow == Qt::UpArrow ? -3 : 3;
        painter.setPen(QPen(arrow, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({centre + QPointF(-half, -rise), centre + QPointF(0, rise),
                                        centre + QPointF(half, -rise)}));
    }

private:
    Qt::ArrowType m_arrow;
    bool m_dark = false;
};
} // namespace

ScrollAreaWithButton::ScrollAreaWithButton(QWidget* parent)
    : ScrollArea(parent), m_up(new ScrollButton(Qt::UpArrow, this)), m_down(new ScrollButton(Qt::DownArrow, this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_up->setObjectName(QStringLiteral("scrollUpButton"));
    m_down->setObjectName(QStringLiteral("scrollDownButton"));
    QScrollBar* bar = verticalScrollBar();
    connect(m_up, &QAbstractButton::clicked, this, [bar] { bar->setValue(bar->value() - scrollStep); });
    connect(m_down, &QAbstractButton::clicked, this, [bar] { bar->setValue(bar->value() + scrollStep); });
    connect(bar, &QScrollBar::valueChanged, this, &ScrollAreaWithButton::updateButtons);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollAreaWithButton::updateButtons);
    setButtonStyle(Light);
    updateButtons();
}

void ScrollAreaWithButton::setButtonMargins(int horizontal, int vertical)
{
    m_horizontalMargin = horizontal;
    m_verticalMargin = vertical;
    placeButtons();
}

void ScrollAreaWithButton::setButtonStyle(int value)
{
    m_style = value;
    setProperty("scrollButtonStyle", value == Dark ? QStringLiteral("dark") : QStringLiteral("light"));
    static_cast<ScrollButton*>(m_up)->setDark(value == Dark);
    static_cast<ScrollButton*>(m_down)->setDark(value == Dark);
}

void ScrollAreaWithButton::resizeEvent(QResizeEvent* event)
{
    ScrollArea::resizeEvent(event);
    placeButtons();
}

void ScrollAreaWithButton::placeButtons()
{
    // The buttons lie over the viewport, inside the frame.
    const QRect area = viewport()->geometry();
    const int width = qMax(0, area.width() - 2 * m_horizontalMargin);
    m_up->setGeometry(area.left() + m_horizontalMargin, area.top() + m_verticalMargin, width, buttonHeight);
    m_down->setGeometry(area.left() + m_horizontalMargin, area.bottom() + 1 - m_verticalMargin - buttonHeight,
                        width, buttonHeight);
    m_up->raise();
    m_down->raise();
}

void ScrollAreaWithButton::updateButtons()
{
    const QScrollBar* bar = verticalScrollBar();
    m_up->setVisible(bar->value() > bar->minimum());
    m_down->setVisible(bar->value() < bar->maximum());
}

} // namespace KVO
