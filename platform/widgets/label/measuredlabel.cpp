#include "widgets/label/measuredlabel.h"

#include <QHash>

#include <iterator>

namespace KVO {

namespace {

// Sizes by key; emptied when full (a session shows a few thousand texts).
QHash<QString, QSize>& measured()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

constexpr int kMostSizes = 8192;

template<typename Measure>
QSize remembered(const QString& key, Measure measure)
{
    QHash<QString, QSize>& sizes = measured();
    const auto found = sizes.constFind(key);
    if (found != sizes.constEnd())
        return found.value();
    if (sizes.size() >= kMostSizes)
        sizes.clear();
    const QSize size = measure();
    sizes.insert(key, size);
    return size;
}

} // namespace

MeasuredLabel::MeasuredLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

MeasuredLabel::MeasuredLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool MeasuredLabel::measurable() const
{
    // An empty label may hold no text at all, which QLabel sizes otherwise.
    return textFormat() == Qt::PlainText && !text().isEmpty()
           && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

QString MeasuredLabel::key(Measure measure, int width) const
{
    // Everything QLabel's measuring of a plain text reads; the font's key
    // leaves its spacing and its screen out.
    const QMargins margins = contentsMargins();
    const QFont shown = font();
    const int numbers[] = {int(measure),
                           width,
                           int(alignment()),
                           wordWrap() ? 1 : 0,
                           indent(),
                           margin(),
                           frameWidth(),
                           margins.left(),
                           margins.top(),
                           margins.right(),
                           margins.bottom(),
                           minimumWidth(),
                           minimumHeight(),
                           maximumWidth(),
                           int(layoutDirection()),
                           buddy() ? 1 : 0,
                           qRound(shown.letterSpacing() * 100),
                           int(shown.letterSpacingType()),
                           qRound(shown.wordSpacing() * 100),
                           shown.stretch(),
                           int(shown.capitalization()),
                           shown.kerning() ? 1 : 0,
                           int(shown.hintingPreference()),
                           logicalDpiY()};
    QString key = shown.key();
    key.reserve(key.size() + text().size() + 1 + int(std::size(numbers)) * 2);
    for (const int number : numbers) {
        key.append(QChar(ushort(unsigned(number) & 0xffffu)));
        key.append(QChar(ushort(unsigned(number) >> 16)));
    }
    key.append(QChar(0));
    key.append(text());
    return key;
}

QSize MeasuredLabel::sizeHint() const
{
    ensurePolished();
    if (!measurable())
        return QLabel::sizeHint();
    return remembered(key(Measure::Hint, 0), [this] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!measurable())
        return QLabel::minimumSizeHint();
    return remembered(key(Measure::Minimum, 0), [this] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::heightForWidth(int width) const
{
    if (!measurable())
        return QLabel::heightForWidth(width);
    return remembered(key(Measure::Height, width), [this, width] { return QSize(width, QLabel::heightForWidth(width)); })
        .height();
}

} // namespace KVO
