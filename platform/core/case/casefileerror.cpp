#include "core/case/casefileerror.h"

namespace CaseFileErrors {

QString message(int code, const QString& reason)
{
    switch (code) {
    case CaseFilePreviousYear:
        return QStringLiteral("Die Datei ist eine Vorjahresdatei. Bitte übernehmen Sie die Daten mit der Datenübernahme in eine neue Datei.");
    case CaseFileOtherMode:
        return QStringLiteral("Die Datei gehört zu einem anderen Programmteil und kann hier nicht geöffnet werden.");
    case CaseFileNewerVersion:
        return QStringLiteral("Die Datei wurde mit einer neueren Programmversion gespeichert.");
    case CaseFilePreRelease:
        return QStringLiteral("Die Datei wurde mit einer Vorabversion des Programms gespeichert und kann nicht geöffnet werden.");
    case CaseFileOtherProgram:
        return QStringLiteral("Die Datei gehört zu einem anderen Programm oder Steuerjahr und kann nicht geöffnet werden.");
    case CaseFileMissing:
        return QStringLiteral("Die Datei existiert nicht oder kann nicht gelesen werden.");
    case CaseFileNotACaseFile:
        return QStringLiteral("Die Datei ist keine Falldatei dieses Programms.");
    case CaseFileDamaged:
        return QStringLiteral("Die Datei ist beschädigt oder unvollständig und kann nicht geöffnet werden.");
    case CaseFileNewerFormat:
        return QStringLiteral("Die Datei hat ein neueres Format, das diese Programmversion nicht lesen kann.");
    case CaseFileWriteFailed: {
        const QString failed =
            QStringLiteral("Die Datei konnte nicht gespeichert werden. Eine bereits vorhandene Datei ist unverändert.");
        return reason.isEmpty() ? failed : failed + QLatin1Char(' ') + reason;
    }
    case CaseFileLocked:
        return QStringLiteral("Die Datei ist durch ein anderes Programm gesperrt und wurde nicht gespeichert.");
    case CaseFileExists:
        return QStringLiteral("Eine Datei dieses Namens existiert bereits und wurde nicht überschrieben.");
    case CaseFileNameTooLong:
        return QStringLiteral("Der Dateiname ist zu lang. Bitte wählen Sie einen kürzeren Namen.");
    case CaseFileOutOfMemory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht, um die Datei zu lesen. Der geöffnete Fall bleibt, wie er war.");
    case CaseFileNoCase:
        return QStringLiteral("Es ist kein Fall geöffnet.");
    default:
        return QString();
    }
}

} // namespace CaseFileErrors
