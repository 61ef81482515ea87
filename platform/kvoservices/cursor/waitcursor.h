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

// Whether a wait cursor shows, and taking every one away.
bool vn_isWaitCursor();
void vn_unsetWaitCursor();
