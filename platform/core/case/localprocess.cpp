#include "core/case/localprocess.h"

#include <cerrno>
#include <csignal>

bool vn_isProcessRunning(qint64 pid)
{
    // A process of another user answers EPERM: it runs.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}
