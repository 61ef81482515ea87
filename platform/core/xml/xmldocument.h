#pragma once

#include <QString>
#include <QStringList>

class QDomDocument;

// The program's XML definitions, read by name ("TACHOSTEUERDATA"). A name is
// letters, digits and "_" only (never a path); its file is the name in lower
// case with ".xml" ("tachosteuerdata.xml"). Folders are searched in this
// order, the first file found counts:
//   1. the folder set with KvoPlatformApi::setXmlDocumentFolder (tests put
//      their fixtures there);
//   2. with the developer test flag 0x400000, the current working directory
//      (a developer edits a definition without rebuilding);
//   3. the program's resources, ":/definitions/" (resources/definitions/).
// The file is parsed as it stands: no external entities are fetched. False
// (dom emptied) for a name that is no name, a missing file, a file larger
// than 4 MiB, nested too deep (CheckedReader) or not well-formed (logged
// with line and column).
bool readXmlDocument(const QString& name, QDomDocument& dom);

namespace KvoPlatformApi {
// A folder searched before all others; empty: none.
void setXmlDocumentFolder(const QString& folder);
} // namespace KvoPlatformApi
