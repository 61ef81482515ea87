#pragma once

#include <QLabel>

namespace KVO {

// The label of the widget kit. With eliding on, a plain one-line text that
// is wider than the label is drawn shortened with "…" at the right; text()
// keeps the full text. Rich text is never shortened. Eliding lets a layout
// shrink the label below its text width.
//
// elisionChanged(bool) reports every change between shortened and whole,
// after a new text, a resize, a font change or switching eliding on or off.
// Set the text through KVO::Label::setText so that the change is noticed.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);

    void setEliding(bool on);
    bool isEliding() const { return m_eliding; }
    // True while the shown text is shortened.
    bool isElided() const { return m_elided; }

    QSize minimumSizeHint() const override;

signals:
    void elisionChanged(bool elided);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool shortensPlainText() const;
    QRect textRect() const;
    void updateElision();

    bool m_eliding = false;
    bool m_elided = false;
};

} // namespace KVO
