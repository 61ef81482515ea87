#pragma once

#include <QGroupBox>
#include <QPushButton>

class QButtonGroup;

// One choice of a vnToggle: a checkable button that stands for a value.
class vnToggleSwitch : public QPushButton
{
    Q_OBJECT

public:
    vnToggleSwitch(int value, const QString& text, QWidget* parent = nullptr);
    int value() const { return m_value; }

private:
    int m_value;
};

// A row (or column) of switches of which exactly one is on: the value of a
// field with a few choices ("Ja" 1, "Nein" 0). valueChanged reports a click
// and a value set by the program.
class vnToggle : public QGroupBox
{
    Q_OBJECT

public:
    vnToggle(Qt::Orientation orientation, const QString& name, QWidget* parent = nullptr);

    void addSwitch(vnToggleSwitch* toggleSwitch);
    QList<vnToggleSwitch*> switches() const;
    // The value of the switch that is on; -1 while none is.
    int value() const;
    // Turns on the switch of the value; a value without a switch turns all off.
    void setValue(int value);

signals:
    void valueChanged(int value);

private:
    QButtonGroup* m_group;
};
