#pragma once

// Helpers of the tests of the main window: fresh runs of an edition.

#include "core/case/steuer.h"

#include <QSize>
#include <QStringList>

#include <memory>

namespace FenuTest {
class RecordingWindow;
}

namespace ModeFixture {

// A fresh run with the start parameters: no option or ini file, every global
// reset, the edition set up, an empty case in the active slot.
void startWith(const QStringList& arguments = QStringList());
// The same in the logbook's mode (the income tax beside it), the active case
// a new logbook case.
void startWithLogbookCase();
// After a test: the input dialogs closed and every global reset.
void cleanUp();
// Writes a case file of the mode through the case store; with a password
// the file is protected by its digest.
void writeCase(const QString& path, quint32 mode, const QString& password = QString());
Steuer* activeCase();
// A fresh run with the start parameters over the installed sample cases
// (installDir), in the mode, and its window running as the program, shown
// (at the size given, else its own) and past its first start; what it
// posted is not delivered yet.
std::unique_ptr<FenuTest::RecordingWindow> startProgramWindow(const QStringList& arguments, uint mode,
                                                              const QByteArray& installDir, QSize size = QSize());

} // namespace ModeFixture
