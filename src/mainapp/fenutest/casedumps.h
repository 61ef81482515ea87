#pragma once

#include <QString>

class QTextStream;

// The developer dumps of the open case: the automated test run logs one
// (sub-test "export_<kind>"), the regression run writes one into a file
// (option "EXPORT=<kind>[#<file>]"). The kind is matched, without regard to
// case, by its beginning:
//   "protokol..."  the case's protocol (Protokoll_::exportProto)
//   "db..."        the dialogs the case uses (writeUsedDialogsByName with
//                  the kind: lines "<dialog path>#<data path>" only for a
//                  kind with "_useddlg" in it, e.g. "db_useddlg"; any other
//                  logs "Modus 0 nicht impl.")
//   "navi..."      the navigation tree of the case (exportDlgTree)
// Any other kind writes nothing.
void exportDump(QTextStream& stream, const QString& kind);
// The navigation tree of the open case, one line per node without the
// root, two blanks deeper per level: "<title> [<dialog path>]", with
// " (ausgeblendet)" for a node the filter hides. Nothing without a tree.
void exportDlgTree(QTextStream& stream);
// Writes the dump of "<kind>[#<file>]" (split at the first "#") into the
// file, UTF-8: a relative file from the folder the program started in; no
// file names "<prefix>.<kind>" in the writable home (the data folder).
// Only a file of the data folder is ever replaced (a regular file of this
// user); an existing file elsewhere stays untouched and the export is a
// fatal line. A file that cannot be written is a warning.
void exportToFile(const QString& prefix, const QString& target);
