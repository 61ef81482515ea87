// "Alle Formularseiten" of a large case as the user meets it: the program
// itself with the case named on its command line, and, once its window is
// shown and settled, the command posted as the menu posts it, several runs.
// Per run the processor time of the window's thread from the command until
// the pages are shown and the window idle again, and the longest turn (the
// most processor time between two ticks of a 5 ms timer) meanwhile. Prints
// min / median / max. Goal: no turn over 100 ms.
//
//   build-release/bench/bench_allpages CASE [runs]   (offscreen without a display; default 5)
//   bench/make_value_case.sh build-release/bench/bench_casestore /tmp/v200000.conf2017 200000

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vncommanddefinition.h"
#include "programrun.h"
#include "stallmeter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

QTextStream out(stdout);

void print(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    out << QStringLiteral("  %1: %2 / %3 / %4 ms\n")
               .arg(QLatin1String(what))
               .arg(values.front(), 0, 'f', 1)
               .arg(values[values.size() / 2], 0, 'f', 1)
               .arg(values.back(), 0, 'f', 1);
    out.flush();
}

// Waits for the case's window, then runs the command; a run ends once the
// window was idle for a second (no tick took over 2 ms of CPU).
class Driver : public QObject
{
public:
    Driver(const QString& title, int runs) : m_title(title), m_runs(runs)
    {
        m_clock.start();
        connect(&m_poll, &QTimer::timeout, this, [this] { step(); });
        m_poll.start(50);
    }

private:
    void step()
    {
        // Bounded on every path: a window that never comes ends the bench.
        if (m_clock.elapsed() > 120000 + 60000 * qint64(m_runs)) {
            out << "the case's window did not come in time\n";
            QCoreApplication::exit(1);
            return;
        }
        vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
        if (!m_running) {
            if (!window || !window->isVisible() || !window->windowTitle().contains(m_title))
                return;
            if (!m_idle.isValid())
                m_idle.start();
            if (m_idle.elapsed() < 2000)
                return;
            m_running = true;
            m_stalls.takeLongestCpu();
            m_cpu = threadCpuMs();
            m_quiet.restart();
            const vnCommandDef* command = vnCommandDefinition::instance().command(QStringLiteral("view.allpages"));
            PostQtWmCommand(*window, command->id);
            return;
        }
        const double longest = m_stalls.takeLongestCpu();
        m_longest = std::max(m_longest, longest);
        if (longest > 2) {
            m_last = threadCpuMs();
            m_quiet.restart();
            return;
        }
        if (m_quiet.elapsed() < 1000)
            return;
        m_total.push_back(std::max(m_last, m_cpu) - m_cpu);
        m_turns.push_back(m_longest);
        m_longest = 0;
        m_last = 0;
        m_running = false;
        m_idle.restart();
        if (int(m_total.size()) < m_runs)
            return;
        out << m_runs << " runs of \"Alle Formularseiten\", window thread:\n";
        print("CPU until idle", m_total);
        print("longest turn", m_turns);
        QCoreApplication::exit(0);
    }

    QString m_title;
    int m_runs;
    QTimer m_poll;
    QElapsedTimer m_clock, m_idle, m_quiet;
    StallMeter m_stalls;
    bool m_running = false;
    double m_cpu = 0, m_last = 0, m_longest = 0;
    std::vector<double> m_total, m_turns;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isFile()) {
        out << "usage: bench_allpages CASE [runs]\n";
        return 1;
    }
    const int runs = argc > 2 && QString::fromLocal8Bit(argv[2]).toInt() > 0 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    QTemporaryDir home;
    prepareProgramRun(home);
    const QString caseFile = QString::fromLocal8Bit(argv[1]);
    const QString title = QFileInfo(caseFile).completeBaseName();
    return runProgram(argv[0], caseFile, [&] { new Driver(title, runs); });
}
