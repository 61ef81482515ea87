#pragma once

#include <QString>

// Data paths as definitions write them: "\Aa_[M]\Aa0001_" names a record from
// the case's root (absolute), "Aa0001_\aa1_Name" or "..\Aa0006_" one from the
// record in context (relative).
namespace VerifyDatenPath {

// Whether the path begins at the case's root: it starts with the separator.
bool isAbsolut(const QString& path);

// The path without blanks around it and its segments, without an absolute
// path's leading separator, doubled separators and "." segments; a ".."
// takes away the segment before it. ".." segments that lead above the path's
// start stay at its front.
QString normalPathSimple(const QString& path);

} // namespace VerifyDatenPath
