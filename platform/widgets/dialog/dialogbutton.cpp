#include "widgets/dialog/dialogbutton.h"

namespace KVO {

QString DialogButton::label(ButtonType button)
{
    switch (button) {
    case Ok: return QStringLiteral("OK");
    case Cancel: return QStringLiteral("Abbrechen");
    case Close: return QStringLiteral("Schließen");
    case Yes: return QStringLiteral("Ja");
    case No: return QStringLiteral("Nein");
    case Retry: return QStringLiteral("Wiederholen");
    case Ignore: return QStringLiteral("Ignorieren");
    case Abort: return QStringLiteral("Abbrechen");
    case Save: return QStringLiteral("Speichern");
    case Discard: return QStringLiteral("Nicht speichern");
    case Replace: return QStringLiteral("Ersetzen");
    case Help: return QStringLiteral("Hilfe");
    case NoButton: break;
    }
    return QString();
}

QList<DialogButton::ButtonType> DialogButton::inDisplayOrder(ButtonTypes buttons)
{
    static const ButtonType order[] = {Yes,    No,    Ok,    Save,   Discard, Replace, Retry,
                                       Ignore, Abort, Cancel, Close, Help};
    QList<ButtonType> shown;
    for (const ButtonType button : order) {
        if (buttons.testFlag(button))
            shown.append(button);
    }
    return shown;
}

} // namespace KVO
