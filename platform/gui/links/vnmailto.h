#pragma once

#include <QString>

#include <functional>

// Hands a new e-mail to the user's mail program ("xdg-email" with the parts
// as arguments, never through a shell; desktophandoff.h) and waits, the
// window painted but taking no input, until the helper has ended. 1 only
// when the desktop has a mail program and the helper ended with status 0;
// 0 when there is none, the helper failed or did not end in time. The
// attachment is a file path or empty.
int vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient);

// Tests put their own mail program in place (an empty function restores the
// desktop's).
using vnMailProgram = std::function<int(const QString& subject, const QString& body, const QString& attachment,
                                        const QString& recipient)>;
void vn_setMailProgram(const vnMailProgram& program);
