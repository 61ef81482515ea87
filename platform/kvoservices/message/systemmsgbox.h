#pragma once

#include <QString>

class QWidget;

namespace KvoPlatformApi {

// The platform's plain system message box: the text is shown as written
// (no text macros, no HTML), through the user-interaction seam.
//   buttons: 1 OK and Cancel, 2 OK (any other value: OK)
//   icon:    1 error, 2 warning, 3 information, 4 question (other: none)
// The answer is the button chosen (KVO::DialogButton); closing the box
// answers Cancel, or OK when there is no Cancel.
class SystemMsgBox
{
public:
    static int information(QWidget* owner, const QString& title, const QString& text, int buttons, int icon);
};

} // namespace KvoPlatformApi
