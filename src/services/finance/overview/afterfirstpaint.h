#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace KVO {

// Runs a function once, in a turn of the event loop after a widget's first
// paint, so that what it does (and paints) does not lengthen that turn; at
// the latest after the given time, for a widget that is not painted (a
// hidden or minimised window). Belongs to the widget: gone with it, the
// function is not run.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* widget, int latestMs, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void runNextTurn();

    QWidget* m_widget;
    std::function<void()> m_then;
    int m_latest = 0;
};

} // namespace KVO
