#include "gui/widgets/backgroundread.h"

#include "base/log/vnlog.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/widgets/vnprogressdialog.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstdlib>
#include <limits>

namespace {

// Keeps a progress window without "Abbrechen" up until its work is done:
// Escape or the window's close would hide it and free the windows below
// while the work still runs.
class StaysUntilDone : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// A work shorter than this shows no window.
constexpr int kShowAfterMs = 300;
constexpr int kSteps = 1000;

const QString kBackgroundTitle = QStringLiteral("Import");

// The longest the end of the application waits for a work: far beyond the
// save of the largest case. A work still at it then is stuck (a disk that no
// longer answers).
constexpr int kLongestWorkAtExitMs = 30000;

// The loop quits when the work is done. It ends earlier only when the
// application ends (exit() ends every event loop of the thread): then no
// window is left to answer, and the work, which still uses the caller's data
// and may be writing a file, is let finish before the caller goes on. A work
// that does not finish ends the process rather than hang it: the caller's
// data must outlive the work, and a file is put in place only once whole.
void finishAfterLoop(QFutureWatcher<void>& watcher)
{
    const QFuture<void> work = watcher.future();
    const QDeadlineTimer deadline(kLongestWorkAtExitMs);
    while (!work.isFinished()) {
        if (deadline.hasExpired()) {
            vn_logError(QStringLiteral("Eine Arbeit im Hintergrund endet nicht; das Programm wird ohne sie beendet"));
            std::_Exit(EXIT_FAILURE);
        }
        QThread::msleep(10);
    }
}

// How a work runs beside the window's loop: it begins, it tells when it has
// ended (the loop quits then), and it is let finish when the loop ended
// early because the application ends.
class Driver
{
public:
    virtual ~Driver() = default;
    // report tells how far the work is; false once the user cancelled.
    virtual void start(const BackgroundProgress& report, const std::atomic<bool>& cancelled, QEventLoop& loop) = 0;
    virtual bool finished() const = 0;
    virtual void finishAfterLoop() = 0;
};

// A work on a worker thread.
class OnWorker : public Driver
{
public:
    explicit OnWorker(const std::function<void(const BackgroundProgress&)>& work) : m_work(work) {}

    void start(const BackgroundProgress& report, const std::atomic<bool>&, QEventLoop& loop) override
    {
        QObject::connect(&m_watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        m_watcher.setFuture(QtConcurrent::run([this, report] { m_work(report); }));
    }
    bool finished() const override { return m_watcher.isFinished(); }
    void finishAfterLoop() override { ::finishAfterLoop(m_watcher); }

private:
    const std::function<void(const BackgroundProgress&)>& m_work;
    QFutureWatcher<void> m_watcher;
};

// A work on the window's thread, one slice per turn of the loop; it stops
// at the first slice that finds it cancelled. When the loop ends early, no
// further slice runs: what the slices did must leave nothing half done.
class InSlices : public Driver
{
public:
    explicit InSlices(const std::function<bool(const BackgroundProgress&)>& slice) : m_slice(slice) {}

