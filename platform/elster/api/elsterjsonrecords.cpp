#include "elster/api/elsterjsonrecords.h"

#include "core/case/casefileversion.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace ElsterAPI {

namespace {

bool readObject(const QString& text, QJsonObject* object, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), JahressteuerData::kMaxJsonBytes, &parseError);
    if (parseError.error == QJsonParseError::DeepNesting) {
        error = KvoPlatformApi::CheckedReader::tooDeep();
        return false;
    }
    if (parseError.error == QJsonParseError::DocumentTooLarge) {
        error = KvoPlatformApi::CheckedReader::tooLarge(JahressteuerData::kMaxJsonBytes);
        return false;
    }
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("%1 (Zeichen %2)").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("Die Daten sind kein JSON-Objekt.");
        return false;
    }
    *object = document.object();
    return true;
}

QString typeError(const char* key, const char* kind)
{
    return QStringLiteral("\"%1\" ist kein %2.").arg(QLatin1String(key), QLatin1String(kind));
}

// A text field: absent is empty, anything but a text an error.
bool readText(const QJsonObject& object, const char* key, QString* value, QString& error)
{
    const QJsonValue field = object.value(QLatin1String(key));
    if (field.isUndefined())
        return true;
    if (!field.isString()) {
        error = typeError(key, "Text");
        return false;
    }
    *value = field.toString();
    return true;
}

} // namespace

EinspruchData EinspruchData::fromJson(const QString& text, QString& error)
{
    error.clear();
    QJsonObject object;
    if (!readObject(text, &object, error))
        return {};
    EinspruchData record;
    const QJsonValue owner = object.value(QLatin1String("besitzer"));
    if (!owner.isUndefined()) {
        const int value = owner.toInt(0);
        if (value < 1 || value > 3) {
            error = QStringLiteral("\"besitzer\" ist nicht 1, 2 oder 3.");
            return {};
        }
        record.besitzer = value;
    }
    if (!readText(object, "steuernummer", &record.steuernummer, error))
        return {};
    record.bescheiddatum =
        QDate::fromString(object.value(QLatin1String("bescheiddatum")).toString(), Qt::ISODate);
    if (!record.bescheiddatum.isValid()) {
        error = QStringLiteral("\"bescheiddatum\" ist kein Datum (JJJJ-MM-TT).");
        return {};
    }
    const QJsonValue reasons = object.value(QLatin1String("begruendungen"));
    if (!reasons.isArray()) {
        error = typeError("begruendungen", "Feld von Begründungen");
        return {};
    }
    for (const QJsonValue& reason : reasons.toArray()) {
        const QJsonObject item = reason.toObject();
        BegruendungItem entry;
        if (!reason.isObject() || !readText(item, "titel", &entry.titel, error)
            || !readText(item, "text", &entry.text, error)) {
            if (error.isEmpty())
                error = typeError("begruendungen", "Feld von Begründungen");
            return {};
        }
        record.begruendungen.append(entry);
    }
    const QJsonValue suspension = object.value(QLatin1String("aussetzungDerVollziehung"));
    if (!suspension.isUndefined() && !suspension.isBool()) {
        error = typeError("aussetzungDerVollziehung", "Wahrheitswert");
        return {};
    }
    record.aussetzung = suspension.toBool(false);
    return record;
}

kvoElsterEinspruchData EinspruchData::toEinspruchData() const
{
    // The objection's reasons are HTML; the file's are plain text.
    QList<BegruendungItem> reasons;
    for (const BegruendungItem& item : begruendungen) {
        QString html = item.text.toHtmlEscaped();
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        reasons.append({item.titel, QStringLiteral("<p>%1</p>").arg(html)});
    }
    return kvoElsterEinspruchData(besitzer, steuernummer, bescheiddatum, reasons, aussetzung);
}

JahressteuerData JahressteuerData::fromJson(const QString& text, QString& error)
{
    error.clear();
    QJsonObject object;
    if (!readObject(text, &object, error))
        return {};
    JahressteuerData record;
    record.jahr = object.value(QLatin1String("jahr")).toInt(0);
    if (record.jahr != CaseFileVersion::kTaxYear) {
        error = QStringLiteral("Die Daten gehören nicht zum Steuerjahr %1.").arg(CaseFileVersion::kTaxYear);
        return {};
    }
    if (!readText(object, "steuernummer", &record.steuernummer, error) || !readText(object, "idnr", &record.idnr, error))
        return {};
    const QJsonValue persons = object.value(QLatin1String("personen"));
    if (!persons.isUndefined() && !persons.isArray()) {
        error = typeError("personen", "Feld von Personen");
        return {};
    }
    for (const QJsonValue& person : persons.toArray()) {
        QString idnr;
        QString name;
        if (!person.isObject() || !readText(person.toObject(), "idnr", &idnr, error)
            || !readText(person.toObject(), "name", &name, error)) {
            if (error.isEmpty())
                error = typeError("personen", "Feld von Personen");
            return {};
        }
        record.personen.append({idnr, name});
    }
    const QJsonValue values = object.value(QLatin1String("werte"));
    if (!values.isObject()) {
        error = typeError("werte", "Objekt von Werten");
        return {};
    }
    const QJsonObject valueObject = values.toObject();
    for (auto it = valueObject.begin(); it != valueObject.end(); ++it) {
        if (!it.value().isString()) {
            error = QStringLiteral("Der Wert von \"%1\" ist kein Text.").arg(it.key());
            return {};
        }
        record.werte.insert(it.key(), it.value().toString());
    }
    return record;
}

} // namespace ElsterAPI
