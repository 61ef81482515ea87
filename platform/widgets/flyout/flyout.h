#pragma once

#include "widgets/flyout/flyoutplacement.h"

#include <QPointer>
#include <QWidget>

class QPainterPath;
class QVBoxLayout;

namespace KVO {

// A frameless pop-over panel that points at the widget it belongs to (its
// anchor), or at a point given in screen coordinates. It places itself when
// shown (see KVO::placeFlyout): below the target when there is room, else
// above it, inside the anchor's screen. Escape closes it.
//
// Flags (bits; others are ignored):
//   0                     a panel that stays until it is closed;
//   4 ClosesOnOutsideClick a pop-up that a click anywhere outside closes.
// Pointer position: 0 no pointer (centred over the anchor), > 0 the tip's
// distance in pixels from the left edge, -1 automatic (the default).
// Contents margins are the room between the panel's border and its content
// (10 pixels until set).
class Flyout : public QWidget
{
    Q_OBJECT

public:
    enum Flag {
        NoFlags = 0,
        ClosesOnOutsideClick = 4,
    };
    static constexpr int AutomaticPointer = -1;

    Flyout(QWidget* anchor, const QPoint& point, int flags = NoFlags, QWidget* parent = nullptr);
    explicit Flyout(QWidget* anchor, int flags = NoFlags, QWidget* parent = nullptr);

    // The flyout takes the content; an earlier content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setPointerPosition(int position);
    int pointerPosition() const { return m_pointerPosition; }
    void setDeleteOnClose(bool on);
    QWidget* anchor() const { return m_anchor; }
    // The point given at construction, in screen coordinates; none when the
    // fly-out points at its anchor.
    const std::optional<QPoint>& point() const { return m_point; }

    // Where the flyout goes with its present size; shown flyouts are there.
    FlyoutGeometry placement() const;

public slots:
    // Moves the shown flyout off the area (screen coordinates) that it
    // covers (moveWindowClearOf).
    void keepClearOf(const QRect& area);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMargins();
    void place();
    void applyMask();
    QPainterPath outline() const;

    QPointer<QWidget> m_anchor;
    std::optional<QPoint> m_point;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    int m_pointerPosition = AutomaticPointer;
    FlyoutGeometry::PointerSide m_side = FlyoutGeometry::NoPointer;
    int m_pointerOffset = 0;
};

} // namespace KVO
