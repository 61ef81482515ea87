#pragma once

#include <QString>

#include <functional>

// Hands a new e-mail to the user's mail program: "xdg-email" with the parts
// as arguments (never through a shell), else the desktop's "mailto:" handler
// with the parts percent-encoded. 1 when a mail program took it, else 0. The
// attachment is a file path or empty.
int vn_mailTo(const QString& subject, const QString& body, const QString& attachment, const QString& recipient);

// Tests put their own mail program in place (an empty function restores the
// desktop's).
using vnMailProgram = std::function<int(const QString& subject, const QString& body, const QString& attachment,
                                        const QString& recipient)>;
void vn_setMailProgram(const vnMailProgram& program);
