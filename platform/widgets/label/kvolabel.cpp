#include "widgets/label/kvolabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace KVO {

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    updateElision();
}

void Label::setEliding(bool on)
{
    if (m_eliding == on)
        return;
    m_eliding = on;
    updateGeometry();
    updateElision();
    update();
}

bool Label::shortensPlainText() const
{
    if (!m_eliding || wordWrap())
        return false;
    const Qt::TextFormat format = textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text()));
}

QRect Label::textRect() const
{
    // The room QLabel gives its text: contents less margin and indent.
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indentation = indent();
    if (indentation < 0 && frameWidth() > 0)
        indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indentation > 0) {
        if (alignment() & Qt::AlignLeft)
            rect.setLeft(rect.left() + indentation);
        else if (alignment() & Qt::AlignRight)
            rect.setRight(rect.right() - indentation);
    }
    return rect;
}

void Label::updateElision()
{
    const bool elided = shortensPlainText() && !text().contains(QLatin1Char('\n'))
                        && fontMetrics().horizontalAdvance(text()) > textRect().width();
    if (elided == m_elided)
        return;
    m_elided = elided;
    emit elisionChanged(elided);
}

QSize Label::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (shortensPlainText()) {
        const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
        size.setWidth(ellipsis + 2 * margin() + qMax(indent(), 0) + 2 * frameWidth());
    }
    return size;
}

void Label::paintEvent(QPaintEvent* event)
{
    if (!m_elided) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect rect = textRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, rect.width());
    style()->drawItemText(&painter, rect, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateElision();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateElision();
}

} // namespace KVO
