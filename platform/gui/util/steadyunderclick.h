#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QLayout;
class QWidget;

// Keeps the widgets under a widget where they are while a mouse button that
// was pressed on it is down. A press takes the focus from an entry, and what
// that changes (a hint line that comes or goes) would move the fields below
// before the button is released: the release, which completes a click,
// would land on another field. The layouts wait for the release instead.
class SteadyUnderClick : public QObject
{
    Q_OBJECT

public:
    // Watches the widget's presses for as long as it lives.
    explicit SteadyUnderClick(QWidget* watched);
    ~SteadyUnderClick() override;

    bool isHolding() const { return !m_held.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hold();
    void release();

    QWidget* m_watched;
    QList<QPointer<QLayout>> m_held;
};
