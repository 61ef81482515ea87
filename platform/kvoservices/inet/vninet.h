#pragma once

// The program's online services as the main window calls them. This build
// has no online service and never updates itself: the program comes from
// the system's package manager, which also updates it.
namespace vnInet {

// Runs the actions due when a case is left and when the program ends; no
// action is registered without the online service (logged).
void callActionsOnProjectEnd();
void callActionsOnEnd();
// Looks for a newer program version (flags as the update commands give
// them); 0: none found, nothing downloaded or run.
int checkUpdateProcess(int flags);

} // namespace vnInet
