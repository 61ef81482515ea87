#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QMap>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolBar;
class QToolButton;

namespace KvoPlatformApi {

class KvoLogoFrame;

// The title bar of a frameless main window: program logo, quick actions,
// caption and the minimise, maximise and close buttons. Dragging it moves the
// window, a double click maximises or restores it.
class KvoTitleBar : public QFrame
{
    Q_OBJECT

public:
    // Quick actions, in the order they appear.
    enum ActionType {
        AccountLogo = 0,
        Save = 1,
        Separator = 2,
        Undo = 3,
        Redo = 4,
        Calculator = 5,
        FilingBatch = 6,
    };

    explicit KvoTitleBar(QWidget* window);

    KvoLogoFrame* logoFrame() const { return m_logoFrame; }

    // Creates the action of the type on first use; the separator never
    // triggers. A disabled action shows its icon faded.
    void setActionIcon(const QIcon& icon, int type);
    QAction* action(int type) const { return m_actions.value(type); }
    void setUndoRedoVisible(bool visible);

    void setTitleFont(const QFont& font);
    QColor backgroundColor() const { return m_background; }
    QColor titleColor() const { return m_titleColor; }
    QColor titleDisabledColor() const { return m_disabledColor; }
    void setBackgroundColor(const QColor& color);
    void setTitleColor(const QColor& color);
    void setTitleDisabledColor(const QColor& color);
    void setButtonIcons(const QIcon& minimize, const QIcon& maximize, const QIcon& close);

    // The caption: the text followed by the program name (both may hold HTML).
    void setText(const QString& text);
    void setProgramName(const QString& programName);
    QString text() const { return m_text; }
    QString programName() const { return m_programName; }

    // Inactive windows show their caption in the disabled colour.
    void setActive(bool active);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QToolButton* makeWindowButton(const QString& name, const QString& toolTip);
    void toggleMaximized();
    void rebuildActionBar();
    void updateCaption();
    void applyColors();

    QWidget* m_window;
    KvoLogoFrame* m_logoFrame;
    QToolBar* m_actionBar;
    QLabel* m_caption;
    QToolButton* m_minimize;
    QToolButton* m_maximize;
    QToolButton* m_close;
    QMap<int, QAction*> m_actions;
    QString m_text;
    QString m_programName;
    QColor m_background;
    QColor m_titleColor;
    QColor m_disabledColor;
    // The caption's font; the program's style sheet sizes every widget, so
    // the size goes into the local style sheet as well.
    QFont m_titleFont;
    bool m_active = true;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace KvoPlatformApi
