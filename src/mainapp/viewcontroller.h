#pragma once

#include "gui/mainwindow/viewcontrollerbase.h"

#include <QSet>

class vnCommonMainWindow;

// The view controller of the main window: which viewers exist, which one is
// current and which one is the default. Without the viewers themselves
// (forms, print pages, form entry; ledger area "view controller") it keeps
// that state and answers view commands with "not handled".
class ViewController : public ViewControllerBase
{
public:
    explicit ViewController(vnCommonMainWindow* window);

    int command(vnCommandEvt* evt) override;
    // Removes every viewer.
    void reset(bool full) override;
    bool existViewer(int viewerType) const override;
    void deleteViewer(int viewerType) override;
    // The current viewer; 0 when none is selected.
    int currentViewerType() const override;
    // -1: no default viewer.
    void setDefaultViewer(int viewerType) override;
    // Makes the default viewer (viewer 0 without one) exist and current.
    void selectDefaultViewer(bool first, bool second) override;
    // No form views exist yet: null.
    QWidget* getFormularView(bool create, int viewerType) override;

private:
    QSet<int> m_viewers;
    int m_currentViewer = 0;
    int m_defaultViewer = -1;
};

// The form viewer toggle of a case file operation: the form viewer (15)
// goes, else the default form viewer (14) is selected. Always false, as the
// operation answers; nothing without a controller.
bool toggleFormViewer(ViewControllerBase* controller);
// No default viewer any more, and with select the default one selected;
// 0 without a controller, else 1.
int resetDefaultViewer(ViewControllerBase* controller, bool select);