    void start(const BackgroundProgress& report, const std::atomic<bool>& cancelled, QEventLoop& loop) override
    {
        // A zero timer: each slice in a turn of its own, after the events
        // that came meanwhile.
        m_turns.setInterval(0);
        QObject::connect(&m_turns, &QTimer::timeout, &loop, [this, report, &cancelled, &loop] {
            if (!cancelled)
                m_completed = m_slice(report);
            if (cancelled || m_completed) {
                m_ended = true;
                m_turns.stop();
                loop.quit();
            }
        });
        m_turns.start();
    }
    bool finished() const override { return m_ended; }
    void finishAfterLoop() override { m_turns.stop(); }
    bool completed() const { return m_completed; }

private:
    const std::function<bool(const BackgroundProgress&)>& m_slice;
    QTimer m_turns;
    bool m_ended = false;
    bool m_completed = false;
};

bool run(QWidget* parent, const QString& title, const QString& label, Driver& work, bool cancellable)
{
    // Before its window shows, only the user's input waits: what else comes
    // (another program's request, a second start) finds the work running.
    const WorkInProgress::Scope working;
    std::atomic<bool> cancelled{false};
    std::atomic<int> step{0};
    vnProgressDialog progress(parent);
    progress.setWindowTitle(title);
    progress.setLabelText(label);
    // Shown by the loop below, never by the dialog's own estimate.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    StaysUntilDone stays;
    if (cancellable) {
        // A busy bar until the work tells how far it is.
        progress.setRange(0, 0);
        progress.setCancelButtonText(QStringLiteral("Abbrechen"));
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&progress, &cancelled] {
            cancelled = true;
            progress.setLabelText(QStringLiteral("Wird abgebrochen …"));
        });
    } else {
        progress.setRange(0, 0);
        progress.setCancelButton(nullptr);
        progress.installEventFilter(&stays);
    }
    progress.hide();
    // The work posts a step only when it changed: at most kSteps events.
    const BackgroundProgress report = [&](qint64 done, qint64 total) {
        const int now = total > 0 ? int(qBound<qint64>(0, done * kSteps / total, kSteps)) : 0;
        if (now != step.exchange(now))
            QMetaObject::invokeMethod(
                &progress,
                [&progress, now] {
                    if (progress.maximum() == 0)
                        progress.setRange(0, kSteps);
                    progress.setValue(now);
                },
                Qt::QueuedConnection);
        return !cancelled;
    };

    QEventLoop loop;
    work.start(report, cancelled, loop);
    // First a moment without the window, in which the user's input waits;
    // then the modal window, whose button alone takes input.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!work.finished()) {
        moment.start(kShowAfterMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        moment.stop();
    }
    if (!work.finished()) {
        progress.show();
        loop.exec();
    }
    work.finishAfterLoop();
    return !cancelled;
}

bool run(QWidget* parent, const QString& title, const QString& label,
         const std::function<void(const BackgroundProgress&)>& work, bool cancellable)
{
    OnWorker onWorker(work);
    return run(parent, title, label, onWorker, cancellable);
}

} // namespace

bool runInBackground(QWidget* parent, const QString& label, const std::function<void(const BackgroundProgress&)>& work)
{
    return run(parent, kBackgroundTitle, label, work, true);
}

bool runInBackground(QWidget* parent, const QString& title, const QString& label,
                     const std::function<void(const BackgroundProgress&)>& work)
{
    return run(parent, title, label, work, true);
}

void runInBackground(QWidget* parent, const QString& label, const std::function<void()>& work)
{
    runInBackground(parent, kBackgroundTitle, label, work);
}

void runInBackground(QWidget* parent, const QString& title, const QString& label, const std::function<void()>& work)
{
    run(parent, title, label, [&work](const BackgroundProgress&) { work(); }, false);
}

bool runInSlices(QWidget* parent, const QString& title, const QString& label,
                 const std::function<bool(const BackgroundProgress&)>& slice)
{
    InSlices inSlices(slice);
    return run(parent, title, label, inSlices, true) && inSlices.completed();
}

BehindWindow::BehindWindow(const QString& line, const QString& refusal)
    : m_working(refusal), m_window(qobject_cast<QMainWindow*>(vnCommonApplication::appMainWidget())), m_line(line)
{
    if (!m_window)
        return;
    m_window->statusBar()->showMessage(line);
    // Before the window's thread goes on with the work's first step.
    if (m_window->isVisible())
        m_window->statusBar()->repaint();
}

BehindWindow::~BehindWindow()
{
    if (m_window && m_window->statusBar()->currentMessage() == m_line)
        m_window->statusBar()->clearMessage();
}

void BehindWindow::run(const std::function<void()>& work)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work] { work(); }));
    if (!watcher.isFinished())
        loop.exec();
    finishAfterLoop(watcher);
}

void runBehindWindow(const QString& line, const QString& refusal, const std::function<void()>& work)
{
    BehindWindow(line, refusal).run(work);
}
