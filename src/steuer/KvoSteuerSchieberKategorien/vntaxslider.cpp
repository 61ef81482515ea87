#include "steuer/KvoSteuerSchieberKategorien/vntaxslider.h"

#include "core/text/stringhelper.h"
#include "gui/style/vnstyle.h"
#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {

const QString grooveName = QStringLiteral("SteuerSchieber_Horizontal");
// The groove source holds three bands of 23 rows; the composed groove keeps
// 22 of each.
const int grooveWidth = 297;
const int sourceBandHeight = 23;
const int bandHeight = 22;
const int grooveTop = 20;
const int tickTop = 44;
const int tickBottom = 49;
const int labelBase = 54;
const int gripTop = 11;

QString amountText(double amount)
{
    return StringHelper::getNumWithFlags(amount, StringHelper::DisplayForm) + QStringLiteral(" €");
}

// A picture in three slices: the caps unscaled at the rectangle's ends, the
// middle stretched between them.
void drawThreeSlicePixmap(QPainter& painter, const QRect& rect, const QPixmap& image, int left, int right)
{
    const int ratio = qMax(1, int(image.devicePixelRatio()));
    const int w = image.width() / ratio;
    const int h = image.height() / ratio;
    painter.drawPixmap(QRect(rect.left(), rect.top(), left, h), image, QRect(0, 0, left * ratio, h * ratio));
    if (w - left - right > 0)
        painter.drawPixmap(QRect(rect.left() + left, rect.top(), rect.width() - left - right, rect.height()), image,
                           QRect(left * ratio, 0, (w - left - right) * ratio, h * ratio));
    painter.drawPixmap(QRect(rect.right() - right + 1, rect.top(), right, h), image,
                       QRect((w - right) * ratio, 0, right * ratio, h * ratio));
}

QPixmap screenPixmap(const QString& name, const vnPixmapConversion* conversion = nullptr)
{
    QPixmap pixmap = vn_getLoadedPixmap(name, conversion);
    pixmap.setDevicePixelRatio(qApp->devicePixelRatio());
    return pixmap;
}

} // namespace

vnTaxSlider::vnTaxSlider(Qt::Orientation orientation, QWidget* parent, const QString& name)
    : QSlider(orientation, parent)
{
    setObjectName(name);
    setInvertedAppearance(true);
    setInvertedControls(true);
    m_frame = screenPixmap(QStringLiteral("schieberrahmen"));
    buildGrooveImage();
    connect(this, &QSlider::valueChanged, this, &vnTaxSlider::sliderValueChanged);
}

vnTaxSlider::~vnTaxSlider() = default;

double vnTaxSlider::scaledValue(int position) const
{
    return m_table[qBound(0, position, vnTaxSliderScale::lastPosition)];
}

int vnTaxSlider::positionForValue(double amount) const
{
    return vnTaxSliderScale::positionForValue(m_table, amount);
}

void vnTaxSlider::sliderValueChanged(int position)
{
    emit scaledValueChanged(scaledValue(position));
}

void vnTaxSlider::init(KVO::SteuerSchieberKategorie* category)
{
    if (!category)
        return;
    hide();
    m_flags = category->flags;
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_range = category->range;
    m_step = category->step;
    m_limit = category->limit;
    m_threshold = category->threshold;
    m_caption = category->caption;
    m_table = vnTaxSliderScale::valueTable(m_flags.getFlags(), m_range);
    updateRange(width());
    setSingleStep(1);
    setPageStep(5);
    m_base = category->baseValue;

    vnPixmapConversion conversion;
    conversion.flags = vnPixmapConversion::Premultiplied;
    m_grooveSource = screenPixmap(grooveName, &conversion);
    vn_setTagValue(this, QStringLiteral("DRAW"), grooveName);
    m_grip = screenPixmap(QStringLiteral("schiebergrip"));
    buildGrooveImage();

    {
        const QSignalBlocker blocker(this);
        setValue(positionForValue(category->delta));
    }
    show();
}

void vnTaxSlider::updateRange(int width)
{
    const int side = vnTaxSliderScale::sideRange(width, m_margin);
    setRange(-side, vnTaxSliderScale::lastPosition + side);
}

