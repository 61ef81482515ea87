#pragma once

#include "widgets/accordion/accordionstate.h"

#include <QPointer>
#include <QWidget>

namespace KVO {

class AccordionPart;

// The open/closed mark of an accordion part: a chevron that points right
// while the part is closed and down while it is open. It follows the part's
// state by itself. It takes no clicks: inside the part's header a click on
// it reaches the header, which opens or closes the part.
class AccordionIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit AccordionIndicator(AccordionPart* part, QWidget* parent = nullptr);

    // The state the chevron shows.
    AccordionState shownState() const { return m_state; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showState(KVO::AccordionState state);

    QPointer<AccordionPart> m_part;
    AccordionState m_state;
};

} // namespace KVO
