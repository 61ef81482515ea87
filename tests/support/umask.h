#pragma once

#include <sys/stat.h>

namespace FenuTest {

// The process's umask for a scope: tests of file modes set the most open one
// (0) to see that the program itself makes its files private.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

} // namespace FenuTest
