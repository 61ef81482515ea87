#pragma once

#include <QString>

// Whether the path names a case file this program has open: the case it
// holds locked or the file of any case slot. A case is its file, not its
// name: a link to it, another spelling of its path and a second name (hard
// link) all count (same device and inode). Every export and copy asks this
// before it writes (KvoServices::refuseOpenCaseFile), so that none replaces
// a case behind its window's back.
bool isOpenCaseFile(const QString& path);
