/*
 * Paints a flat, checkable button with a title at the left and an optional short text at the
 * right. Both constructors end in setUp, which sets the fixed height, the checkable state and the
 * hover tracking that paintEvent later relies on. Colours are looked up by name at each paint;
 * only the side text is stored here.
 */
#include "mainapp/backstage/kvo_modibutton.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/style/vnstyle.h"
#include "mainapp/vers.h"

#include <QPainter>

namespace {

const int buttonHeight = 40;
const int textInset = 20;
// The font of the chosen mode.
const int chosenFont = 11;

QColor color(const char* name)
{
    return vn_getColor(QLatin1String(name));
}

bool isCashBookEdition()
{
    return vnOptionsGlobal::isProg(QStringLiteral("HQ_KASSE*"));
}

} // namespace

KVO_ModiButton::KVO_ModiButton(PROGRAM_MODE mode, QWidget* parent)
    : QAbstractButton(parent)
{
    if (isCashBookEdition())
        setUp(QStringLiteral("Kasse"), QStringLiteral("2018"));
    else
        setUp(vn_modi2ModiTitle_pur(mode), vn_modi2ModiTitle_Jahreszahl(mode));
}

KVO_ModiButton::KVO_ModiButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setUp(text, QString());
}

void KVO_ModiButton::setUp(const QString& text, const QString& sideText)
{
    setObjectName(QStringLiteral("KVO_ModiButton"));
    setText(text);
    m_sideText = sideText;
    setFixedHeight(buttonHeight);
    setCheckable(true);
    // Makes Qt repaint on entering and leaving; without it the underMouse() colour would wait for
    // some other repaint.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void KVO_ModiButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor background = Qt::transparent;
    // The order of the tests is the precedence: pressed, chosen, hovered, then normal. A disabled
    // button that matches none of them stays transparent.
    if (isDown()) {
        background = color("COLOR_STARTCENTER_BUTTON_PRESSED");
    } else if (isChecked()) {
        background = color("COLOR_STARTCENTER_BUTTON_SELECTED");
        // The chosen font's weight at the size the style sheet gives the button.
        QFont chosen = font();
        chosen.setWeight(vn_getFont(chosenFont).weight());
        painter.setFont(chosen);
    } else if (underMouse()) {
        background = color("COLOR_STARTCENTER_BUTTON_HOVER");
    } else if (isEnabled()) {
        background = color("COLOR_STARTCENTER_BUTTON_BACKGROUND");
    }
    // The outline takes the fill's colour, so no frame shows.
    painter.setPen(background);
    painter.setBrush(background);
    painter.drawRect(rect());
    painter.setPen(color("COLOR_TEXT_ON_DARK"));
    const QRect textRect = rect().adjusted(textInset, 0, -textInset, 0);
    // The title gives way to the year where both do not fit.
    const QFontMetrics metrics(painter.font());
    // Measured with the painter's font, which is heavier on the chosen button. With a button 200
    // wide and a year 30 wide, the text area is 160, the year takes 30 + 10, and the title is cut
    // at 120.
    const int sideWidth = m_sideText.isEmpty() ? 0 : metrics.horizontalAdvance(m_sideText) + textInset / 2;
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, textRect.width() - sideWidth));
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, m_sideText);
}
