#pragma once

#include <QApplication>
#include <QTest>

#include "kvoservices/interaction/scripteduserinteraction.h"

namespace FenuTest {

// Moves every user folder into a fresh temporary folder (FENU_HOME) that is
// removed when the test program ends, and makes the program headless.
void prepareEnvironment();
// The temporary FENU_HOME of this test program.
QString homeDir();
// The file exists and neither its group nor anyone else may read or write it.
bool isPrivateFile(const QString& path);
// The id of a process of this computer that has ended (for marks of
// leftovers); 0 when none could be started.
qint64 endedProcessId();

// Back to the state of a fresh process for every global a test can change:
// the core's globals (options, modes, start parameters, ini defaults), the
// test flags, the once-only log of what is not built yet, the auto-save and
// the lock of the case file, the input dialogs, the navigation tree, the
// help association's connector, the booking plug-ins, the keyboard query,
// and what the application part adds (addResetStep).
void resetGlobalState();
// A further global to reset with resetGlobalState.
void addResetStep(void (*step)());
// resetGlobalState, then the start parameters of "fenu" with the arguments.
void startWith(const QStringList& arguments = QStringList());
// Removes the settings files of the run: option file, ini file and the
// recent-files registries, as a first start finds them.
void removeSettingsFiles();
// Removes the option file as a first start finds it. The options in memory
// go first: the changes they still hold for the file would bring it back.
void removeOptionFile();
// The arguments for QTest::qExec: the command line's, and with
// FENU_TEST_PART="k/n" (set by CTest) the k-th of every n test functions of
// the object after them, so that CTest runs a long program in parts side by
// side and the parts together run every function. A function whose rows
// cost much each deals out its rows instead: the object names it in its
// class info "FenuTestRowsInParts" (names separated by commas), every part
// runs it, and its _data function adds only the rows for which rowOfPart
// holds.
QStringList argumentsOfPart(const QObject& test, int argc, char** argv);
// Whether the row (counted from 0) of a table dealt out in parts is this
// part's: every n-th row for part k of FENU_TEST_PART="k/n", every row
// without it.
bool rowOfPart(int row);
// Like rowOfPart for a table of rows rows, cut into n runs one after
// another instead: part k takes the k-th run, so that neighbouring rows
// that share a costly set-up (a window per mode) stay in one part.
bool rowOfPartInRuns(int row, int rows);

} // namespace FenuTest

// Like QTEST_MAIN, with the environment prepared before the application
// exists and a scripted user interaction in place for the whole run, so that
// a question no test expected is recorded and answered "no answer" instead
// of blocking. A test's own ScriptedUserInteraction replaces it while it lives.
#define FENU_TEST_MAIN(TestObject)                                \
    int main(int argc, char** argv)                               \
    {                                                             \
        FenuTest::prepareEnvironment();                           \
        QApplication app(argc, argv);                             \
        app.setApplicationName(QStringLiteral("fenu-test"));      \
        KvoServices::ScriptedUserInteraction unexpectedQuestions; \
        TestObject tc;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return QTest::qExec(&tc, FenuTest::argumentsOfPart(tc, argc, argv)); \
    }
