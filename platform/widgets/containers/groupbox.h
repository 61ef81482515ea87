#pragma once

#include <QGroupBox>
#include <QPointer>

namespace KVO {

// The group box of the widget kit. The group-box style chooses the look;
// the style sheet reads it from the property "groupBoxStyle":
//   0 Framed  a framed card with its title on top   "framed"
//   1 Plain   no frame, the title as a heading       "plain"
// Any other value is Framed. A legend (setLedgend, the name its callers
// use) sits at the right end of the title line, e.g. symbols that explain
// the rows of the box.
class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    enum GroupBoxStyle {
        Framed = 0,
        Plain = 1,
    };

    explicit GroupBox(QWidget* parent = nullptr, int style = Framed);
    explicit GroupBox(const QString& title, QWidget* parent = nullptr, int style = Framed);

    void setGroupBoxStyle(int value);
    int groupBoxStyle() const { return m_style; }

    // The box takes the legend; an earlier one is deleted.
    void setLedgend(QWidget* legend);
    QWidget* ledgend() const { return m_legend; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLegend();

    QPointer<QWidget> m_legend;
    int m_style = Framed;
};

} // namespace KVO
