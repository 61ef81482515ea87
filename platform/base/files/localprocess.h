#pragma once

#include <QString>
#include <QtGlobal>

// A process of this computer with that id runs (any process, of any user).
bool vn_isProcessRunning(qint64 pid);

// This computer as the names of temporary files mark it: 8 hex digits of a
// digest of the host name, so that a folder shared by several computers
// tells whose process made a file.
QString vn_computerId();
