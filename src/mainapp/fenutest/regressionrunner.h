#pragma once

#include <QString>
#include <QStringList>

class HortelParameter;
class CasePassage;
class vnFhoMainWindow;

// The cases of the start parameters (vnFhoMainWindow::runRegressionTests;
// docs/harness.md). Outside a test run it opens the first case that loads.
// In a test run it loads each case the loop takes, runs the test chain the
// sub-mode and the sub-tests choose and logs every step ("try ...") and
// every finding; the framework ends the run afterwards.
class RegressionRunner
{
public:
    // passage: the run replaces case after case as one command.
    RegressionRunner(vnFhoMainWindow& window, const CasePassage& passage, HortelParameter& parameters);

    // Whether the last case processed loaded (1 when none was, and when a
    // family that ends the run returned early).
    int run(QStringList& cases);

private:
    // How one case ended.
    enum class CaseEnd {
        Next,      // on to the loop's next case
        StopRun,   // a family that ends the run: the runner returns 1
    };

    CaseEnd processCase(const QString& path, bool* loaded);
    CaseEnd openOutsideTestRun(const QString& path, bool* loaded);
    // The chain after a load; false when the case ends before the
    // save-and-reload step (no "LastProject" either).
    CaseEnd testChain(const QString& path, const QStringList& dumpBefore, bool* loaded, bool* caseEndedEarly);
    void windowSizeTest();
    void printTestLoop();
    void queueRestore();
    void warnIfTestRunOnly() const;
    bool subModeStarts(const char* prefix) const;

    vnFhoMainWindow& m_window;
    const CasePassage& m_passage;
    HortelParameter& m_parameters;
    QString m_subMode;
    bool m_testRun;
    bool m_ioTest;
    bool m_conversion;
};
