#pragma once

#include "widgets/dialog/dialogbutton.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace KVO {

// The dialog base of the widget kit. From top to bottom it holds the title
// bar (a frame named "frameTitleBar" that repeats the window title as a
// heading), the content (setContent) and the action bar (a frame named
// "frameActionBar": help button, an extra widget, the dialog buttons). Style
// sheets reach the two frames by these names.
//
// Element: the dialog's look, also in the property "element" for the style
// sheet. 11 (Framed) shows the title bar; every other value (0, Plain) hides
// it. The action bar shows only while it holds something.
//
// Buttons are a set of DialogButton flags, offered in DialogButton's display
// order; the default button is drawn as the main action and answers Enter.
// A button that means "stop" (DialogButton::isRejecting) rejects the dialog;
// every other button accepts it once checkAccept() agrees. pressedButton()
// tells which one ended the dialog.
//
// Flags: 4 (ShowHelpButton) shows the help button "Hilfe" in the action bar;
// other bits are ignored. The help button asks for the help page named by the
// window file path (setWindowFilePath) through helpClicked.
//
// Resizing is off until setResizingEnabled(true): the dialog keeps the size
// its content asks for. Without the close button the window has no close
// button, and neither Escape nor the window system can close it; the program
// still can (close(), hide(), delete).
class Dialog : public QDialog
{
    Q_OBJECT

public:
    enum Element {
        Plain = 0,
        Framed = 11,
    };
    enum DialogFlag {
        NoDialogFlags = 0,
        ShowHelpButton = 4,
    };

    explicit Dialog(QWidget* parent = nullptr, int element = Plain, int buttons = DialogButton::NoButton,
                    int defaultButton = DialogButton::NoButton, int flags = NoDialogFlags);

    int element() const { return m_element; }

    // The dialog takes the content; an earlier content is deleted.
    void setContent(QWidget* content, Qt::Alignment alignment = Qt::Alignment());
    QWidget* content() const { return m_content; }
    // A widget in the action bar between the help button and the dialog
    // buttons; it gets the free width. An earlier one is deleted.
    void setExtraWidget(QWidget* widget);

    void setButtons(int buttons, int defaultButton = DialogButton::NoButton, int flags = NoDialogFlags);
    // The push button of one dialog button; null when the set lacks it.
    QPushButton* button(DialogButton::ButtonType type) const;
    // The dialog button that ended the current run; NoButton when the dialog
    // was closed otherwise or is still open.
    int pressedButton() const { return m_pressed; }

    void setHelpButtonText(const QString& text);

    void setResizingEnabled(bool enabled);
    bool isResizingEnabled() const { return m_resizing; }
    void setCloseButtonEnabled(bool enabled);
    bool isCloseButtonEnabled() const { return m_closeButton; }

    QFrame* titleBar() const { return m_titleBar; }
    QFrame* actionBar() const { return m_actionBar; }

signals:
    void helpClicked(const QString& page);

protected:
    // Asked before a dialog button accepts the dialog; false keeps it open.
    virtual bool checkAccept();
    QPushButton* helpButton() const { return m_helpButton; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buttonPressed(DialogButton::ButtonType type);
    void updateActionBar();

    int m_element;
    QFrame* m_titleBar;
    QLabel* m_titleLabel;
    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_content;
    QFrame* m_actionBar;
    QHBoxLayout* m_actionLayout;
    QPushButton* m_helpButton;
    QPointer<QWidget> m_extra;
    QWidget* m_buttonRow;
    QMap<DialogButton::ButtonType, QPushButton*> m_buttons;
    int m_pressed = DialogButton::NoButton;
    bool m_resizing = false;
    bool m_closeButton = true;
};

} // namespace KVO
