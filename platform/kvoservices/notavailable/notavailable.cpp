#include "kvoservices/notavailable/notavailable.h"

#include "base/log/vnlog.h"
#include "kvoservices/message/message.h"

#include <QHash>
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

const NotBuiltOperation* findNotBuilt(const QString& operation)
{
    static const QHash<QString, const NotBuiltOperation*> byName = [] {
        QHash<QString, const NotBuiltOperation*> rows;
        for (const NotBuiltOperation& row : notBuiltLedger())
            rows.insert(QString::fromUtf8(row.operation), &row);
        return rows;
    }();
    return byName.value(operation);
}

void vn_notAvailable(const QString& operation, QWidget* parent, const MessageText& sentence)
{
    const NotBuiltOperation* row = findNotBuilt(operation);
    if (!row)
        kvo_logAssert("kvoservices/notavailable", __LINE__,
                      QStringLiteral("%1 fehlt im Verzeichnis der nicht gebauten Funktionen").arg(operation));
    if (!loggedOperations().contains(operation)) {
        loggedOperations().insert(operation);
        vn_logInfo(QStringLiteral("%1 ist in dieser Ausbaustufe nicht verfügbar").arg(operation));
    }
    if (!row || row->notice == NotAvailableNotice::TellUser)
        Message::message(parent, QStringLiteral("Hinweis"), sentence.text().isEmpty() ? kStandardSentence : sentence);
}

void vn_resetNotAvailableLog()
{
    loggedOperations().clear();
}

} // namespace KvoServices
