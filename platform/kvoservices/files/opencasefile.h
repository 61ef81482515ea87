#pragma once

#include <QString>

class QWidget;

namespace KvoServices {

// The one check of every export and copy before it writes to a file the user
// chose: a case file this program has open (isOpenCaseFile: by the file, also
// through a link or a second name) is never replaced, nor one whose lock
// another program holds (LockFile::isLocked, as "Speichern unter" asks). True,
// after telling the user why and to choose another name, when the path is one.
bool refuseOpenCaseFile(QWidget* parent, const QString& path);

} // namespace KvoServices
