#pragma once

#include <QString>

namespace KvoServices {

// Expands the text macros of a user text ("$TR(...)", "$IF(...)" ...).
QString expandMessageMacros(const QString& text);

// The text as a message box shows it: macros expanded, then HTML. Plain text
// is escaped; in both, a line break "\n" becomes "<br>".
QString messageHtml(const QString& text);

} // namespace KvoServices
