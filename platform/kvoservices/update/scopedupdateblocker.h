#pragma once

#include <QPointer>

class QWidget;

namespace KvoServices {

// Keeps a widget (with its children) from repainting while the blocker
// lives, so that a page built or torn down in several steps appears at once.
// The widget repaints again when the blocker ends, on every way out of its
// scope (return, exception, a nested blocker ending first).
//
// Only a blocker that switched the updates off switches them on again: a
// widget that was blocked already (by an outer blocker or otherwise) stays
// blocked. A widget deleted meanwhile is left alone.
class ScopedUpdateBlocker
{
public:
    // Blocks the program's main widget (DialogHelper::mainWidget) and lets it
    // repaint at the end.
    ScopedUpdateBlocker();
    // enabled false: blocks nothing. repaint: the widget is repainted at the
    // end (update). widget null: the program's main widget.
    ScopedUpdateBlocker(bool enabled, bool repaint, QWidget* widget);
    ~ScopedUpdateBlocker();
    ScopedUpdateBlocker(const ScopedUpdateBlocker&) = delete;
    ScopedUpdateBlocker& operator=(const ScopedUpdateBlocker&) = delete;

    // The widget this blocker holds; null when it blocks nothing.
    QWidget* blockedWidget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
    bool m_repaint = true;
};

} // namespace KvoServices
