#pragma once

#include <QString>

namespace KvoPlatformApi {

// The new files the program writes beside a file before putting them in
// place (WholeFileWriter, the case's save) bear a mark of the process that
// made them after a lead naming their file: "<lead><process id>-<computer>-"
// and six random letters or digits (SQLite may add "-journal", "-wal" or
// "-shm"). A process killed meanwhile leaves its file behind. The one sweep
// of such leftovers removes a file only when it is surely one: its name is a
// lead and a mark of this computer whose process has ended (this one runs),
// it is a regular file of this user, and no writer holds its lock. Any other
// file stays, whatever its name; on a medium without locks nothing goes.
namespace Leftovers {

// "<process id>-<computer>-" of this process.
QString markOfThisProcess();
// Removes the leftovers in the folder whose lead matches the regular
// expression leadPattern (as a whole); returns how many.
int remove(const QString& folder, const QString& leadPattern);
// Makes the process-wide state a sweep needs (Qt's one store of the stacks
// its compiled patterns run on, otherwise made at the first match, on
// whichever thread). A thread that may sweep while exit() destroys the
// statics calls this before it registers its stop at exit, so that the
// store is destroyed only after that stop.
void prepareSweepsAtExit();

} // namespace Leftovers

} // namespace KvoPlatformApi
