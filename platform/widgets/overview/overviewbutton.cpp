#include "widgets/overview/overviewbutton.h"

#include "widgets/util/kithelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace KVO {

namespace {
const int iconColumnWidth = 40;
const int cornerRadius = 4;
} // namespace

OverviewButton::OverviewButton(QWidget* parent, int style)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("kvoOverviewButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    m_icon = addLabel("kvoOverviewButtonIcon");
    m_icon->setFixedWidth(iconColumnWidth);
    m_icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title = addLabel("kvoOverviewButtonTitle");
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_description = addLabel("kvoOverviewButtonDescription");
    m_note = addLabel("kvoOverviewButtonNote");

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    texts->addWidget(m_note);
    m_accessory = addLabel("kvoOverviewButtonAccessory");
    m_accessory->setAlignment(Qt::AlignCenter);
    m_row = new QHBoxLayout;
    m_row->setSpacing(8);
    m_row->addWidget(m_icon);
    m_row->addLayout(texts, 1);
    m_row->addWidget(m_accessory);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 8, 10, 8);
    m_column->setSpacing(6);
    m_column->addLayout(m_row);
    setOverviewButtonStyle(style);
}

void OverviewButton::setAccessory(const QPixmap& accessory)
{
    m_accessory->setPixmap(accessory);
    m_accessory->setVisible(!accessory.isNull());
}

void OverviewButton::setOverviewButtonStyle(int value)
{
    m_style = value == Flat || value == List ? value : Card;
    static const char* const names[] = {"flat", "card", "list"};
    setStyleProperty(this, "overviewButtonStyle", QLatin1String(names[m_style]));
}

void OverviewButton::setPlainTexts()
{
    for (QLabel* label : {m_title, m_description, m_note})
        label->setTextFormat(Qt::PlainText);
}

QLabel* OverviewButton::addLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::AutoText);
    // The button takes every click, also on its texts.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

void OverviewButton::setIcon(const QPixmap& icon)
{
    QAbstractButton::setIcon(QIcon(icon));
    m_icon->setPixmap(icon);
    m_icon->setVisible(!icon.isNull());
}

void OverviewButton::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    setText(title);
}

void OverviewButton::setDescription(const QString& description)
{
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

void OverviewButton::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString OverviewButton::title() const
{
    return m_title->text();
}

QString OverviewButton::description() const
{
    return m_description->text();
}

QString OverviewButton::note() const
{
    return m_note->text();
}

QSize OverviewButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize OverviewButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void OverviewButton::paintEvent(QPaintEvent*)
{
    // Lights up under the mouse and shows the keyboard focus in every style.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = isDown() || underMouse();
    const QColor focus = palette().color(QPalette::Highlight);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    switch (m_style) {
    case Flat:
        painter.setPen(hasFocus() ? QPen(focus, 2) : QPen(Qt::NoPen));
        painter.setBrush(lit ? palette().color(QPalette::AlternateBase) : QColor(Qt::transparent));
        painter.drawRoundedRect(area, cornerRadius, cornerRadius);
        break;
    case List:
        painter.fillRect(rect(), palette().color(lit ? QPalette::AlternateBase : QPalette::Base));
        painter.setPen(QPen(palette().color(QPalette::Midlight), 1));
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        if (hasFocus()) {
            painter.setPen(QPen(focus, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(area);
        }
        break;
    default:
        painter.setBrush(palette().color(lit ? QPalette::AlternateBase : QPalette::Base));
        painter.setPen(QPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid), hasFocus() ? 2 : 1));
        painter.drawRoundedRect(area, cornerRadius, cornerRadius);
        break;
    }
}

} // namespace KVO
