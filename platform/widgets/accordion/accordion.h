#pragma once

#include <QFrame>
#include <QList>

class QVBoxLayout;

namespace KVO {

class AccordionPart;

// A column of accordion parts (KVO::AccordionPart), one below the other. The
// accordion style chooses the frame around the parts; the style sheet reads
// it from the property "style" (KVO--Accordion[style="..."]):
//   0 Normal  a framed column, lines between the parts   "Normal"
//   1 Plain   no frame                                    "Plain"
//   2 Card    each part a card with space between        "Card"
//   3 List    one row of a list: a line below            "List"
// Any other value is Normal. Parts open and close on their own; a caller
// that wants only one open part closes the others on stateChanged.
class Accordion : public QFrame
{
    Q_OBJECT

public:
    enum Style {
        Normal = 0,
        Plain = 1,
        Card = 2,
        List = 3,
    };

    explicit Accordion(QWidget* parent = nullptr, int style = Normal);

    int accordionStyle() const { return m_style; }
    // Appends the part; the accordion takes it.
    void addPart(AccordionPart* part);
    // The parts from top to bottom.
    QList<AccordionPart*> parts() const;

private:
    QVBoxLayout* m_layout;
    int m_style;
};

} // namespace KVO
