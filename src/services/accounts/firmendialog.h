#pragma once

#include "gui/dialogs/zwindialog.h"

// "Stammdaten: Unternehmen": the master data of the business (the form of
// the catalogue) and, for the profit determination's page
// "KONT[M]\STAMM001[0]", the settings of its bookkeeping: liable to VAT or a
// small business, the period of the advance VAT returns, the VAT id and the
// chart of accounts. The settings take effect when they are chosen. The
// page of the VAT and trade-tax returns ("KONT[M]\STAMM001") is the form
// alone.
class FirmenDialog
{
public:
    static zWinDialog* make(const QString& dlgPath, QWidget* parent);
};
