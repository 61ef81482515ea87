#pragma once

// What the open dialog's pages share: their heading and the ways they hand a
// choice to the main window.

#include "core/project/programmode.h"
#include "gui/mainwindow/casepassage.h"

#include <QString>

class QScrollArea;
class QWidget;
class vnFhoMainWindow;
namespace KVO {
class Label;
}

namespace OpenDialogPage {

// A page's heading: 20 pixels high, indented by indent.
KVO::Label* heading(const QString& text, QWidget* parent, int indent = 0);

// A frameless scroll area around a file grid, resizing it, without focus and
// without a background of its own.
QScrollArea* fileScrollArea(QWidget* grid, QWidget* parent);

// The main window when it is the program's (vnFhoMainWindow); null otherwise.
vnFhoMainWindow* mainWindow();

// Closes every window of case slot 1, the forms of the open case.
void closeCaseWindows();

// Before a page replaces the open case: the case-exit gate (the save
// question); when it lets the page go on, the case's windows are closed.
// None (nothing changed) when there is no main window or the user stays.
std::optional<CasePassage> leaveOpenCase();

// Sends the start-page command, queued, to the common main widget, with %1
// replaced by the mode as unsigned decimal number. Nothing without one.
void sendBackstageAction(const QString& command, PROGRAM_MODE mode);

} // namespace OpenDialogPage
