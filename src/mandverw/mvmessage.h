#pragma once

#include <QtGlobal>

#include <functional>

class QStringList;
class QWidget;

// The link to the client-management program: its messages
// ("WM_VN_MV_MESSAGE"), its client number, its client database and its
// master-data comparison. Without that program (ledger area "client
// management") each answers what "nothing happened" means for it.

// One message of the client-management protocol: code 100 with value 0
// (forget the program's process) answers 1; any other code answers 0.
int vn_mvOnMessage(unsigned code, quint32 value);
// The current client's number; 0: none.
int vn_mvGetMandantNr();
// Connects the current client's database (GetMandantGlobal(1)); nothing is
// connected yet.
void vn_mvConnectMandantDb();
// Shows the master-data comparison modally; the number of rows it handled
// or found different, 0 when nothing differed (or nothing was shown).
int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear);

// Exchanges master data between the client database and the case (what 4:
// from the client database into the active case) for the program mode and
// year; differences (may be null) receives the values that differed. The
// number of values changed, or -1 when the exchange did not happen (the
// user was told).
int vn_mvTransferStammdaten(int what, int programMode, QStringList* differences, int year, QWidget* parent);

// What tests put in place of the link; a null member keeps the program's own.
struct MvLinkStandIn
{
    std::function<int(unsigned code, quint32 value)> onMessage;
    std::function<int()> mandantNr;
    std::function<void()> connectMandantDb;
    std::function<int(QWidget* parent, int direction, int programMode, int* productYear)> showImportDialog;
    std::function<int(int what, int programMode, QStringList* differences, int year)> transferStammdaten = nullptr;
};
void vn_mvSetLinkStandIn(const MvLinkStandIn& standIn);
