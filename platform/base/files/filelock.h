#pragma once

#include <chrono>

namespace KvoPlatformApi {

// The one way the program takes a file's flock: never without a limit, and
// telling a lock another process holds from a medium that has none (NFS
// without a lock daemon), whose files are written without.
namespace FileLock {

enum class Result {
    Held,        // locked
    Busy,        // another open file held it throughout the wait
    Unsupported, // the medium takes no locks
    Failed,      // any other failure (errno says which)
};

// Locks the open file exclusively, waiting at most `wait` for another
// holder; errno is kept from the failure.
Result lockExclusive(int fd, std::chrono::milliseconds wait);

// Every lock fails with this errno (0: none); tests of media without locks.
void setFailureForTests(int errnum);

} // namespace FileLock

} // namespace KvoPlatformApi
