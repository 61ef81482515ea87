#pragma once

#include <QColor>
#include <QWidget>

namespace KVO {

// A thin line that separates areas: as thick as its weight in pixels across
// and stretching along its orientation. Without a colour it takes
// COLOR_HAIRLINE of the colour table.
class HairLine : public QWidget
{
    Q_OBJECT

public:
    explicit HairLine(Qt::Orientation orientation = Qt::Horizontal, const QColor& color = QColor(), int weight = 1,
                      QWidget* parent = nullptr);

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // Thickness in pixels, at least 1.
    void setWeight(int weight);
    int weight() const { return m_weight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySize();

    Qt::Orientation m_orientation;
    QColor m_color;
    int m_weight;
};

} // namespace KVO
