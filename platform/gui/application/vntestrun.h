#pragma once

#include <QString>
#include <QStringList>

class HortelParameter;
class vnSteuerMainWindow;

// The framework's part of a developer test run (a start with "-TEST=",
// "-iotest", "-ioconvert" or "-convertall"; docs/harness.md). After the
// first show the application hands the case list to the window's
// runRegressionTests, in every start that names cases; a test run then goes
// on by the family that "tests.conf" beside the program gives its test mode,
// and, but for a session, ends the program with the run's status.
namespace vnTestRun {

// What a test mode runs after the case list.
enum class Family {
    Auto,        // the window's runAutoTest (every mode tests.conf does not name)
    Unit,        // the built-in unit tests whose name the sub-mode matches
    Regression,  // nothing more
    Session,     // the program stays open for the developer
};

// The family of the test mode in the text of a tests.conf: lines
// "<test mode> = <family>" (auto, unit, regression, session), "#" begins a
// comment; names without regard to case. A mode the text does not name is
// Auto. known says whether the text named it.
Family familyOf(const QString& conf, const QString& testMode, bool* known = nullptr);
// The family of the run the start parameters make: by tests.conf (an error
// line when it is missing); a run without a test mode is a regression run.
Family familyOfRun(const HortelParameter& parameters);
// A test run that ends by itself: any but a session, in which the developer
// works by hand.
bool endsByItself(const HortelParameter& parameters);
// "tests.conf" in the folder of the program.
QString testsConfPath();

// The case files the start parameters name, in their order: a folder stands
// for the case files in it (by their name's ending, every mode's; sorted by
// name, not recursive, no links). Names are taken as they are written, a
// relative one from the folder the program started in.
QStringList caseList(const HortelParameter& parameters);
// A file name with the ending of a case file of some mode.
bool isCaseFileName(const QString& fileName);

// The status of a finished run: 0 when no error, fatal or assertion line
// was written and the last case processed loaded, else 1.
int exitStatus(bool lastCaseLoaded);
// Logs the run's last line (the counts and the status).
void logEnd(int status);

// Runs the test run's families in the window after the case list and ends
// the program (not in a session). Called by the application after the first
// show, in a test run only; nothing when the run has ended already.
void finish(vnSteuerMainWindow* window, HortelParameter* parameters, int lastCaseLoaded);
// Ends the run now, by the application's normal exit with the run's status
// (the families that end the run before its end); nothing is saved.
void end(int lastCaseLoaded);
// Whether end() ran in this process (tests reset it).
bool hasEnded();
void resetEnded();

} // namespace vnTestRun
