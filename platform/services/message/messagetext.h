#pragma once

#include <QString>

namespace KvoServices {

// Expands the text macros of a user text ("$TR(...)", "$IF(...)" ...).
QString expandMessageMacros(const QString& text);

// The text as a message box shows it: macros expanded, then HTML. Plain text
// is escaped; in both, a line break "\n" becomes "<br>".
QString messageHtml(const QString& text);

// A value from outside (a file name, a text of another program) as a piece
// of message HTML: escaped, line breaks as "<br>", and the dollar sign as an
// entity, so that the macro expansion passes it by and it shows as written.
// Put it into a message text that is HTML itself.
QString literalHtml(const QString& value);

} // namespace KvoServices
