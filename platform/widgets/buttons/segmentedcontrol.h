#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace KVO {

// A row of joined buttons of which exactly one is chosen, like tabs without
// pages. The first tab inserted becomes the current one. currentChanged
// follows every change of the current index, by click or by program. The
// style sheet tells the buttons apart by the property "segment" ("first",
// "middle", "last" or "only").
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
    QList<QPushButton*> m_buttons;
    int m_current = -1;
};

} // namespace KVO
