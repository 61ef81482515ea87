#pragma once

#include <QStringList>

class HortelParameter;
class vnFhoMainWindow;

// The program's own part of a test run whose test mode tests.conf maps to
// "auto" (vnFhoMainWindow::runAutoTest; docs/harness.md): the environment
// lines, the one test the test mode names, with the sub-test
// "export_<kind>" a dump of the open case, the end line.
class AutoTestRun
{
public:
    explicit AutoTestRun(vnFhoMainWindow& window);

    // 0 without parameters, else 1.
    int run(HortelParameter* parameters);

    // The lines of the set bits of the test-flag word: bits 0 to 15 by their
    // value, bits 16 to 31 by their number.
    static QStringList testFlagLines(quint32 flags);

private:
    void logEnvironment(const HortelParameter& parameters) const;
    void runNamedTest(const HortelParameter& parameters);
    // The dump of the kind (exportDump) as a log section titled with the
    // kind in upper case.
    static void logDump(const QString& kind);

    vnFhoMainWindow& m_window;
};
