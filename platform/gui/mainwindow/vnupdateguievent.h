#pragma once

#include "core/flags/vnstatusflags.h"

#include <QEvent>

// Asks the main window to rebuild its GUI or to run a follow-up step; posted,
// so that it runs after the current step. The flags say what to do; their
// meaning belongs to the program's window (its customEvent).
class vnUpdateGuiEvent : public QEvent, public vnStatusFlags
{
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1101);

    explicit vnUpdateGuiEvent(int flag) : QEvent(EventType) { setFlag(static_cast<unsigned long>(flag), 0); }
};

// Posted after an input dialog closed, with what the window needs to know
// of it: its child id, its window mode and a flag.
class vnCheckGuiAfterCloseEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1102);

    vnCheckGuiAfterCloseEvent(int childId, int windowMode, bool flag)
        : QEvent(EventType), m_childId(childId), m_windowMode(windowMode), m_flag(flag)
    {
    }

    int childId() const { return m_childId; }
    int windowMode() const { return m_windowMode; }
    bool flag() const { return m_flag; }

private:
    int m_childId;
    int m_windowMode;
    bool m_flag;
};
