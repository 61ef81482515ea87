#pragma once

#include "widgets/flyout/flyout.h"

#include <QHash>
#include <QStringList>

class QPushButton;
class QVBoxLayout;

// The fly-out of a toolbar or ribbon button (object name
// "vnToolbarOverlay"): a pop-over at its anchor that a click outside
// closes. Its kind says what it offers: the online storage's holds the
// online-service menu (vn_cloudServiceEntries), whose entries send their
// text commands to the main window; every other kind lists its topic's
// commands (commandKeys) that the mode, edition and switches allow, each
// run as its menu entry runs it; the applications' fly-out also lists the
// program's letters of groups 1 and 2.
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

    // The flag is not read.
    vnToolbarOverlay(QWidget* anchor, QWidget* parent, int kind, bool flag);

    int kind() const { return m_kind; }
    // The function's name shown in the fly-out; empty for an unknown kind.
    static QString title(int kind);

    // Kind -> keys of the command definition (resources/menus/commands.def).
    static const QHash<int, QStringList>& commandKeys();

private:
    QWidget* onlineServiceMenu();
    QWidget* commandMenu();
    static QWidget* menuWithHeading(const QString& name, const QString& heading);
    static QPushButton* addEntry(QVBoxLayout* layout, const QString& text);

    int m_kind;
};
