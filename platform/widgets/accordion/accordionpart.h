#pragma once

#include "widgets/accordion/accordionstate.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QPropertyAnimation;
class QVBoxLayout;

namespace KVO {

// One section of an accordion: a header that is always shown and a content
// below it that opens and closes. A left click on the header (or on a child
// of the header that lets the click through, such as a plain label) opens a
// closed part and closes an open one, animated; that is the user's change.
//
// setState changes the state at once, without animation; setStateAnimated
// lets the content grow or shrink. stateChanged follows every change of the
// state, at its start. animationStarted and animationFinished frame every
// animated change (the user's or setStateAnimated); animationFinished comes
// when the content has reached its final height, so a list can give the row
// its new height then.
class AccordionPart : public QFrame
{
    Q_OBJECT

public:
    explicit AccordionPart(QWidget* parent = nullptr);

    // The part takes the header and the content; earlier ones are deleted
    // unless they are the new one's ancestors or still belong elsewhere.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // A content that costs to build and starts closed: the part asks the
    // factory for it when it first opens (or through ensureContent), once.
    void setContentFactory(std::function<QWidget*()> factory);
    QWidget* ensureContent();

    AccordionState state() const { return m_state; }
    bool isOpen() const { return m_state == AccordionOpen; }
    bool isAnimating() const;
    // Animation length in milliseconds (default 180).
    void setAnimationDuration(int milliseconds);

public slots:
    void setState(KVO::AccordionState state);
    void setStateAnimated(KVO::AccordionState state);
    // The user's change: the other state, animated.
    void toggle();

signals:
    void stateChanged(KVO::AccordionState state);
    void animationStarted(KVO::AccordionState state);
    void animationFinished(KVO::AccordionState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishAnimation();
    void applyContentVisibility();

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_content;
    std::function<QWidget*()> m_contentFactory;
    QPropertyAnimation* m_animation;
    AccordionState m_state = AccordionClosed;
};

} // namespace KVO
