#pragma once

#include <QString>

// The temporary files a save makes beside a case file, and their removal
// when the process that made them no longer runs. A save writes
// "<case name>.tmp-<process id>-<computer>-XXXXXX" (computer: 8 hex digits of
// a digest of the host name; SQLite may add "-journal"; a case name too long
// for that on the medium is shortened in it); an interrupted save leaves it
// behind with the case data in it.
namespace CaseFileLeftovers {

// The QTemporaryFile template of a save to the case file in this process.
QString tempFileTemplate(const QString& casePath);
// Removes the temporary files beside the case file that interrupted saves
// left behind, by the one sweep of the program's leftovers (Leftovers: of a
// process of this computer that has ended, this user's and unheld); returns
// how many.
int removeStale(const QString& casePath);

} // namespace CaseFileLeftovers
