#pragma once

#include "gui/dialogs/zwindialog.h"

// A printing or filing dialog: a form dialog whose print flags choose what
// it offers (the flags belong to the dialog's own builder).
class PrtBase : public zWinDialog
{
    Q_OBJECT

public:
    using zWinDialog::zWinDialog;

    void SetPrtDlgFlags(int flags) { m_prtDlgFlags = flags; }
    int GetPrtDlgFlags() const { return m_prtDlgFlags; }
    // Shows the dialog's controls as the flags set before say.
    virtual void applyPrtDlgFlags() {}

private:
    int m_prtDlgFlags = 0;
};
