#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace KVO {

// The buttons of the program's dialogs and message boxes as flags, so a set
// of buttons is one value and an answer is the flag of the button chosen.
// Yes = 8, No = 16, Cancel = 2, Save = 0x100 and Replace = 0x400 are fixed
// by their callers; the other values are ours. Close is 0x40, the button set
// of windows that offer only "Schließen" (KVO::Dialog).
class DialogButton
{
public:
    enum ButtonType : unsigned {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Ignore = 0x4,
        Yes = 0x8,
        No = 0x10,
        Retry = 0x20,
        Close = 0x40,
        Abort = 0x80,
        Save = 0x100,
        Discard = 0x200, // "do not save"
        Replace = 0x400,
        Help = 0x800,
    };
    Q_DECLARE_FLAGS(ButtonTypes, ButtonType)

    // The German label of one button.
    static QString label(ButtonType button);
    // The buttons of a set in the order they are offered: answers first, the
    // way out last.
    static QList<ButtonType> inDisplayOrder(ButtonTypes buttons);
    // True for the buttons that mean "stop, change nothing".
    static bool isRejecting(ButtonType button) { return button == Cancel || button == Abort || button == Close; }
};

} // namespace KVO

Q_DECLARE_OPERATORS_FOR_FLAGS(KVO::DialogButton::ButtonTypes)
