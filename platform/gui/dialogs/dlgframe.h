#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class DlgInfoFrame;
class QStatusBar;
class zWinDialog;

// Window modes of the dialog factory (vnDialogFactory::setDefaultWinMode):
// where a dialog it builds shows.
enum WinModeType : int {
    // A frame window of its own, run modally (the tool dialogs).
    WinModeToolFrame = 1,
    // The work area of the main window, in place of the open dialog.
    WinModeWorkArea = 3,
    // A frame window of its own for printing and filing dialogs, shown
    // modally by its dialog.
    WinModePrintFrame = 5,
};

// The inner part of a dialog frame: the dialogs shown in it, the last on top.
class DlgFrame : public QWidget
{
    Q_OBJECT

public:
    explicit DlgFrame(DlgInfoFrame* frame);

    void addDialog(zWinDialog* dialog);
    // The top dialog; null when none is left.
    zWinDialog* getTop() const;
    DlgInfoFrame* infoFrame() const;
    // Runs the frame modally (through the user-interaction seam); the frame
    // and its dialogs are gone afterwards. The frame's result code.
    int modal();

private:
    QList<QPointer<zWinDialog>> m_dialogs;
};

// A frame window for dialogs the factory builds outside the work area,
// with its window mode and, when the factory says so, a status bar.
class DlgInfoFrame : public QDialog
{
    Q_OBJECT

public:
    DlgInfoFrame(int winMode, bool withStatusbar, QWidget* parent);

    int winMode() const { return m_winMode; }
    DlgFrame* getDlgFrame() const { return m_frame; }
    // Null without a status bar.
    QStatusBar* statusBar() const { return m_statusBar; }

    // Another tool is about to open: the frame's dialogs store their input
    // and close, except the one given (null: all of them).
    virtual void closeDialogs(zWinDialog* keep);
    // Runs the frame modally through the seam and deletes it; the result.
    int execAndClose();

private:
    int m_winMode;
    DlgFrame* m_frame;
    QStatusBar* m_statusBar = nullptr;
};

namespace KVO {
namespace Dialog {
// Sets the title of a dialog frame.
void setWindowTitle(QWidget* frame, const QString& title);
} // namespace Dialog
} // namespace KVO