void vnTaxSlider::buildGrooveImage()
{
    const qreal ratio = qApp->devicePixelRatio();
    QImage image(QSize(grooveWidth, 3 * bandHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    if (!m_grooveSource.isNull()) {
        QPainter painter(&image);
        const qreal source = m_grooveSource.devicePixelRatio();
        for (int band = 0; band < 3; ++band)
            painter.drawPixmap(QRectF(0, band * bandHeight, grooveWidth, sourceBandHeight), m_grooveSource,
                               QRectF(0, band * sourceBandHeight * source, grooveWidth * source, sourceBandHeight * source));
    }
    m_groove = QPixmap::fromImage(image);
    setFixedHeight(int(m_frame.height() / m_frame.devicePixelRatio()));
}

vnTaxSliderScale::Geometry vnTaxSlider::geometry() const
{
    vnTaxSliderScale::Geometry geometry;
    geometry.width = width();
    geometry.minimum = minimum();
    geometry.maximum = maximum();
    return geometry;
}

int vnTaxSlider::xOfValue(int position) const
{
    const int span = maximum() - minimum();
    return span == 0 ? 0 : (maximum() - position) * width() / span;
}

int vnTaxSlider::valueAtX(int x) const
{
    const int w = qMax(1, width());
    return maximum() - int(qRound(double(x) * (maximum() - minimum()) / w));
}

QRect vnTaxSlider::gripRect() const
{
    const qreal ratio = qMax<qreal>(1, m_grip.devicePixelRatio());
    const int g = int(m_grip.width() / ratio) / 4;
    const int h = int(m_grip.height() / ratio);
    const int left = qMax(1, qMin(xOfValue(value()) - g / 2, width() - g));
    return QRect(left, gripTop, g, h);
}

void vnTaxSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && gripRect().contains(event->pos())) {
        m_gripDrag = true;
        m_dragOffset = event->pos().x() - xOfValue(value());
        setSliderDown(true);
        event->accept();
        update();
        return;
    }
    QSlider::mousePressEvent(event);
    update();
}

void vnTaxSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_gripDrag) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    // Like the wheel, a drag stays on the positions, out of the margins.
    setSliderPosition(qBound(0, valueAtX(event->pos().x() - m_dragOffset), int(vnTaxSliderScale::lastPosition)));
    event->accept();
}

void vnTaxSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_gripDrag) {
        m_gripDrag = false;
        setSliderDown(false);
        event->accept();
        update();
        return;
    }
    QSlider::mouseReleaseEvent(event);
    update();
}

void vnTaxSlider::wheelEvent(QWheelEvent* event)
{
    QSlider::wheelEvent(event);
    if (value() > vnTaxSliderScale::lastPosition)
        setValue(vnTaxSliderScale::lastPosition);
    else if (value() < 0)
        setValue(0);
}

void vnTaxSlider::keyPressEvent(QKeyEvent* event)
{
    QAbstractSlider::keyPressEvent(event);
}

void vnTaxSlider::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    update();
}

void vnTaxSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    update();
}

void vnTaxSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateRange(width());
}

void vnTaxSlider::paintEvent(QPaintEvent* event)
{
    if (event->rect().isNull())
        return;
    QPainter painter(this);
    drawThreeSlicePixmap(painter, rect(), m_frame, 10, 10);
    drawSlider(painter);
}

void vnTaxSlider::drawSlider(QPainter& painter)
{
    // No scale on a slider no wider than its margins.
    if (width() > 2 * m_margin) {
        const vnTaxSliderScale::BandLayout layout =
            vnTaxSliderScale::bandLayout(m_flags.getFlags(), m_base, m_threshold, m_limit, m_range, m_table, geometry());
        drawBands(painter, layout);
        drawScale(painter, layout);
    }
    drawGrip(painter);
}

void vnTaxSlider::drawBands(QPainter& painter, const vnTaxSliderScale::BandLayout& layout)
{
    const int w = width();
    const qreal ratio = m_groove.devicePixelRatio();
    for (int i = 0; i < 3; ++i) {
        const vnTaxSliderScale::Band& band = layout.bands[i];
        if (!band.isDrawn())
            continue;
        const int dropLeft = band.start > 0 ? 7 : 0;
        const int dropRight = band.end < w ? 7 : 0;
        QPixmap part = m_groove.copy(QRectF(dropLeft * ratio, i * bandHeight * ratio,
                                            (grooveWidth - dropLeft - dropRight) * ratio, bandHeight * ratio)
                                         .toRect());
        part.setDevicePixelRatio(ratio);
        int x = band.start;
        int extent = band.end - band.start + 1;
        if (band.start == 0) {
            x = m_margin - 5;
            extent += 5 - m_margin;
        }
        if (band.end == w)
            extent += 5 - m_margin;
        const int cap = qMin(7, extent / 2);
        drawThreeSlicePixmap(painter, QRect(x, grooveTop, extent, bandHeight), part, cap, cap);
    }
}

