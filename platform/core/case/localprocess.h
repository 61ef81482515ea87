#pragma once

#include <QtGlobal>

// A process of this computer with that id runs (any process, of any user).
bool vn_isProcessRunning(qint64 pid);
