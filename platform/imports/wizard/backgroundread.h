#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs the reading of a file on a worker thread while the window stays
// responsive; a busy progress dialog shows when it takes longer than a
// moment. Returns when the work is done. The work must touch no widget and
// nothing the GUI thread uses meanwhile.
void runInBackground(QWidget* parent, const QString& label, const std::function<void()>& work);
