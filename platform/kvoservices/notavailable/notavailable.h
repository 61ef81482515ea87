#pragma once

#include "kvoservices/message/messagetext.h"

#include <vector>

class QWidget;

namespace KvoServices {

// Who learns that an operation is not built yet.
enum class NotAvailableNotice {
    // The user asked for it: a message box says so in one sentence.
    TellUser,
    // A step the program takes by itself: only the log.
    LogOnly,
};

// One row of the ledger of what is not built yet: the operation as the log
// names it, the part of the program that will build it, and who learns of it.
struct NotBuiltOperation
{
    const char* operation;
    const char* area;
    NotAvailableNotice notice;
};

// The ledger (notbuiltledger.cpp): every operation that answers "not built
// yet", by area. The part that builds an operation removes its row.
const std::vector<NotBuiltOperation>& notBuiltLedger();
// The ledger's row of the operation; null when it has none.
const NotBuiltOperation* findNotBuilt(const QString& operation);

// The one answer for an operation of a part of the program that is not built
// yet, as its ledger row says. It writes the log line "<operation> ist in
// dieser Ausbaustufe nicht verfügbar" once per operation and run and, for an
// operation the user asked for, tells the user every time: in the sentence
// given (it may name a file as a literal), else in the standard sentence. An
// operation without a row is a fault: it is logged as an assertion and told
// to the user. The caller then leaves the case and its name as they were and
// answers the operation's "did not happen" value.
void vn_notAvailable(const QString& operation, QWidget* parent = nullptr, const MessageText& sentence = MessageText());

// Forgets which operations were logged, so that a test sees the log line
// whatever ran before it.
void vn_resetNotAvailableLog();

} // namespace KvoServices