void vnTaxSlider::drawScale(QPainter& painter, const vnTaxSliderScale::BandLayout& layout)
{
    const int w = width();
    const QFontMetrics metrics(font());
    const auto baseline = [&](const QString& caption) { return metrics.boundingRect(caption).height() / 2 + labelBase; };
    int freeLeft = m_margin + 2;
    int freeRight = w - m_margin - 2;
    const QColor border = vn_getColor(QStringLiteral("color_frame_border"));
    const QColor text = vn_getColor(QStringLiteral("color_text"));
    painter.setFont(font());

    const auto tickX = [&](int j) { return j == 10 ? w - m_margin - 1 : m_margin + j * ((w - 2 * m_margin) / 10); };
    // A label centred on x, kept inside the widget; its left and right edge.
    const auto label = [&](const QString& caption, int x) {
        const int width = metrics.horizontalAdvance(caption);
        const int left = qBound(0, x - width / 2, qMax(0, w - width));
        painter.setPen(text);
        painter.drawText(left, baseline(caption), caption);
        return std::make_pair(left, left + width);
    };
    const auto tick = [&](int j) {
        painter.setPen(border);
        painter.drawLine(tickX(j), tickTop, tickX(j), tickBottom);
    };

    tick(0);
    freeLeft = label(layout.middleLabel ? QStringLiteral("-") : amountText(scaledValue(maximum()) + m_base), tickX(0)).second + 5;
    if (layout.middleLabel) {
        tick(5);
        label(amountText(m_base), tickX(5));
    }
    if (layout.rightLabel) {
        tick(10);
        freeRight = label(layout.middleLabel ? QStringLiteral("+") : amountText(scaledValue(minimum()) + m_base), tickX(10)).first - 5;
    }

    // Markers of threshold and limit where a band begins inside the groove.
    const auto marker = [&](int x, double amount, int centre) {
        const QString caption = amountText(amount);
        const int width = metrics.horizontalAdvance(caption);
        int lineEnd = 50;
        if (width <= freeRight - freeLeft) {
            const int left = qBound(freeLeft, centre - width / 2, freeRight - width);
            painter.setPen(text);
            painter.drawText(left, baseline(caption), caption);
            freeLeft = left + width + 5;
            lineEnd = metrics.boundingRect(caption).height() / 2 - metrics.height() / 2 + 50;
        }
        painter.setPen(border);
        painter.drawLine(x - 1, tickTop, x - 1, lineEnd);
    };
    const vnTaxSliderScale::Band& full = layout.bands[0];
    if (full.start > 0)
        marker(full.start, m_flags.getFlags() == 6 ? m_limit : m_threshold, full.start + 4);
    const vnTaxSliderScale::Band& beyond = layout.bands[2];
    if (beyond.start > 0)
        marker(beyond.start, m_limit, beyond.start - 1);
}

void vnTaxSlider::drawGrip(QPainter& painter)
{
    const QRect grip = gripRect();
    const int left = grip.left();
    const int g = grip.width();
    const int h = grip.height();
    const qreal ratio = qMax<qreal>(1, m_grip.devicePixelRatio());
    const int frame = isSliderDown() ? 0 : underMouse() ? 1 : 2;
    painter.drawPixmap(QRect(left, gripTop, g, h), m_grip, QRectF(frame * g * ratio, 0, g * ratio, h * ratio).toRect());

    // The plate that carries the amount.
    painter.setPen(vn_getColor(QStringLiteral("color_frame_border")));
    painter.setBrush(vn_getColor(QStringLiteral("color_button_background")));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRectF(left + 3.5, gripTop + 3.5, g - 7, 19), 3, 3);

    QFont small = font();
    if (small.pixelSize() > 0)
        small.setPixelSize(qMin(small.pixelSize(), 13));
    else
        small.setPointSizeF(qMin(small.pointSizeF(), 10.0));
    painter.setFont(small);
    painter.setPen(vn_getColor(QStringLiteral("color_text")));
    const double amount = scaledValue(value());
    const QString caption = (amount >= 0 ? QStringLiteral("+") : QString()) + amountText(amount);
    painter.drawText(QRect(left, 13, g, 23).translated(0, -2), Qt::AlignCenter, caption);
}
