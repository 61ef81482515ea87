#include "gui/widgets/vnfilebutton.h"

#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/style/vnstyle.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

const int cardWidth = 200;
const int cardHeight = 120;
const int padding = 10;
const int pinSize = 20;
const int cornerRadius = 4;

// Colours of a style: card, card under the mouse, card pressed, text, the
// quieter text (kind, place, date) and the focus frame.
struct FileButtonColors
{
    const char* card;
    const char* hover;
    const char* pressed;
    const char* text;
    const char* quiet;
};

const FileButtonColors styleColors[] = {
    {"COLOR_FILEBUTTON_BACKGROUND", "COLOR_FILEBUTTON_HOVER", "COLOR_FILEBUTTON_PRESSED", "COLOR_TEXT_ON_DARK",
     "COLOR_FILEBUTTON_TEXT_QUIET"},
    {"COLOR_WIDGET_BACKGROUND", "COLOR_MAINMENU_BACKGROUND", "BASECOLOR_LIGHT_GRAY", "COLOR_TEXT",
     "BASECOLOR_DARK_GRAY"},
};

QColor colorOf(const char* name)
{
    return vn_getColor(QLatin1String(name));
}

} // namespace

vnFileButton::vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int style)
    : QAbstractButton(parent), m_entry(entry), m_style(style == OnLight ? OnLight : OnDark)
{
    setObjectName(QStringLiteral("vnFileButton"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(entry.displayName());
    // The whole path as plain text, whatever it holds.
    const QString where = entry.getCloudFileId() > 0 ? placeText() : QDir::toNativeSeparators(entry.getFilePath());
    setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(where.toHtmlEscaped()));
}

void vnFileButton::setPinned(bool pinned)
{
    m_entry.setPinned(pinned);
    update();
    emit entryChanged(m_entry);
}

QString vnFileButton::placeText() const
{
    if (m_entry.getCloudFileId() > 0)
        return vn_translate(QStringLiteral("TOLM_WEB")) + QStringLiteral(": ") + m_entry.cloudAccountName();
    return QDir::toNativeSeparators(QFileInfo(m_entry.getFilePath()).absolutePath());
}

QRect vnFileButton::pinRect() const
{
    return QRect(width() - padding - pinSize, padding - 4, pinSize, pinSize);
}

QSize vnFileButton::sizeHint() const
{
    return QSize(cardWidth, cardHeight);
}

bool vnFileButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos) && !pinRect().contains(pos);
}

void vnFileButton::mousePressEvent(QMouseEvent* event)
{
    m_pinPressed = event->button() == Qt::LeftButton && pinRect().contains(event->pos());
    if (m_pinPressed)
        event->accept();
    else
        QAbstractButton::mousePressEvent(event);
}

void vnFileButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pinPressed) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    m_pinPressed = false;
    event->accept();
    if (pinRect().contains(event->pos()))
        emit togglePinn(this);
}

void vnFileButton::paintEvent(QPaintEvent*)
{
    const FileButtonColors& colors = styleColors[m_style];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor card = colorOf(isDown() ? colors.pressed : underMouse() ? colors.hover : colors.card);
    painter.setPen(hasFocus() ? QPen(colorOf("COLOR_FOCUS"), 2) : Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);

    const QPixmap pin = vn_getIcon(QLatin1String(m_entry.isPinned() ? "ICON_REISSZWECKEGESTECKT"
                                                                    : "ICON_REISSZWECKELOSE"))
                            .pixmap(pinSize, pinSize);
    if (m_entry.isPinned() || underMouse())
        painter.drawPixmap(pinRect(), pin);

    // Texts are drawn, never interpreted: a name is shown as it is written.
    const int textWidth = width() - 2 * padding;
    QFont font = this->font();
    const QFontMetrics quietMetrics(font);
    painter.setFont(font);
    painter.setPen(colorOf(colors.quiet));
    const QString kind = vnCommonApplication::getCurrentFileModiShortFileDescription(
        PROGRAM_MODE(m_entry.getProgrammMode()));
    painter.drawText(QRect(padding, padding, textWidth - pinSize, quietMetrics.height()), Qt::AlignLeft,
                     quietMetrics.elidedText(kind, Qt::ElideRight, textWidth - pinSize));

    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics boldMetrics(bold);
    painter.setFont(bold);
    painter.setPen(colorOf(colors.text));
    const int nameTop = padding + quietMetrics.height() + 8;
    painter.drawText(QRect(padding, nameTop, textWidth, boldMetrics.height()), Qt::AlignLeft,
                     boldMetrics.elidedText(m_entry.displayName(), Qt::ElideRight, textWidth));

    painter.setFont(font);
    painter.setPen(colorOf(colors.quiet));
    const int placeTop = nameTop + boldMetrics.height() + 4;
    painter.drawText(QRect(padding, placeTop, textWidth, quietMetrics.height()), Qt::AlignLeft,
                     quietMetrics.elidedText(placeText(), Qt::ElideMiddle, textWidth));
    const QDateTime changed = m_entry.getLastModified();
    if (changed.isValid()) {
        const QString date = changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        painter.drawText(QRect(padding, height() - padding - quietMetrics.height(), textWidth,
                               quietMetrics.height()),
                         Qt::AlignLeft, date);
    }
}
