#pragma once

#include <QLabel>

namespace KVO {

// A label of plain text whose sizes are measured once for every label
// alike. QLabel lays its text out up to five times for its size hints and
// once more for every width a layout asks the height of; a form's captions
// and notes are most of the work of making a form and of each layout pass
// of it. A size depends only on the text, the font and the label's box,
// which make the key: the same caption in the next form opened, or a width
// already asked, is taken from the table. Rich text and selectable text are
// measured by QLabel as always.
class MeasuredLabel : public QLabel
{
public:
    explicit MeasuredLabel(QWidget* parent = nullptr);
    explicit MeasuredLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    enum class Measure : char { Hint, Minimum, Height };

    bool measurable() const;
    QString key(Measure measure, int width) const;
};

} // namespace KVO
