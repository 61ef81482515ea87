#include "kvoservices/notavailable/notavailable.h"

#include "base/log/vnlog.h"
#include "kvoservices/message/message.h"

#include <QSet>

namespace KvoServices {

namespace {

QSet<QString>& loggedOperations()
{
    static QSet<QString> operations;
    return operations;
}

const QString kStandardSentence = QStringLiteral("Diese Funktion ist in dieser Programmversion noch nicht verfügbar.");

} // namespace

void vn_notAvailable(const QString& operation, NotAvailableNotice notice, QWidget* parent,
                     const MessageText& sentence)
{
    if (!loggedOperations().contains(operation)) {
        loggedOperations().insert(operation);
        vn_logInfo(QStringLiteral("%1 ist in dieser Ausbaustufe nicht verfügbar").arg(operation));
    }
    if (notice == NotAvailableNotice::TellUser)
        Message::message(parent, QStringLiteral("Hinweis"), sentence.text().isEmpty() ? kStandardSentence : sentence);
}

void vn_resetNotAvailableLog()
{
    loggedOperations().clear();
}

} // namespace KvoServices
