#include "widgets/accordion/accordionsimpleheader.h"

#include "widgets/accordion/accordionindicator.h"
#include "widgets/label/kvolabel.h"
#include "widgets/style/css.h"
#include "widgets/util/kithelpers.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace KVO {

namespace {
// The bar of the colour indicator; it keeps its clicks for the header.
class ColoredIndicator : public QWidget
{
public:
    explicit ColoredIndicator(AccordionSimpleHeader* header)
        : QWidget(header), m_header(header)
    {
        setObjectName(QStringLiteral("accordionColoredIndicator"));
        setFixedWidth(12);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
    }

    void setHighlighted(bool highlighted)
    {
        m_highlighted = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Css::instance().color(m_highlighted ? QStringLiteral("COLOR_ACCORDION_INDICATOR_HIGHLIGHT")
                                                             : QStringLiteral("COLOR_ACCORDION_INDICATOR")));
        painter.drawRoundedRect(QRectF(4, 3, 4, height() - 6), 2, 2);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
            emit m_header->coloredIndicatorPressed();
    }

private:
    AccordionSimpleHeader* m_header;
    bool m_highlighted = false;
};
} // namespace

AccordionSimpleHeader::AccordionSimpleHeader(AccordionPart* part, QWidget* parent)
    : QWidget(parent), m_coloredIndicator(new ColoredIndicator(this)),
      m_indicator(new AccordionIndicator(part, this)), m_left(new Label(this)), m_right(new Label(this))
{
    m_left->setObjectName(QStringLiteral("accordionHeaderLeftText"));
    m_right->setObjectName(QStringLiteral("accordionHeaderRightText"));
    m_right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_coloredIndicator->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 10, 6);
    layout->setSpacing(6);
    layout->addWidget(m_coloredIndicator);
    layout->addWidget(m_indicator, 0, Qt::AlignVCenter);
    layout->addWidget(m_left, 1);
    layout->addWidget(m_right);
    setLeftTextHighlighted(false);
}

void AccordionSimpleHeader::setLeftText(const QString& text)
{
    m_left->setText(text);
}

QString AccordionSimpleHeader::leftText() const
{
    return m_left->text();
}

void AccordionSimpleHeader::setRightText(const QString& text)
{
    m_right->setText(text);
}

QString AccordionSimpleHeader::rightText() const
{
    return m_right->text();
}

void AccordionSimpleHeader::setColoredIndicatorVisible(bool visible)
{
    m_coloredIndicator->setVisible(visible);
}

bool AccordionSimpleHeader::isColoredIndicatorVisible() const
{
    return !m_coloredIndicator->isHidden();
}

void AccordionSimpleHeader::setColoredIndicatorHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    static_cast<ColoredIndicator*>(m_coloredIndicator)->setHighlighted(highlighted);
}

void AccordionSimpleHeader::setIndicatorVisible(bool visible)
{
    m_indicator->setVisible(visible);
}

bool AccordionSimpleHeader::isIndicatorVisible() const
{
    return !m_indicator->isHidden();
}

void AccordionSimpleHeader::setLeftTextHighlighted(bool highlighted)
{
    QFont font = m_left->font();
    font.setWeight(highlighted ? QFont::DemiBold : QFont::Normal);
    m_left->setFont(font);
    setStyleProperty(m_left, "highlighted", highlighted);
}

bool AccordionSimpleHeader::isLeftTextHighlighted() const
{
    return m_left->property("highlighted").toBool();
}

} // namespace KVO
