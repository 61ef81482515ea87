#include "gui/application/workinprogress.h"

#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/messagetext.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

#include <utility>
#include <vector>

namespace WorkInProgress {

namespace {

struct Running
{
    int id;
    QString line;
};

struct Waiting
{
    QPointer<QObject> context;
    std::function<void()> work;
};

std::vector<Running>& works()
{
    static std::vector<Running> running;
    return running;
}

std::vector<Waiting>& waiting()
{
    static std::vector<Waiting> queue;
    return queue;
}

const QString kDefaultLine = QStringLiteral("Eine Arbeit läuft noch: bitte warten Sie, bis sie beendet ist.");

QMainWindow* shownMainWindow()
{
    auto* window = qobject_cast<QMainWindow*>(vnCommonApplication::appMainWidget());
    return window && window->isVisible() ? window : nullptr;
}

// The refusal line the status bar shows, taken back once no work runs: it
// must not say "wait" about a work that has ended.
QString& refusalShown()
{
    static QString line;
    return line;
}

void takeBackRefusalLine()
{
    const QString line = std::exchange(refusalShown(), QString());
    QMainWindow* window = shownMainWindow();
    if (!line.isEmpty() && window && window->statusBar()->currentMessage() == line)
        window->statusBar()->clearMessage();
}

void runWhenIdle(const Waiting& waiter)
{
    QObject* context = waiter.context;
    if (!context)
        return;
    // Queued: the work that just ended finishes its turn first, and a work
    // that starts meanwhile makes this wait again.
    QMetaObject::invokeMethod(
        context,
        [waiter] {
            if (running())
                waiting().push_back(waiter);
            else if (waiter.context)
                waiter.work();
        },
        Qt::QueuedConnection);
}

} // namespace

Scope::Scope(const QString& line)
{
    static int next = 0;
    m_id = ++next;
    works().push_back({m_id, line.isEmpty() ? kDefaultLine : line});
}

namespace {

// The line a refused command left in the status bar goes with its work.
void clearLine(const QString& line)
{
    for (const Running& work : works()) {
        if (work.line == line)
            return;
    }
    auto* window = qobject_cast<QMainWindow*>(vnCommonApplication::appMainWidget());
    if (window && window->statusBar()->currentMessage() == line)
        window->statusBar()->clearMessage();
}

} // namespace

Scope::~Scope()
{
    std::vector<Running>& list = works();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == m_id) {
            const QString line = it->line;
            list.erase(it);
            clearLine(line);
            break;
        }
    }
    if (!list.empty())
        return;
    takeBackRefusalLine();
    for (const Waiting& waiter : std::exchange(waiting(), {}))
        runWhenIdle(waiter);
}

bool running()
{
    return !works().empty();
}

bool refused()
{
    if (!running())
        return false;
    const QString& line = works().front().line;
    if (QMainWindow* window = shownMainWindow()) {
        window->statusBar()->showMessage(line, 5000);
        refusalShown() = line;
    } else
        kvoMessageHinweis(vnCommonApplication::appMainWidget(), KvoServices::MessageText(QStringLiteral("%1")).arg(line));
    return true;
}

void whenIdle(QObject* context, std::function<void()> work)
{
    runWhenIdle({context, std::move(work)});
}

} // namespace WorkInProgress
