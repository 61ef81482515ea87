#pragma once

#include "core/model/besitzertype.h"

#include <QString>

class vnFhoMainWindow;

namespace KVO {
class Wizard;
}

// The window's entry points of the filing wizards and of the filing through
// the maker's user account, which this program does not offer: its start
// explains why and offers the ELSTER filing instead.
class FilingEntryPoints
{
public:
    explicit FilingEntryPoints(vnFhoMainWindow& window) : m_window(window) {}

    void startOXU(const QString& target);
    bool checkOXUPossible(BesitzerType owner);
    void checkOXUPending(const QString& target);
    KVO::Wizard* createWizzard(int kind, const QString& name, BesitzerType owner);

    // Starts the filing wizard of the kind (createWizzard of the main
    // window) for the owner in the work area; false when none shows.
    static bool showFilingWizard(int kind, BesitzerType owner);

    // The owner a target text names by its end: "person0" the taxpayer,
    // "person1" the spouse, else both (case ignored).
    static BesitzerType ownerOfTarget(const QString& target);
    // The owner of a pending check: the spouse only for ".person1" itself
    // (case ignored), else the taxpayer.
    static BesitzerType ownerOfPendingTarget(const QString& target);
    // The page of the account filing ("STEUER[M]\y800", ...y801, ...y802)
    // or of the ELSTER filing ("STEUER[M]\Y500", ...Y501, ...Y502) for both,
    // the taxpayer or the spouse.
    static QString accountFilingPath(BesitzerType owner);
    static QString elsterFilingPath(BesitzerType owner);
    // Why the account filing is not possible, from the flags of
    // kvo_isOXUPossible (adviser, photovoltaic system), with the hint on the
    // ELSTER certificate.
    static QString notPossibleText(bool adviser, bool photovoltaic);

private:
    vnFhoMainWindow& m_window;
};
