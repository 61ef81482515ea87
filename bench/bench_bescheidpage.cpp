// "Weiter" to "2. Steuerbescheid prüfen" as the user meets it: the program
// itself with the sample case of the assessment notice named on its command
// line, the check opened by the command "notice.check" and "Weiter" clicked
// in the program's window, through the X server when there is one (xdotool,
// a real press and release), else as a mouse click sent to the button. Each
// run opens the check afresh, lets its first step settle and times, on the
// window's thread, the turn of the event loop that handles the click (the
// page built) and the click until the end of the turn that paints the page,
// wall time and processor time; then the longest turn in the second after.
// Prints min / median / max of the runs and how many took over 100 ms.
// Under callgrind each run dumps its counts before the click, at the end of
// the click's turn, at the painted page and after the second after it. --grab saves the last run's
// window, --grab-rows every row of its page as an image, to compare a
// change's page pixel for pixel.
//
//   DISPLAY=:NN QT_QPA_PLATFORM=xcb build-release/bench/bench_bescheidpage [runs]   (Xvfb with a window manager; default 10)
//   build-release/bench/bench_bescheidpage [runs] [--grab FILE.png] [--grab-rows FILE.png]   (offscreen)
//   valgrind --tool=callgrind build-release/bench/bench_bescheidpage 3   (instruction counts)

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/wizard/kvowizard.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "programrun.h"
#include "stallmeter.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

namespace {

QTextStream out(stdout);

class Driver : public WindowBenchDriver
{
public:
    Driver(int runs, QStringList arguments) : m_runs(runs), m_arguments(std::move(arguments))
    {
        m_xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    }

private:
    void seen(QObject* watched, QEvent* event) override
    {
        if (m_phase == Phase::Clicked && event->type() == QEvent::MouseButtonRelease && watched == m_forward) {
            m_click = m_turns.turnBegin();
            m_phase = Phase::Handling;
        } else if ((m_phase == Phase::Handling || m_phase == Phase::Painting) && event->type() == QEvent::Paint) {
            for (QObject* part = watched; part && !m_pagePainted; part = part->parent())
                m_pagePainted = qobject_cast<KVO::BescheidpruefungPruefwidget*>(part) != nullptr;
        }
    }

    enum class Phase { Start, Opening, Settling, Clicked, Handling, Painting, After, Done };

    Instant now() const { return m_turns.now(); }
    static double wallMs(const Instant& from, const Instant& to) { return TurnClock::wallMs(from, to); }

    void turnEnded(const Instant& begin, const Instant& end) override
    {
        if (m_phase == Phase::Handling) {
            // The turn that took the click: the check page is built in it.
            m_clickWall.push_back(wallMs(m_click, end));
            m_clickCpu.push_back(end.cpuMs - m_click.cpuMs);
            CALLGRIND_DUMP_STATS_AT("the click's turn");
            m_phase = Phase::Painting;
            m_page = findPage();
            if (!m_page) {
                out << "\"Weiter\" did not lead to the check page\n";
                finish(1);
            }
            return;
        }
        if (m_phase == Phase::Painting && m_pagePainted) {
            m_paintedWall.push_back(wallMs(m_click, end));
            m_paintedCpu.push_back(end.cpuMs - m_click.cpuMs);
            CALLGRIND_DUMP_STATS_AT("until painted");
            m_phase = Phase::After;
            m_after = end;
            m_longestAfter = 0;
            return;
        }
        if (m_phase == Phase::After)
            m_longestAfter = std::max(m_longestAfter, wallMs(begin, end));
    }

    KVO::BescheidpruefungWizard* wizard() const
    {
        QWidget* window = vnCommonApplication::commonMainWidget();
        return window ? window->findChild<KVO::BescheidpruefungWizard*>() : nullptr;
    }

    QWidget* findPage() const
    {
        KVO::BescheidpruefungWizard* shown = wizard();
        if (!shown || shown->currentStep()->id() != KVO::BescheidpruefungWizard::kStepBescheidpruefung)
            return nullptr;
        return shown->findChild<KVO::BescheidpruefungPruefwidget*>();
    }

