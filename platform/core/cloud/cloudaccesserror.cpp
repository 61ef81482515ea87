#include "core/cloud/cloudaccesserror.h"

vnCloudAccessError::vnCloudAccessError(ErrorType type, const QString& text)
    : m_type(type)
    , m_text(text)
{
}

QString vnCloudAccessError::text() const
{
    return m_text.isEmpty() ? standardText(m_type) : m_text;
}

QString vnCloudAccessError::standardText(ErrorType type)
{
    switch (type) {
    case Ok:
        return QString();
    case NotLoggedIn:
        return QStringLiteral("Sie sind nicht angemeldet.");
    case LoginFailed:
        return QStringLiteral("Benutzername oder Passwort sind nicht korrekt.");
    case ServerUnavailable:
        return QStringLiteral("Der Online-Speicher ist zurzeit nicht erreichbar.");
    case FileNotFound:
        return QStringLiteral("Die Datei konnte nicht gefunden werden.");
    case LockedByOther:
        return QStringLiteral("Die Datei ist auf einem anderen Computer geöffnet.");
    case NotOwner:
        return QStringLiteral("Die Datei gehört zu einem anderen Konto.");
    case LocalFileError:
        return QStringLiteral("Die Datei auf diesem Computer konnte nicht gelesen oder geschrieben werden.");
    case StoreDamaged:
        return QStringLiteral("Die Verwaltungsdaten des Online-Speichers sind beschädigt.");
    case Timeout:
        return QStringLiteral("Die Übertragung wurde abgebrochen.");
    case NotRegistered:
        return QStringLiteral("Sie sind nicht als Kontolupe-Nutzer registriert.");
    case Aborted:
        return QStringLiteral("Der Abruf wurde abgebrochen.");
    case AccountExists:
        return QStringLiteral("Dieser Benutzername ist bereits vergeben.");
    case InvalidInput:
        return QStringLiteral("Die Angaben sind unvollständig.");
    case FileEmpty:
        return QStringLiteral("Die Datei enthält noch keine Daten.");
    }
    return QStringLiteral("Unbekannter Fehler.");
}
