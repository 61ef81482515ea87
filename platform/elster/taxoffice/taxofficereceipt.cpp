#include "elster/taxoffice/taxofficereceipt.h"

#include "core/data/eurotype.h"
#include "core/text/checkedreader.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QJsonArray>
#include <QLocale>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

const QString TaxOfficeReceipt::kFormat = QStringLiteral("fenu-beleg");

namespace {

constexpr int kVersion = 1;
constexpr int kMaxKindLength = 100;

bool fail(KvoServices::MessageText* problem, const KvoServices::MessageText& text)
{
    *problem = text;
    return false;
}

// The stored text of a JSON value for the field's type; empty when it does
// not fit (*beyond: an amount beyond what the computation takes).
QString storedText(const FieldDef& field, const QJsonValue& value, bool* beyond)
{
    *beyond = false;
    QString text;
    if (value.isString()) {
        text = value.toString();
    } else if (value.isBool() && field.typ == DatenTyp::Bool) {
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (value.isDouble()) {
        const double number = value.toDouble();
        // An amount as its shortest decimal, rounded to the cent by the
        // same rule as an amount written as text.
        if (field.typ == DatenTyp::Amount)
            text = QString::number(number, 'f', QLocale::FloatingPointShortest);
        else if (field.typ == DatenTyp::Double)
            text = QString::number(number, 'g', 15);
        else if ((field.typ == DatenTyp::Int || field.typ == DatenTyp::Unsigned) && std::floor(number) == number
                 && std::abs(number) < 1e15)
            text = QString::number(qint64(number));
    }
    // Before the stored text is read, which refuses what a store cannot keep.
    bool number = false;
    const double amount = field.typ == DatenTyp::Amount ? text.toDouble(&number) : 0;
    *beyond = number && !(std::abs(amount) <= double(FieldCheck::maxAmountCents()) / 100.0);
    DatenTyp parsed;
    if (*beyond || text.isEmpty() || !DatenTyp::parseStorageText(field.typ, text, &parsed) || parsed.isEmptyValue())
        return QString();
    if (!field.minimum.isEmpty() && parsed.isArithmetisch()
        && parsed.toDouble() < DatenTyp::fromStorageText(field.typ, field.minimum).toDouble())
        return QString();
    if (!field.maximum.isEmpty() && parsed.isArithmetisch()
        && parsed.toDouble() > DatenTyp::fromStorageText(field.typ, field.maximum).toDouble())
        return QString();
    return parsed.toStorageText();
}

} // namespace

QJsonObject TaxOfficeReceipt::toJson() const
{
    QJsonObject fields;
    for (const auto& value : values)
        fields.insert(value.first, value.second);
    QJsonObject object{{QStringLiteral("format"), kFormat}, {QStringLiteral("version"), kVersion},
                       {QStringLiteral("id"), id},          {QStringLiteral("kind"), kind},
                       {QStringLiteral("year"), year},      {QStringLiteral("idnr"), idnr},
                       {QStringLiteral("values"), fields}};
    if (!sender.isEmpty())
        object.insert(QStringLiteral("sender"), sender);
    return object;
}

QByteArray TaxOfficeReceipt::toFileContent() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

bool TaxOfficeReceipt::read(const QByteArray& content, const FormCatalog& catalog, TaxOfficeReceipt* receipt,
                            KvoServices::MessageText* problem)
{
    if (content.size() > kMaxFileBytes)
        return fail(problem, QStringLiteral("Die Datei ist zu groß für einen Beleg."));
    QJsonParseError error;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(content, kMaxFileBytes, &error);
    if (error.error == QJsonParseError::DeepNesting)
        return fail(problem, KvoPlatformApi::CheckedReader::tooDeep());
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail(problem, QStringLiteral("Die Datei ist kein Beleg (kein gültiges JSON-Objekt)."));
    const QString twice = KvoPlatformApi::CheckedReader::twiceNamedKey(content);
    if (!twice.isEmpty())
        return fail(problem, KvoServices::MessageText(QStringLiteral("Der Beleg nennt \"%1\" zweimal.")).arg(twice));
    return fromJson(document.object(), catalog, receipt, problem);
}

bool TaxOfficeReceipt::fromJson(const QJsonObject& object, const FormCatalog& catalog, TaxOfficeReceipt* receipt,
                                KvoServices::MessageText* problem)
{
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    if (object.value(QStringLiteral("format")).toString() != kFormat
        || object.value(QStringLiteral("version")).toInt() != kVersion)
        return fail(problem, QStringLiteral("Die Datei ist kein Beleg dieses Formats (\"format\" oder \"version\")."));
    receipt->id = object.value(QStringLiteral("id")).toString();
    receipt->idnr = normalizedIdNr(object.value(QStringLiteral("idnr")).toString());
    receipt->year = object.value(QStringLiteral("year")).toInt();
    receipt->kind = object.value(QStringLiteral("kind")).toString().trimmed();
    receipt->sender = object.value(QStringLiteral("sender")).toString();
    if (!idPattern.match(receipt->id).hasMatch())
        return fail(problem, QStringLiteral("Der Beleg hat keine gültige Kennung (\"id\")."));
    if (!FieldCheck::isValidIdNr(receipt->idnr))
        return fail(problem, QStringLiteral("Der Beleg nennt keine gültige Identifikationsnummer (\"idnr\")."));
    if (receipt->year < 1900 || receipt->year > 2100)
        return fail(problem, QStringLiteral("Der Beleg nennt kein gültiges Jahr (\"year\")."));
    if (receipt->kind.isEmpty() || receipt->kind.size() > kMaxKindLength)
        return fail(problem, QStringLiteral("Der Beleg nennt keine Belegart (\"kind\")."));

    const QJsonObject fields = object.value(QStringLiteral("values")).toObject();
    if (fields.isEmpty())
        return fail(problem, QStringLiteral("Der Beleg enthält keine Werte (\"values\")."));
    receipt->values.clear();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const FieldDef* field = fieldOf(catalog, it.key());
        if (!field)
            return fail(problem, KvoServices::MessageText(QStringLiteral("Der Beleg nennt das unbekannte Feld %1."))
                                     .arg(it.key()));
        bool beyond = false;
        const QString text = storedText(*field, it.value(), &beyond);
        if (beyond)
            return fail(problem,
                        KvoServices::MessageText(QStringLiteral("Der Betrag des Feldes %1 ist größer als %2; mit größeren "
                                                                "Beträgen kann die Steuerberechnung nicht rechnen."))
                            .arg(it.key())
                            .arg(EuroType::fromCents(FieldCheck::maxAmountCents())
                                     .getText(2, EuroType::Grouped | EuroType::CurrencySign)));
        if (text.isEmpty())
            return fail(problem, KvoServices::MessageText(QStringLiteral("Der Wert des Feldes %1 passt nicht zum Feld."))
                                     .arg(it.key()));
        receipt->values.append({it.key(), text});
    }
    return true;
}

