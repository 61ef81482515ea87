#pragma once

#include "widgets/flyout/flyout.h"

// The fly-out of a toolbar or ribbon button (object name
// "vnToolbarOverlay"): a pop-over at its anchor that a click outside
// closes. Its kind says what it offers; none of these functions is built
// yet, so each fly-out names its function and says that it follows in a
// later version of the program.
class vnToolbarOverlay : public KVO::Flyout
{
    Q_OBJECT

public:
    enum Kind {
        Antrag = 1,          // applications and forms ("FORMULAREDIT")
        FotoImport = 2,      // receipts from photos ("FOTOPROGRAMM")
        Buchungshilfen = 3,  // booking aids ("BUCHUNGSHILFEN")
        UebernahmeIn = 4,    // takeover into the second product line
        Workshops = 5,       // workshops
        TolmCloud = 6,       // online case storage ("TOLMWEBANMELDEN")
        SteuerAutomatik = 7, // tax automation ("STEUER_AUTOMATIK")
    };

    // The flag is kept for the callers.
    vnToolbarOverlay(QWidget* anchor, QWidget* parent, int kind, bool flag);

    int kind() const { return m_kind; }
    // The function's name shown in the fly-out; empty for an unknown kind.
    static QString title(int kind);

private:
    int m_kind;
};
