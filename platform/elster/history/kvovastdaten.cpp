/*
 * Converts retrieved receipts and the hints about differing values to JSON and back. The set of
 * receipts is the outer object: its toJson and fromJson call those of each receipt and each hint.
 * Every key is spelled once in the writer and once in the reader, so a change to one needs the
 * same change in the other. Reading is strict about the id and data of a receipt and about the
 * list of receipts, and lenient about the rest.
 */
#include "elster/history/kvovastdaten.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// A missing key and a value that is not a string both give an empty text, so callers cannot tell
// these from a stored empty one.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

QJsonObject kvoVaStBeleg::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("kind"), m_kind},
        {QStringLiteral("year"), m_year},
        {QStringLiteral("idnr"), m_idnr},
        {QStringLiteral("number"), m_number},
        {QStringLiteral("person"), m_person},
        {QStringLiteral("hash"), m_hash},
        {QStringLiteral("retrieved"), m_retrieved.toString(Qt::ISODate)},
        {QStringLiteral("file"), m_file},
        {QStringLiteral("dataAction"), m_dataAction},
        {QStringLiteral("assumed"), m_assumed},
        {QStringLiteral("receipt"), m_data},
        {QStringLiteral("dataSource"), m_dataSource},
        {QStringLiteral("publicKey"), m_publicKey},
        {QStringLiteral("accountName"), m_accountName},
        {QStringLiteral("personType"), m_personType},
    };
}

bool kvoVaStBeleg::fromJson(const QJsonObject& object, kvoVaStBeleg* beleg)
{
    // These two are required, though the receipt object may be empty. The test comes before the
    // first assignment, so the target is unchanged on false.
    if (text(object, "id").isEmpty() || !object.value(QStringLiteral("receipt")).isObject())
        return false;
    beleg->m_id = text(object, "id");
    beleg->m_kind = text(object, "kind");
    beleg->m_year = object.value(QStringLiteral("year")).toInt();
    beleg->m_idnr = text(object, "idnr");
    beleg->m_number = object.value(QStringLiteral("number")).toInt();
    beleg->m_person = object.value(QStringLiteral("person")).toInt();
    beleg->m_hash = text(object, "hash");
    // An empty or unreadable text gives an invalid time, not a failure.
    beleg->m_retrieved = QDateTime::fromString(text(object, "retrieved"), Qt::ISODate);
    beleg->m_file = text(object, "file");
    // Without a number here the action becomes 1, unlike the year and the other numbers, which
    // fall back to 0.
    beleg->m_dataAction = object.value(QStringLiteral("dataAction")).toInt(1);
    beleg->m_assumed = object.value(QStringLiteral("assumed")).toBool();
    beleg->m_data = object.value(QStringLiteral("receipt")).toObject();
    beleg->m_dataSource = object.value(QStringLiteral("dataSource")).toInt();
    beleg->m_publicKey = text(object, "publicKey");
    beleg->m_accountName = text(object, "accountName");
    beleg->m_personType = object.value(QStringLiteral("personType")).toInt();
    return true;
}

QString kvoVaStDUEHintInfo::getText() const
{
    // All four texts go in with one arg call, so a "%1" inside a field or value text stays as it
    // is; chained calls would replace it.
    return QStringLiteral("%1: %2: eingetragen %3, laut Beleg %4").arg(formular, feld, textFall, textBeleg);
}

QJsonObject kvoVaStDUEHintInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("path"), datenpfad},
        {QStringLiteral("field"), feld},
        {QStringLiteral("form"), formular},
        {QStringLiteral("dlgPath"), dlgPath},
        {QStringLiteral("caseValue"), wertFall},
        {QStringLiteral("receiptValue"), wertBeleg},
        {QStringLiteral("caseText"), textFall},
        {QStringLiteral("receiptText"), textBeleg},
        {QStringLiteral("receipts"), QJsonArray::fromStringList(belegIds)},
    };
}

// Has no failure result: missing keys leave empty texts, and a missing "receipts" leaves the id
// list empty.
kvoVaStDUEHintInfo kvoVaStDUEHintInfo::fromJson(const QJsonObject& object)
{
    kvoVaStDUEHintInfo hint;
    hint.datenpfad = text(object, "path");
    hint.feld = text(object, "field");
    hint.formular = text(object, "form");
    hint.dlgPath = text(object, "dlgPath");
    hint.wertFall = text(object, "caseValue");
    hint.wertBeleg = text(object, "receiptValue");
    hint.textFall = text(object, "caseText");
    hint.textBeleg = text(object, "receiptText");
    for (const QJsonValue& id : object.value(QStringLiteral("receipts")).toArray())
        hint.belegIds.append(id.toString());
    return hint;
}

int kvoVaStDaten::countAssumedBelege() const
{
    // count_if returns a wider signed type, hence the cast to int.
    return int(std::count_if(m_belege.cbegin(), m_belege.cend(), [](const kvoVaStBeleg& b) { return b.isAssumed(); }));
}

QJsonObject kvoVaStDaten::toJson() const
{
    QJsonArray belege;
    for (const kvoVaStBeleg& beleg : m_belege)
        belege.append(beleg.toJson());
    QJsonArray hints;
    for (const kvoVaStDUEHintInfo& hint : m_hints)
        hints.append(hint.toJson());
    return QJsonObject{{QStringLiteral("retrieved"), m_retrieved.toString(Qt::ISODate)},
                       {QStringLiteral("receipts"), belege},
                       {QStringLiteral("hints"), hints}};
}

bool kvoVaStDaten::fromJson(const QJsonObject& object, kvoVaStDaten* daten)
{
    // An empty array is accepted and gives a set without receipts; only a missing or different
    // value is refused.
    if (!object.value(QStringLiteral("receipts")).isArray())
        return false;
    // Everything is read into a local object first, so a failure further down leaves the caller's
    // data whole.
    kvoVaStDaten read;
    read.m_retrieved = QDateTime::fromString(text(object, "retrieved"), Qt::ISODate);
    for (const QJsonValue& entry : object.value(QStringLiteral("receipts")).toArray()) {
        kvoVaStBeleg beleg;
        // One bad receipt rejects the whole set. An entry that is no object turns into an empty
        // one here and fails for lack of an id.
        if (!kvoVaStBeleg::fromJson(entry.toObject(), &beleg))
            return false;
        read.m_belege.append(beleg);
    }
    // Hints are optional: without the array the loop does not run.
    for (const QJsonValue& entry : object.value(QStringLiteral("hints")).toArray())
        read.m_hints.append(kvoVaStDUEHintInfo::fromJson(entry.toObject()));
    // The row id is not part of the JSON. It is carried over from the target, since the assignment
    // after it would otherwise overwrite it with that of the fresh object.
    read.m_rowId = daten->m_rowId;
    *daten = read;
    return true;
}
