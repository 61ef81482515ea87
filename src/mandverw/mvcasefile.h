#pragma once

#include <QString>

// The case files the client-management program exchanges with this program.
// Without the link to that program (ledger area "client management") no
// program asks to open or save a file, and the status and the wait event
// only stay in this process.

// The case file the client-management program asks to open (the first
// exchanged path); empty while none asks.
QString vn_mvGetOpenFilePath();
// The case file the client-management program asks to save to; empty while
// none asks.
QString vn_mvGetCaseFilePath();
// Sets bits of the status word shared with the client-management program
// (bit 2 after a save).
void vn_mvSetStatusBits(unsigned bits);
// Tells the waiting client-management program that this program is done
// (the event "mv_waitfor_fenu").
void vn_mvSignalWaitEvent();
