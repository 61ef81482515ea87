#pragma once

#include "peerlink/peerinfo.h"

#include <QString>
#include <QtGlobal>

#include <optional>


// The link to the client-management program: the messages it sends over the
// peer link ("WM_VN_MV_MESSAGE", code in wParam, value in lParam, a path as
// the text), the values they leave here, and the notices this program sends
// back to it. The state exists once per process and lives as long as the
// program.
//
// Code 100 binds the link to one peer: it must have named the role "mv" and
// send its own process id. Every other code counts only from that peer. The
// peer link never closes the bound connection to make room for others;
// should it close all the same, the link unbinds, but only the same process
// binds again until that process has ended or the program has sent its end
// notice (code 100 with 0 from the program or that process ends the claim
// too). The
// program takes values, never addresses: a path comes as the message's text,
// and what the client-management program asks for goes back as the reply's
// value.

// The codes of "WM_VN_MV_MESSAGE".
enum vnMVMessageCode : unsigned {
    MV_PROCESS = 100,       // the client-management program's process id; 0 unbinds
    MV_WINDOW = 101,        // its window (a number kept, never a target)
    MV_OPEN_PATH = 102,     // the case file to open (text)
    MV_CASE_PATH = 103,     // the case file to save to (text; may not exist yet)
    MV_DATABASE_PATH = 104, // the client database (text)
    MV_MANDANT_NR = 105,    // the client's number
    MV_STATUS = 106,        // replaces the status word
    MV_FALL_NR = 107,       // the case's number within the client
    MV_GET_STATUS = 200,    // the status word goes back as the reply value
    MV_GET_MODAL = 201,     // the window id of the open modal dialog (0: none) goes back
};

// The bits of the status word that this program sets.
enum vnMVStatus : unsigned {
    MV_STATUS_BACK = 1,  // the user went back to the client management
    MV_STATUS_SAVED = 2, // the case was saved in client-management mode
};

// The longest path the link takes, in bytes of UTF-8; a longer one is
// refused, never cut.
constexpr int kMaxMvPathBytes = 259;

// One message: its code, value, text and sender (connection 0: the program
// itself).
struct MvMessage
{
    unsigned code = 0;
    quint32 value = 0;
    std::optional<QString> text;
    KvoPlatformApi::PeerLink::PeerInfo sender;
};

struct MvAnswer
{
    int result = 0;
    // What the sender asked for (codes 200 and 201).
    std::optional<quint32> replyValue;
};

// Handles one message; refused messages answer 0 with a log line and leave
// the state as it was.
MvAnswer vn_mvOnMessage(const MvMessage& message);
// The program's own message (code 100 with 0 when it leaves the mode).
int vn_mvOnMessage(unsigned code, quint32 value);

QString vn_mvGetOpenFilePath();
QString vn_mvGetCaseFilePath();
QString vn_mvGetMandantDbPath();
unsigned vn_mvGetMandantNr();
unsigned vn_mvGetFallNr();
quint32 vn_mvGetWindow();
int vn_mvGetStatus();
// The case year: the last four characters of a case path longer than eight
// characters (0 when they are no number); else the year seen last.
int vn_mvGetFallJahr();
// The bound peer's process id; 0 with an assertion when none is bound.
unsigned vn_mvGetProcessId();
// Whether a client-management program is bound.
bool vn_mvIsBound();

// Sets these bits in the status word and returns them.
int vn_mvSetStatusBits(int bits);
// Tells the bound peer that the status word changed (the notice
// "mv_waitfor_fenu"); nothing without one.
void vn_mvSignalWaitEvent();
// Tells the bound peer that the program has ended (the notice "WM_COMMAND"
// with the product year and 1); a claim left by a closed connection ends.
void vn_mvSendProgramEnd();
// Unbinds and forgets every value (tests).
void vn_mvResetLink();
