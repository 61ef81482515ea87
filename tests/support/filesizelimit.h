#pragma once

#include <csignal>
#include <sys/resource.h>

namespace FenuTest {

// A full disk for this process while it lives: every regular file it writes
// stops at `room` bytes, and a write beyond fails with EFBIG (SIGXFSZ is
// ignored meanwhile), as a write to a medium with that much room left fails
// with ENOSPC. A limit of the process (RLIMIT_FSIZE) rather than a small
// file system the test mounts: it needs no rights and leaves no mount behind,
// and the program meets it at the same step (write returns -1). Keep its
// scope to the writes under test: it holds for every file of the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t room)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{room, m_old.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot show anything).
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace FenuTest