    void step() override
    {
        // Bounded on every path: a window or page that never comes ends the bench.
        if (m_phase != Phase::Done && m_turns.elapsedMs() > 60000 + 30000 * qint64(m_runs)) {
            out << "the sample's window or the check page did not come in time\n";
            finish(1);
            return;
        }
        QWidget* window = vnCommonApplication::commonMainWidget();
        switch (m_phase) {
        case Phase::Start:
            // The sample's main window shown (its title names the case) and settled.
            if (window && window->isVisible()
                && window->windowTitle().startsWith(QStringLiteral("Musterfall: Steuerbescheid prüfen")) && wait(2000))
                openCheck();
            break;
        case Phase::Opening:
            if (KVO::BescheidpruefungWizard* shown = wizard()) {
                if (shown->isVisible()) {
                    if (shown->currentStep()->id() == KVO::BescheidpruefungWizard::kStepBescheidpruefung) {
                        out << "the check started on its page; nothing to time\n";
                        finish(1);
                        return;
                    }
                    m_phase = Phase::Settling;
                    m_since.restart();
                }
            }
            break;
        case Phase::Settling:
            if (m_since.elapsed() > 700)
                click();
            break;
        case Phase::After:
            if (wallMs(m_after, now()) > 1000) {
                m_laterWall.push_back(m_longestAfter);
                CALLGRIND_DUMP_STATS_AT("the turns after");
                if (int(m_paintedWall.size()) < m_runs) {
                    openCheck();
                } else {
                    finish(report() ? 0 : 1);
                }
            }
            break;
        case Phase::Clicked:
        case Phase::Handling:
        case Phase::Painting:
        case Phase::Done:
            break;
        }
    }

    bool wait(int ms)
    {
        if (!m_since.isValid())
            m_since.start();
        return m_since.elapsed() > ms;
    }

    // As the menu does: the command posted to the main window.
    void openCheck()
    {
        const vnCommandDef* command = vnCommandDefinition::instance().command(QStringLiteral("notice.check"));
        PostQtWmCommand(*vnCommonApplication::commonMainWidget(), command->id);
        m_phase = Phase::Opening;
        m_page = nullptr;
        m_pagePainted = false;
    }

    void click()
    {
        m_forward = wizard()->findChild<QPushButton*>(QStringLiteral("wizardForward"));
        m_phase = Phase::Clicked;
        m_since.restart();
        CALLGRIND_DUMP_STATS_AT("before the click");
        const QPoint centre = m_forward->mapToGlobal(m_forward->rect().center());
        if (m_xcb) {
            QProcess::startDetached(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
            return;
        }
        QMouseEvent press(QEvent::MouseButtonPress, m_forward->rect().center(), centre, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, m_forward->rect().center(), centre, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_forward, &press);
        m_turns.beginNow();
        QCoreApplication::sendEvent(m_forward, &release);
    }

    bool report()
    {
        auto* page = qobject_cast<KVO::BescheidpruefungPruefwidget*>(m_page.data());
        out << QStringLiteral("\"Weiter\" to the check page of the sample notice, %1 deviations, %2 runs, %3 "
                              "(min / median / max):\n")
                   .arg(page ? page->accordions().size() : 0)
                   .arg(m_paintedWall.size())
                   .arg(m_xcb ? QStringLiteral("clicked through the X server") : QStringLiteral("click sent"));
        printRuns(out, QStringLiteral("the click's turn, wall"), m_clickWall);
        printRuns(out, QStringLiteral("the click's turn, processor"), m_clickCpu);
        printRuns(out, QStringLiteral("until painted, wall"), m_paintedWall);
        printRuns(out, QStringLiteral("until painted, processor"), m_paintedCpu);
        printRuns(out, QStringLiteral("the longest turn in the second after, wall"), m_laterWall);
        const int window = m_arguments.indexOf(QStringLiteral("--grab"));
        if (window >= 0 && !vnCommonApplication::commonMainWidget()->grab().save(m_arguments.value(window + 1)))
            return false;
        const int rows = m_arguments.indexOf(QStringLiteral("--grab-rows"));
        return rows < 0 || (page && page->contentWidget()->grab().save(m_arguments.value(rows + 1)));
    }

    void finish(int status)
    {
        m_phase = Phase::Done;
        stopPolling();
        out.flush();
        QCoreApplication::exit(status);
    }

    const int m_runs;
    const QStringList m_arguments;
    bool m_xcb = false;
    QElapsedTimer m_since;
    Phase m_phase = Phase::Start;
    Instant m_click;
    Instant m_after;
    QPointer<QPushButton> m_forward;
    QPointer<QWidget> m_page;
    bool m_pagePainted = false;
    double m_longestAfter = 0;
    std::vector<double> m_clickWall, m_clickCpu, m_paintedWall, m_paintedCpu, m_laterWall;
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 10;
    QStringList options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (i == 1 && argument.toInt() > 0)
            runs = argument.toInt();
        else
            options << argument;
    }
    return runOverSampleCase(argv[0], QStringLiteral("konfigurator_bescheid.conf2017"), [&] { new Driver(runs, options); });
}
