#pragma once

#include "core/model/besitzertype.h"
#include "gui/dialogs/zwindialog.h"

// The work area's page "Abgabe per ELSTER" of both ("STEUER[M]\Y500"), the
// taxpayer ("...\Y501") or the spouse ("...\Y502"): what the filing does
// and the button that starts its wizard (the main window's createWizzard,
// kind 1, for the page's owner).
class ElsterFilingPage : public zWinDialog
{
    Q_OBJECT

public:
    ElsterFilingPage(const QString& dlgPath, QWidget* parent = nullptr);

    BesitzerType owner() const { return m_owner; }
    // Starts the filing's wizard; false when none shows.
    bool startFiling();

private:
    BesitzerType m_owner;
};
