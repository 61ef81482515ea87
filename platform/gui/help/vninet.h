#pragma once

// The program's addresses on the internet.
class vnInet
{
public:
    // Opens the helpdesk in the desktop's browser: the https address of the
    // option "HelpdeskUrl" (default section), empty until one is set up.
    // Without an address, or with one that is not https, the user is told
    // that no helpdesk is set up (the other address is logged) and the
    // answer is false.
    static bool callHelpdesk();
};
