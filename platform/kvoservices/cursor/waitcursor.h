#pragma once

namespace KvoServices {

// Shows the wait cursor over the whole program while it lives. Guards nest.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace KvoServices
