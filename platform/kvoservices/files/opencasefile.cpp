#include "kvoservices/files/opencasefile.h"

#include "core/case/lockfile.h"
#include "core/case/opencasefiles.h"
#include "kvoservices/message/message.h"

#include <QDir>

namespace KvoServices {

bool refuseOpenCaseFile(QWidget* parent, const QString& path)
{
    // A case another program holds would be lost to it just the same: it
    // writes its case back over the copy, or finds a copy where its case was.
    QString held;
    if (isOpenCaseFile(path))
        held = QStringLiteral("<p>Die Datei %1 ist in diesem Programm geöffnet.");
    else if (LockFile::isLocked(path))
        held = QStringLiteral("<p>Die Datei %1 ist durch ein anderes Programm gesperrt.");
    else
        return false;
    Message::ask(parent, MessageIcon::Critical, QStringLiteral("Fehler"),
                 MessageText(held + QStringLiteral(" Eine Kopie kann sie nicht ersetzen.</p><p>Bitte wählen Sie einen "
                                                   "anderen Dateinamen.</p>"))
                     .arg(QDir::toNativeSeparators(path)),
                 KVO::DialogButton::Ok, KVO::DialogButton::Ok, KVO::DialogButton::Ok);
    return true;
}

} // namespace KvoServices
