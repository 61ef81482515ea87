#pragma once

// The developer menu's small diagnostics outside the command switch: the
// rebuild of the help's search index and the check of the active case's
// cash-accounting postings.
class DevDiagnosticSlots
{
public:
    // Reads the help's pages anew; the number of pages indexed.
    static int renewSearchIndex();
    // Checks the postings of the active case's accounts (table "eurVerbucht")
    // under the wait cursor; false when a posting is faulty or no case is
    // open.
    static bool verifyBookings();
};
