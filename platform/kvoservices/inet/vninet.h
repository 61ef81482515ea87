#pragma once

#include <QString>

#include <functional>

// The program's online services as the main window calls them. This build
// has no online service and never updates itself: the program comes from
// the system's package manager, which also updates it.
namespace vnInet {

// The moments at which registered actions run: after a successful print of
// the return, when a case is left, when the program ends.
enum class Moment { AfterPrint, ProjectEnd, ProgramEnd };
using Action = std::function<void()>;

// Registers an action for the moment; the id removes it again.
int addAction(Moment moment, const QString& name, const Action& action);
void removeAction(int id);
// Runs the moment's actions in the order they were added; each run is
// logged, and so is a moment without any.
void callActions(Moment moment);
void callActionsAfterPrint();
void callActionsOnProjectEnd();
void callActionsOnEnd();

// Looks for a newer program version (flags as the update commands give
// them) with the update process the GUI installed: 1 a newer build is
// installed (the program must restart), 0 none or no process (logged).
// Nothing is downloaded or run.
int checkUpdateProcess(int flags);
void setUpdateProcess(const std::function<int(int)>& process);

} // namespace vnInet
