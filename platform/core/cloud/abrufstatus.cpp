#include "core/cloud/abrufstatus.h"

#include "base/log/vnlog.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kKey = QStringLiteral("key");
const QString kAccount = QStringLiteral("account");
const QString kStatus = QStringLiteral("status");
const QString kEntries = QStringLiteral("entries");
const QString kPerson = QStringLiteral("person");
const QString kSteuerIdNr = QStringLiteral("steuerIdNr");
// The status with its entries, a few per person.
constexpr qint64 kMaxJsonBytes = 1 << 20;

} // namespace

QByteArray vnAbrufStatus::toJson() const
{
    QJsonArray list;
    for (const vnAbrufStatusEntry& entry : entries)
        list.append(QJsonObject{{kPerson, entry.person}, {kSteuerIdNr, entry.steuerIdNr}, {kStatus, entry.status}});
    const QJsonObject record{{QStringLiteral("format"), 1}, {kKey, key},       {kAccount, account},
                             {kStatus, status},             {kEntries, list}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

bool vnAbrufStatus::fromJson(const QByteArray& json, vnAbrufStatus& out)
{
    out = vnAbrufStatus();
    const QJsonDocument doc = KvoPlatformApi::CheckedReader::readJson(json, kMaxJsonBytes);
    const QJsonObject record = doc.object();
    const int status = record.value(kStatus).toInt(-1);
    if (!doc.isObject() || status < NotSetUp || status > Active) {
        vn_logError(QStringLiteral("Belegabruf: der gespeicherte Abrufstatus ist nicht lesbar"));
        return false;
    }
    out.key = record.value(kKey).toString();
    out.account = record.value(kAccount).toString();
    out.status = status;
    for (const QJsonValue& value : record.value(kEntries).toArray()) {
        const QJsonObject item = value.toObject();
        vnAbrufStatusEntry entry{item.value(kPerson).toInt(-1), item.value(kSteuerIdNr).toString(),
                                 item.value(kStatus).toString()};
        if ((entry.person == 0 || entry.person == 1) && !entry.steuerIdNr.isEmpty())
            out.entries.append(entry);
    }
    return true;
}
