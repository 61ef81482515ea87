#pragma once

#include <QString>

// The frame of a developer check that writes its findings into a file of
// their own: while a test run that ends by itself goes on, its lines go to
// the run's log only. In a developer session the log lines also go into
// the file, under the wait cursor, and the file shows in a window of its
// own ("CheckSpelling") when the check ends.
void openCheckLog(bool* testRuns, const QString& path);
void showCheckLog(bool testRuns, const QString& path);
