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

} // namespace KVO
