#include "base/files/filelock.h"

#include <atomic>
#include <cerrno>
#include <thread>

#include <sys/file.h>

namespace KvoPlatformApi {
namespace FileLock {

namespace {

std::atomic<int> injectedFailure{0};

// flock has no timeout of its own; a short pause between tries keeps a
// waiting writer from spinning.
constexpr std::chrono::milliseconds kPause(10);

} // namespace

Result lockExclusive(int fd, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int injected = injectedFailure.load();
        if (injected != 0)
            errno = injected;
        else if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Result::Held;
        switch (errno) {
        case EINTR: continue;
        case EWOULDBLOCK:
            if (std::chrono::steady_clock::now() >= deadline)
                return Result::Busy;
            std::this_thread::sleep_for(kPause);
            continue;
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS: return Result::Unsupported;
        default: return Result::Failed;
        }
    }
}

void setFailureForTests(int errnum)
{
    injectedFailure = errnum;
}

} // namespace FileLock
} // namespace KvoPlatformApi
