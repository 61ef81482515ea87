#include "kvoservices/files/opencasefile.h"

#include "core/case/opencasefiles.h"
#include "kvoservices/message/message.h"

#include <QDir>

namespace KvoServices {

bool refuseOpenCaseFile(QWidget* parent, const QString& path)
{
    if (!isOpenCaseFile(path))
        return false;
    Message::ask(parent, MessageIcon::Critical, QStringLiteral("Fehler"),
                 MessageText(QStringLiteral("<p>Die Datei %1 ist in diesem Programm geöffnet. Eine Kopie kann sie nicht "
                                            "ersetzen.</p><p>Bitte wählen Sie einen anderen Dateinamen.</p>"))
                     .arg(QDir::toNativeSeparators(path)),
                 KVO::DialogButton::Ok, KVO::DialogButton::Ok, KVO::DialogButton::Ok);
    return true;
}

} // namespace KvoServices
