#pragma once

#include "kvoservices/message/messagetext.h"

class QWidget;

namespace KvoServices {

// Who learns that an operation is not built yet.
enum class NotAvailableNotice {
    // The user asked for it: a message box says so in one sentence.
    TellUser,
    // A step the program takes by itself: only the log.
    LogOnly,
};

// The one place that answers for an operation of a part of the program that
// is not built yet, keyed by the operation's name. It writes the log line
// "<operation> ist in dieser Ausbaustufe nicht verfügbar" once per operation
// and run and, with TellUser, tells the user every time: in the sentence
// given (it may name a file as a literal), else in the standard sentence.
// The caller then leaves the case and its name as they were and answers the
// operation's "did not happen" value.
void vn_notAvailable(const QString& operation, NotAvailableNotice notice = NotAvailableNotice::TellUser,
                     QWidget* parent = nullptr, const MessageText& sentence = MessageText());

// Forgets which operations were logged, so that a test sees the log line
// whatever ran before it.
void vn_resetNotAvailableLog();

} // namespace KvoServices
