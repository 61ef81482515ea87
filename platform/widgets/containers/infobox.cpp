#include "widgets/containers/infobox.h"

#include "widgets/style/css.h"
#include "widgets/util/kithelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace KVO {

InfoBox::InfoBox(QWidget* parent, int style)
    : QFrame(parent), m_picture(new QLabel(this)), m_text(new QLabel(this)), m_column(new QVBoxLayout)
{
    setObjectName(QStringLiteral("kvoInfoBox"));
    m_picture->setObjectName(QStringLiteral("kvoInfoBoxPicture"));
    m_picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picture->hide();
    m_text->setObjectName(QStringLiteral("kvoInfoBoxText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_text, &QLabel::linkActivated, this, &InfoBox::linkActivated);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(m_picture);
    layout->addLayout(m_column, 1);
    setInfoBoxStyle(style);
}

void InfoBox::setText(const QString& html)
{
    m_text->setText(html);
}

QString InfoBox::text() const
{
    return m_text->text();
}

void InfoBox::setPixmap(const QPixmap& pixmap)
{
    m_picture->setPixmap(pixmap);
    m_picture->setVisible(!pixmap.isNull());
}

void InfoBox::setAdditionalWidget(QWidget* widget)
{
    if (replaceOwnedWidget(m_additional, widget))
        m_column->addWidget(widget);
}

void InfoBox::setInfoBoxStyle(int value)
{
    m_style = value >= Plain && value <= Success ? value : Plain;
    static const char* const names[] = {"plain", "info", "warning", "success"};
    setStyleProperty(this, "infoBoxStyle", QLatin1String(names[m_style]));
}

void InfoBox::paintEvent(QPaintEvent*)
{
    static const char* const backgrounds[] = {"COLOR_WIDGET_BACKGROUND", "COLOR_INFOBOX_INFO",
                                              "COLOR_INFOBOX_WARNING", "COLOR_INFOBOX_SUCCESS"};
    const Css& css = Css::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(css.color(QStringLiteral("BASECOLOR_LIGHT_GRAY")), 1));
    painter.setBrush(css.color(QLatin1String(backgrounds[m_style])));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace KVO
