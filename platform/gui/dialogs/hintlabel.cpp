#include "gui/dialogs/hintlabel.h"

#include <QEvent>
#include <QTextLayout>
#include <QTextOption>

HintLabel::HintLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keepHeight();
}

void HintLabel::setHint(const QString& hint)
{
    m_hint = hint;
    fit();
}

void HintLabel::keepHeight()
{
    const QMargins margins = contentsMargins();
    const int line = qMax(fontMetrics().height(), fontMetrics().lineSpacing());
    setFixedHeight(kLines * line + margins.top() + margins.bottom() + 2 * margin());
}

void HintLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void HintLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The style sheet sets the hint's font once the label is polished.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        keepHeight();
        fit();
    }
}

void HintLabel::fit()
{
    const int width = contentsRect().width() - 2 * margin();
    QString shown = m_hint;
    if (width > 0 && !m_hint.isEmpty()) {
        QTextLayout layout(m_hint, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        int last = 0;  // where the last line shown begins
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++lines == kLines)
                last = line.textStart();
        }
        layout.endLayout();
        if (lines > kLines)
            shown = m_hint.left(last).trimmed() + QLatin1Char('\n')
                    + fontMetrics().elidedText(m_hint.mid(last), Qt::ElideRight, width);
    }
    setToolTip(shown == m_hint ? QString() : m_hint);
    if (text() != shown)
        setText(shown);
}
