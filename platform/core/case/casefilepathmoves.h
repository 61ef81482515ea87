#pragma once

#include <QString>

// Data paths that earlier versions of the program wrote and where their
// values live now; a load reads an older file's values into the current
// place, and the next save writes them there.
namespace CaseFilePathMoves {

// The current path of a stored value's path (the path itself where nothing
// moved).
QString currentPath(const QString& path);

} // namespace CaseFilePathMoves
