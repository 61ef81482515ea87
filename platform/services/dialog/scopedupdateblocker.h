#pragma once

#include <QPointer>
#include <QWidget>

namespace KvoServices {

// Stops a widget from repainting while the object lives, so that a
// rebuild of many parts shows at once. The widget is the given one, else
// the program's main widget. Nested blockers leave the release to the
// outermost; with repaint the widget is repainted once at the end.
class ScopedUpdateBlocker
{
public:
    explicit ScopedUpdateBlocker(bool block = true, bool repaint = true, QWidget* widget = nullptr);
    ~ScopedUpdateBlocker();
    ScopedUpdateBlocker(const ScopedUpdateBlocker&) = delete;
    ScopedUpdateBlocker& operator=(const ScopedUpdateBlocker&) = delete;

    // True while this blocker holds the widget's updates back.
    bool isBlocking() const { return m_blocking && m_widget; }

private:
    QPointer<QWidget> m_widget;
    bool m_repaint;
    bool m_blocking = false;
};

} // namespace KvoServices
