#pragma once

#include <QList>
#include <QPushButton>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace KVO {

// One tab of a SegmentedControl. It asks for the width of its whole text;
// squeezed below that, it shows the text cut at the end with "…" and the
// whole text as its tooltip, never a centred text cut on both sides.
class SegmentButton : public QPushButton
{
public:
    SegmentButton(const QString& text, QWidget* parent);

    // The text as painted at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textRoom() const;
};

// A row of joined buttons of which exactly one is chosen, like tabs without
// pages. The first tab inserted becomes the current one. currentChanged
// follows every change of the current index, by click or by program. The
// style sheet tells the buttons apart by the property "segment" ("first",
// "middle", "last" or "only"). Its minimum width holds every tab's whole
// text.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    // Inserts a tab before the tab at index (at the end when out of range)
    // and returns its index.
    int insertTab(int index, const QString& text);
    int addTab(const QString& text);
    int count() const { return m_buttons.size(); }
    QString tabText(int index) const;
    int currentIndex() const { return m_current; }

public slots:
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

private:
    void renumber();

    QHBoxLayout* m_layout;
    QButtonGroup* m_group;
    QList<SegmentButton*> m_buttons;
    int m_current = -1;
};

} // namespace KVO
