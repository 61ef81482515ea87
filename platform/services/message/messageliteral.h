#pragma once

#include <QString>

namespace KvoServices {

// A value from outside the program (a file name, a lock holder) for the text
// of a message box: escaped for HTML, and with its dollar signs as entities,
// so that it is shown as written, never read as markup and never expanded as
// a text macro. The message text around it must be HTML (begin with a tag).
QString messageLiteral(const QString& value);

} // namespace KvoServices
