#include "gui/application/sessionend.h"

#include "base/log/vnlog.h"
#include "widgets/dialog/dialogbutton.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe from the handler into the event loop: read end, write end.
int sessionEndPipe[2] = {-1, -1};
// What SIGTERM did before the watch.
struct sigaction beforeTheWatch = {};

void noteSessionEnd(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already carries the news.
    [[maybe_unused]] const ssize_t written = ::write(sessionEndPipe[1], &byte, 1);
    errno = saved;
}

void catchTerm()
{
    struct sigaction action = {};
    action.sa_handler = &noteSessionEnd;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, &beforeTheWatch);
}

} // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> end, QObject* parent) : QObject(parent), m_end(std::move(end))
{
    if (::pipe2(sessionEndPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        vn_logError(QStringLiteral("Kein Signal für das Ende der Sitzung: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    m_notifier = new QSocketNotifier(sessionEndPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(sessionEndPipe[0], bytes, sizeof bytes) > 0) {
        }
        vn_logInfo(QStringLiteral("Ende der Sitzung (SIGTERM): das Programm wird beendet"));
        m_end();
    });
    catchTerm();
}

SessionEndWatch::~SessionEndWatch()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &beforeTheWatch, nullptr);
    delete m_notifier;
    ::close(sessionEndPipe[0]);
    ::close(sessionEndPipe[1]);
    sessionEndPipe[0] = sessionEndPipe[1] = -1;
}

KvoServices::UserAnswer UnattendedUser::ask(const KvoServices::UserRequest& request)
{
    for (const KvoServices::UserChoice& choice : request.choices) {
        if (choice.value != KVO::DialogButton::Discard)
            continue;
        vn_logInfo(QStringLiteral("Ende der Sitzung: „%1“ mit „%2“ beantwortet").arg(request.title, choice.label));
        return KvoServices::UserAnswer::choice(choice.value);
    }
    vn_logInfo(QStringLiteral("Ende der Sitzung: „%1“ unbeantwortet").arg(request.title));
    return KvoServices::UserAnswer::none();
}
