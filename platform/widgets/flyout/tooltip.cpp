#include "widgets/flyout/tooltip.h"

#include "widgets/flyout/flyout.h"
#include "widgets/label/kvolabel.h"
#include "widgets/style/css.h"

#include <QPainter>
#include <QVBoxLayout>

namespace KVO {

namespace {
const int diameter = 18;
const int contentWidth = 320;
} // namespace

ToolTip::ToolTip(const QString& title, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_text(text)
{
    setObjectName(QStringLiteral("kvoToolTip"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setToolTip(title);
    connect(this, &QAbstractButton::clicked, this, &ToolTip::showInfo);
}

void ToolTip::setTitle(const QString& title)
{
    m_title = title;
    setToolTip(title);
}

void ToolTip::setInfoText(const QString& text)
{
    m_text = text;
}

QSize ToolTip::sizeHint() const
{
    return QSize(diameter, diameter);
}

void ToolTip::showInfo()
{
    if (m_flyout)
        m_flyout->close();
    auto* flyout = new Flyout(this, Flyout::ClosesOnOutsideClick, window());
    flyout->setDeleteOnClose(true);
    auto* content = new QWidget(flyout);
    content->setFixedWidth(contentWidth);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);
    auto* title = new Label(m_title, content);
    title->setObjectName(QStringLiteral("kvoToolTipTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    title->setVisible(!m_title.isEmpty());
    auto* text = new Label(m_text, content);
    text->setObjectName(QStringLiteral("kvoToolTipText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setOpenExternalLinks(false);
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(text, &QLabel::linkActivated, this, [this](const QString& link) {
        if (m_flyout)
            m_flyout->close();
        emit linkActivated(link);
    });
    layout->addWidget(title);
    layout->addWidget(text);
    flyout->setContent(content);
    m_flyout = flyout;
    flyout->show();
}

void ToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Css& css = Css::instance();
    const bool lit = underMouse() || isDown() || m_flyout;
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(css.color(lit ? QStringLiteral("COLOR_FOCUS") : QStringLiteral("BASECOLOR_DARK_GRAY")));
    painter.drawEllipse(circle);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(int(circle.height() * 0.65));
    painter.setFont(font);
    painter.setPen(css.color(QStringLiteral("COLOR_TEXT_ON_DARK")));
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
    if (hasFocus()) {
        painter.setPen(QPen(css.color(QStringLiteral("COLOR_FOCUS")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace KVO
