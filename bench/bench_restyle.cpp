// "Schrift vergrößern", "Schrift verkleinern", "Farbschema: Kontrast" and
// "Farbschema: Standard" as the user meets them: the program itself with a
// sample income-tax case named on its command line, the form "Persönliche
// Daten - Steuerpflichtiger" open in the work area, each command given to
// the main window as its menu entry gives it (the window's slot, queued).
// Times, on the window's thread, the longest turn of the event loop from the
// command until the window is painted (the turn that styles the whole window
// anew) and the command until the end of the turn that paints the window,
// wall time and processor time; prints min / median / max per command and
// how many runs took over 100 ms.
//
//   DISPLAY=:NN QT_QPA_PLATFORM=xcb build-release/bench/bench_restyle [rounds]   (Xvfb with a window manager; default 10)
//   build-release/bench/bench_restyle [rounds]   (offscreen)

#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommanddefinition.h"
#include "programrun.h"
#include "stallmeter.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace {

QTextStream out(stdout);

const char* const kCommands[] = {"view.fontbigger", "view.fontsmaller", "view.colors2", "view.colors0"};
constexpr int kCommandCount = int(std::size(kCommands));

struct Figures
{
    std::vector<double> turnWall, turnCpu, paintedWall, paintedCpu;
};

class Driver : public WindowBenchDriver
{
public:
    explicit Driver(int rounds) : m_rounds(rounds) {}

private:
    void seen(QObject* watched, QEvent* event) override
    {
        if (m_phase == Phase::Handling && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == vnCommonApplication::commonMainWidget())
            m_painted = true;
    }

    enum class Phase { Start, Settling, Handling, Done };

    void turnEnded(const Instant& begin, const Instant& end) override
    {
        if (m_phase != Phase::Handling)
            return;
        m_longestWall = std::max(m_longestWall, TurnClock::wallMs(begin, end));
        m_longestCpu = std::max(m_longestCpu, end.cpuMs - begin.cpuMs);
        if (!m_painted)
            return;
        Figures& figures = m_figures[m_command];
        figures.turnWall.push_back(m_longestWall);
        figures.turnCpu.push_back(m_longestCpu);
        figures.paintedWall.push_back(TurnClock::wallMs(m_posted, end));
        figures.paintedCpu.push_back(end.cpuMs - m_posted.cpuMs);
        m_phase = Phase::Settling;
        m_since.restart();
    }

    void step() override
    {
        // Bounded on every path: a window that never comes ends the bench.
        if (m_phase != Phase::Done && m_turns.elapsedMs() > 60000 + 5000 * qint64(m_rounds)) {
            out << "the sample's window, its form or a painted window did not come in time\n";
            finish(1);
            return;
        }
        auto* window = qobject_cast<vnCommonMainWindow*>(vnCommonApplication::commonMainWidget());
        if (m_phase == Phase::Start) {
            // The sample's main window shown (its title names the case) and settled.
            if (window && window->isVisible() && window->windowTitle().startsWith(QStringLiteral("Musterfall"))
                && waited(2000))
                openForm(*window);
        } else if (m_phase == Phase::Settling && m_since.elapsed() > 500) {
            if (m_next == m_rounds * kCommandCount) {
                report();
                finish(0);
                return;
            }
            m_command = kCommands[m_next++ % kCommandCount];
            const vnCommandDef* command = vnCommandDefinition::instance().command(QString::fromLatin1(m_command));
            m_painted = false;
            m_longestWall = m_longestCpu = 0;
            m_phase = Phase::Handling;
            m_posted = m_turns.now();
            vnAction::invokeSlot(window, command->slot, command->argument);
        }
    }

    void openForm(vnCommonMainWindow& window)
    {
        if (!window.mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("AA[M]\\AA0001"))) {
            out << "the form \"Persönliche Daten - Steuerpflichtiger\" did not open\n";
            finish(1);
            return;
        }
        m_phase = Phase::Settling;
        m_since.restart();
    }

    bool waited(int ms)
    {
        if (!m_since.isValid())
            m_since.start();
        return m_since.elapsed() > ms;
    }

    void report()
    {
        out << QStringLiteral("Restyling the window over a form page, %1 rounds, %2 (min / median / max):\n")
                   .arg(m_rounds)
                   .arg(QGuiApplication::platformName());
        for (const char* name : kCommands) {
            const Figures& figures = m_figures[name];
            out << name << ":\n";
            printRuns(out, QStringLiteral("the longest turn, wall"), figures.turnWall);
            printRuns(out, QStringLiteral("the longest turn, processor"), figures.turnCpu);
            printRuns(out, QStringLiteral("until painted, wall"), figures.paintedWall);
            printRuns(out, QStringLiteral("until painted, processor"), figures.paintedCpu);
        }
    }

    void finish(int status)
    {
        m_phase = Phase::Done;
        stopPolling();
        out.flush();
        QCoreApplication::exit(status);
    }

    const int m_rounds;
    QElapsedTimer m_since;
    Phase m_phase = Phase::Start;
    int m_next = 0;
    const char* m_command = kCommands[0];
    Instant m_posted;
    bool m_painted = false;
    double m_longestWall = 0;
    double m_longestCpu = 0;
    std::map<const char*, Figures> m_figures;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 && QString::fromLocal8Bit(argv[1]).toInt() > 0 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    return runOverSampleCase(argv[0], QStringLiteral("konfigurator_ledig.conf2017"), [&] { new Driver(rounds); });
}