const FieldDef* TaxOfficeReceipt::fieldOf(const FormCatalog& catalog, const QString& fieldPath, const RecordDef** record)
{
    const int cut = fieldPath.lastIndexOf(QLatin1Char('\\'));
    if (cut <= 0)
        return nullptr;
    const RecordDef* found = catalog.record(fieldPath.left(cut));
    // The path must be the catalogue's own spelling, with [M].
    if (!found || found->path != fieldPath.left(cut) || found->isListEntry())
        return nullptr;
    const FieldDef* field = found->field(fieldPath.mid(cut + 1));
    if (!field || field->derived || field->arraySize > 0 || !field->subValues.isEmpty())
        return nullptr;
    if (record)
        *record = found;
    return field;
}

QString TaxOfficeReceipt::casePath(const FormCatalog& catalog, const QString& fieldPath, int person)
{
    const RecordDef* record = nullptr;
    if (person != 1 || !fieldOf(catalog, fieldPath, &record) || !record->persons.contains(QStringLiteral("F")))
        return fieldPath;
    QString spouse = fieldPath;
    return spouse.replace(spouse.indexOf(QLatin1String("[M]")), 3, QStringLiteral("[F]"));
}

QString TaxOfficeReceipt::normalizedIdNr(const QString& text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    return digits;
}
