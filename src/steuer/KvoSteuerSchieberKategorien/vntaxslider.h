#pragma once

#include "core/flags/vnstatusflags.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderscale.h"

#include <QPixmap>
#include <QSlider>

namespace KVO {
class SteuerSchieberKategorie;
}

// The slider of one tax category: 301 positions whose amounts come from the
// category's range and flags (vntaxsliderscale.h), inverted so that
// position 0 lies at the right. It paints its own groove in up to three
// coloured bands (full effect, below a threshold, beyond a limit), the scale
// with markers for threshold and limit, and a grip that carries the chosen
// amount. The Qt range reaches beyond 0 to 300 so that the side margins lie
// outside the positions; there the amount is that of 0 or 300.
class vnTaxSlider : public QSlider
{
    Q_OBJECT

public:
    vnTaxSlider(Qt::Orientation orientation, QWidget* parent, const QString& name);
    ~vnTaxSlider() override;

    // The amount of a position (clamped to 0 to 300).
    double scaledValue(int position) const;
    int positionForValue(double amount) const;
    const vnTaxSliderScale::Table& table() const { return m_table; }
    QString caption() const { return m_caption; }
    // Where the grip with its plate is painted for the current value.
    QRect gripRect() const;

signals:
    void scaledValueChanged(double amount);

public slots:
    void init(KVO::SteuerSchieberKategorie* category);
    void sliderValueChanged(int position);

protected:
    // The whole painted grip with its amount plate starts a drag, not only
    // the style's small handle.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void drawSlider(QPainter& painter);

private:
    void updateRange(int width);
    void buildGrooveImage();
    vnTaxSliderScale::Geometry geometry() const;
    // The x of a position and the position at an x (inverted).
    int xOfValue(int position) const;
    int valueAtX(int x) const;
    void drawBands(QPainter& painter, const vnTaxSliderScale::BandLayout& layout);
    void drawScale(QPainter& painter, const vnTaxSliderScale::BandLayout& layout);
    void drawGrip(QPainter& painter);

    QPixmap m_grooveSource;
    QPixmap m_groove;
    QPixmap m_frame;
    QPixmap m_grip;
    QString m_caption;
    int m_margin = 35;
    vnTaxSliderScale::Table m_table{};
    vnStatusFlags m_flags;
    double m_range = 0;
    double m_step = 0;
    double m_threshold = 0;
    double m_limit = 0;
    double m_base = 0;
    // While the grip is dragged: the press's distance from the value's x.
    bool m_gripDrag = false;
    int m_dragOffset = 0;
};
