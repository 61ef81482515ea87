/*
 * Converts a filed return to its JSON body and back. payload is the centre: digest hashes it,
 * toFileContent writes it, and read rebuilds it from the fields it has taken in. A field added to
 * payload therefore needs its counterpart in read, or a file written here would not give the same
 * body when read. Checks on the kind and the type of data follow only after the envelope has
 * accepted the content.
 */
#include "elster/taxoffice/taxofficesubmission.h"

#include "elster/api/elsterservice.h"

const QString TaxOfficeSubmission::kFormat = QStringLiteral("fenu-abgabe");

// What is inserted here is what the digest covers, so a renamed key, another value type or an
// additional entry changes the digest of the same return.
QJsonObject TaxOfficeSubmission::payload() const
{
    QJsonArray people;
    for (const Person& person : persons)
        people.append(QJsonObject{{QStringLiteral("idnr"), person.idnr}, {QStringLiteral("name"), person.name}});
    QJsonObject filed;
    // The order of insertion has no effect, as QJsonObject keeps its keys sorted. The persons are
    // an array, whose order does count.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        filed.insert(it.key(), it.value());
    QJsonObject body{
        {QStringLiteral("year"), year},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("owner"), owner},
        {QStringLiteral("idnr"), idnr},
        {QStringLiteral("persons"), people},
        {QStringLiteral("steuernummer"), steuernummer},
        {QStringLiteral("ElsterBescheidrueck"), bescheidRueck},
        {QStringLiteral("noticeEmail"), noticeEmail},
        {QStringLiteral("title"), title},
        {QStringLiteral("values"), filed},
        {QStringLiteral("result"),
         QJsonObject{{QStringLiteral("balance"), balance}, {QStringLiteral("incomeTax"), incomeTax}}},
        {QStringLiteral("forms"), forms},
    };
    // Only a test and another data type name it: the digests of the
    // filings before stay as they were.
    if (test)
        body.insert(QStringLiteral("test"), true);
    if (dataType != EPA_::Einkommensteuer)
        body.insert(QStringLiteral("dataType"), dataType);
    return body;
}

namespace {

// Made at the first call and shared by toFileContent and read, so that writing and reading use the
// same format, version and body name.
const TaxOfficeEnvelope& envelope()
{
    static const TaxOfficeEnvelope kEnvelope({TaxOfficeSubmission::kFormat, TaxOfficeSubmission::kVersion,
                                              QStringLiteral("submission"), QStringLiteral("Die Abgabe ist zu groß."),
                                              QStringLiteral("Die Datei ist keine Abgabe im Format des Finanzamts."),
                                              QStringLiteral("Die Prüfsumme der Abgabe stimmt nicht: die Daten wurden verändert.")});
    return kEnvelope;
}

} // namespace

QString TaxOfficeSubmission::digest() const
{
    return TaxOfficeEnvelope::digest(payload());
}

// The object is passed beside its payload for its seal: signature, ticket and time belong to the
// file but not to the digested body.
QByteArray TaxOfficeSubmission::toFileContent() const
{
    return envelope().write(payload(), *this);
}

bool TaxOfficeSubmission::read(const QByteArray& content, TaxOfficeSubmission* submission, QString* problem)
{
    // Filled apart from the caller's object, which is assigned only once every check has passed.
    TaxOfficeSubmission read;
    // Absent or wrongly typed values become 0, false or empty, not the defaults of the class:
    // without "ElsterBescheidrueck" the flag is false, though a new submission starts with true.
    const auto readBody = [&read](const QJsonObject& body) {
        read.year = body.value(QStringLiteral("year")).toInt();
        read.kind = body.value(QStringLiteral("kind")).toInt();
        read.owner = body.value(QStringLiteral("owner")).toInt();
        read.idnr = body.value(QStringLiteral("idnr")).toString();
        for (const QJsonValue& value : body.value(QStringLiteral("persons")).toArray()) {
            const QJsonObject person = value.toObject();
            read.persons.append(
                {person.value(QStringLiteral("idnr")).toString(), person.value(QStringLiteral("name")).toString()});
        }
        read.steuernummer = body.value(QStringLiteral("steuernummer")).toString();
        read.bescheidRueck = body.value(QStringLiteral("ElsterBescheidrueck")).toBool();
        read.noticeEmail = body.value(QStringLiteral("noticeEmail")).toString();
        read.title = body.value(QStringLiteral("title")).toString();
        const QJsonObject filed = body.value(QStringLiteral("values")).toObject();
        for (auto it = filed.constBegin(); it != filed.constEnd(); ++it)
            read.values.insert(it.key(), it.value().toString());
        const QJsonObject result = body.value(QStringLiteral("result")).toObject();
        read.balance = result.value(QStringLiteral("balance")).toString();
        read.incomeTax = result.value(QStringLiteral("incomeTax")).toString();
        read.forms = body.value(QStringLiteral("forms")).toArray();
        read.test = body.value(QStringLiteral("test")).toBool();
        // An absent type means the income-tax return. payload leaves it out again for that type,
        // so the rebuilt body matches the one written.
        read.dataType = body.value(QStringLiteral("dataType")).toInt(EPA_::Einkommensteuer);
        // Rebuilt from the fields, not the body handed back: a key not read above is missing from
        // it, and a year stored as the text "2017" appears as 0.
        return read.payload();
    };
    if (!envelope().read(content, readBody, &read, problem))
        return false;
    // A body without a kind arrives here as 0 and is refused.
    if (read.kind != WithoutCertificate && read.kind != WithCertificate) {
        *problem = QStringLiteral("Die Abgabeart der Abgabe ist unbekannt.");
        return false;
    }
    if (read.dataType != EPA_::Einkommensteuer && !read.isVatDeclaration()) {
        *problem = QStringLiteral("Das Finanzamt nimmt diese Datenart nicht an.");
        return false;
    }
    *submission = read;
    return true;
}

bool TaxOfficeSubmission::isVatDeclaration() const
{
    return ElsterAPI::Service::isVatDeclaration(dataType);
}
