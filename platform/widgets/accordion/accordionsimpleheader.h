#pragma once

#include <QWidget>

namespace KVO {

class AccordionIndicator;
class AccordionPart;
class Label;

// The ready-made header of an accordion part. From left to right: the colour
// indicator (a narrow bar, grey or, highlighted, in the accent colour), the
// open/closed indicator (KVO::AccordionIndicator of the part), the left text
// (stretching) and the right text. Both texts may hold HTML.
//
// Install it with part->setHeader(header); a click on it then opens or
// closes the part. A click on the colour indicator does not: it emits
// coloredIndicatorPressed() instead, for a caller that marks something with
// it (read, used). The header may also sit inside another header widget.
//
// Defaults: colour indicator hidden and not highlighted, open/closed
// indicator shown, left text not highlighted.
class AccordionSimpleHeader : public QWidget
{
    Q_OBJECT

public:
    explicit AccordionSimpleHeader(AccordionPart* part, QWidget* parent = nullptr);

    void setLeftText(const QString& text);
    QString leftText() const;
    void setRightText(const QString& text);
    QString rightText() const;
    Label* leftLabel() const { return m_left; }
    Label* rightLabel() const { return m_right; }
    AccordionIndicator* indicator() const { return m_indicator; }

    void setColoredIndicatorVisible(bool visible);
    bool isColoredIndicatorVisible() const;
    void setColoredIndicatorHighlighted(bool highlighted);
    bool isColoredIndicatorHighlighted() const { return m_highlighted; }
    void setIndicatorVisible(bool visible);
    bool isIndicatorVisible() const;
    // Semibold left text, also the property "highlighted" for the style sheet.
    void setLeftTextHighlighted(bool highlighted);
    bool isLeftTextHighlighted() const;

signals:
    void coloredIndicatorPressed();

private:
    QWidget* m_coloredIndicator;
    AccordionIndicator* m_indicator;
    Label* m_left;
    Label* m_right;
    bool m_highlighted = false;
};

} // namespace KVO
