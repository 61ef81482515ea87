#pragma once

#include <QString>

#include <functional>

class QObject;

// Hands a new e-mail to the user's mail program ("xdg-email" with the parts
// as arguments, never through a shell; desktophandoff.h) and returns at
// once; the window stays usable. done gets true when the mail program has
// the mail (the helper ended with status 0, or still waits on the mail
// program after a short while), false when there is none or the helper
// failed. done runs only while context lives; it may run before vn_mailTo
// returns. The attachment is a file path or empty.
using vnMailDone = std::function<void(bool handedOver)>;
void vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient,
               QObject* context, const vnMailDone& done);

// Tests put their own mail program in place, which answers through done at
// once or later (an empty function restores the desktop's).
using vnMailProgram = std::function<void(const QString& subject, const QString& body, const QString& attachment,
                                         const QString& recipient, const vnMailDone& done)>;
void vn_setMailProgram(const vnMailProgram& program);
