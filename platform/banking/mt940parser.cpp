#include "banking/bankstatement.h"

#include "core/text/csvreader.h"

#include <QRegularExpression>

// MT940 as German banks write it: fields ":20:" (statement reference),
// ":25:" (account: IBAN or "<bank code>/<number>"), ":28C:", ":60F:"/":60M:"
// (opening balance with the currency), ":61:" (one entry), ":86:" (its
// details, structured with "?nn" subfields or free text), ":62F:", and "-"
// closing a statement. A field runs over lines until the next field.

namespace {

// The tag of a line that begins with a byte-order mark: refused with its
// line, and what runs on below it with it.
const QString kMarkedLine = QStringLiteral("\uFEFF");

struct Field
{
    QString tag;
    QString value;
    int line = 0;
};

QVector<Field> splitFields(const QString& text)
{
    static const QRegularExpression tagPattern(QStringLiteral("^:(\\d{2}[A-Z]?):(.*)$"));
    QVector<Field> fields;
    const QStringList lines = BankStatementReader::lines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        const QRegularExpressionMatch match = tagPattern.match(line);
        if (line.startsWith(QChar(QChar::ByteOrderMark)))
            fields.append(Field{kMarkedLine, QString(), i + 1});
        else if (match.hasMatch())
            fields.append(Field{match.captured(1), match.captured(2), i + 1});
        else if (line.trimmed() == QLatin1String("-"))
            fields.append(Field{QStringLiteral("-"), QString(), i + 1});
        else if (!fields.isEmpty() && fields.last().tag != QLatin1String("-"))
            fields.last().value += line;  // the bank broke the field at a fixed width
    }
    return fields;
}

QDate dateOf(const QString& yymmdd)
{
    const int yy = yymmdd.left(2).toInt();
    return QDate(yy < 80 ? 2000 + yy : 1900 + yy, yymmdd.mid(2, 2).toInt(), yymmdd.mid(4, 2).toInt());
}

// The booking day "MMDD" lies within half a year of the value date.
QDate bookingDateOf(const QDate& valueDate, const QString& mmdd)
{
    const int month = mmdd.left(2).toInt();
    int year = valueDate.year();
    if (month - valueDate.month() > 6)
        --year;
    else if (valueDate.month() - month > 6)
        ++year;
    return QDate(year, month, mmdd.mid(2, 2).toInt());
}

// SEPA purpose tags inside the joined purpose subfields.
void applySepaTags(const QString& joined, StatementEntry& entry)
{
    static const QRegularExpression tag(QStringLiteral("(EREF|KREF|MREF|CRED|DEBT|COAM|OAMT|SVWZ|ABWA|ABWE|IBAN|BIC)\\+"));
    QVector<QPair<QString, int>> found;  // tag, start of its value
    QRegularExpressionMatchIterator it = tag.globalMatch(joined);
    QVector<int> starts;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.captured(1), match.capturedEnd()});
        starts.append(match.capturedStart());
    }
    if (found.isEmpty())
        return;
    QString svwz;
    for (int i = 0; i < found.size(); ++i) {
        const int end = i + 1 < found.size() ? starts.at(i + 1) : joined.size();
        const QString value = joined.mid(found.at(i).second, end - found.at(i).second).trimmed();
        const QString& name = found.at(i).first;
        if (name == QLatin1String("EREF"))
            entry.endToEndId = value == QLatin1String("NOTPROVIDED") ? QString() : value;
        else if (name == QLatin1String("MREF"))
            entry.mandateId = value;
        else if (name == QLatin1String("CRED"))
            entry.creditorId = value;
        else if (name == QLatin1String("SVWZ"))
            svwz = value;
    }
    const QString before = joined.left(starts.first()).trimmed();
    QStringList purpose;
    if (!before.isEmpty())
        purpose << before;
    if (!svwz.isEmpty())
        purpose << svwz;
    entry.purpose = purpose;
}

// ":86:" with "?nn" subfields after a three-digit transaction code, or free text.
void applyDetails(const QString& details, StatementEntry& entry)
{
    static const QRegularExpression structured(QStringLiteral("^\\d{3}([?@])"));
    const QRegularExpressionMatch match = structured.match(details);
    if (!match.hasMatch()) {
        entry.purpose = QStringList{details.trimmed()};
        return;
    }
    const QChar separator = match.captured(1).at(0);
    QStringList purposeParts;
    QString name;
    for (const QString& part : details.mid(3).split(separator, Qt::SkipEmptyParts)) {
        const int code = part.left(2).toInt();
        const QString value = part.mid(2);
        if (code == 0)
            entry.bookingText = value.trimmed();
        else if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63))
            purposeParts << value;
        else if (code == 30)
            entry.bic = value.trimmed();
        else if (code == 31)
            entry.iban = value.trimmed();
        else if (code == 32 || code == 33)
            name += value;
    }
    entry.person = name.trimmed();
    entry.purpose = purposeParts;
    applySepaTags(purposeParts.join(QString()), entry);
}

} // namespace

StatementParseResult BankStatementReader::parseMt940(const QByteArray& content)
{
    StatementParseResult result;
    result.format = QStringLiteral("MT940");
    if (content.size() > kMaxFileBytes) {
        result.error = QStringLiteral("Die Datei ist größer als %1 MB.").arg(kMaxFileBytes / (1024 * 1024));
        return result;
    }
    const QVector<Field> fields = splitFields(decode(content, result.warnings));

    // :61: value date, booking day, mark (C, D, RC, RD), funds code, amount,
    // transaction type, customer reference, "//" bank reference.
    static const QRegularExpression entryPattern(QStringLiteral(
        "^(\\d{6})(\\d{4})?(RC|RD|C|D)([A-Z])?(\\d{1,15},\\d{0,2})([NSF][A-Z0-9]{3})([^/]{0,16})(?://([^\\s]{0,16}))?"));
    static const QRegularExpression balancePattern(QStringLiteral("^([CD])(\\d{6})([A-Z]{3})(\\d{1,15},\\d{0,2})"));

    BankStatement* statement = nullptr;
    bool inEuro = true;
    bool open = false;  // a statement began and has not ended
    StatementEntry* last = nullptr;
    for (const Field& field : fields) {
        if (field.tag == QLatin1String("20")) {
            result.statements.append(BankStatement());
            statement = &result.statements.last();
            statement->statementId = field.value.trimmed();
            inEuro = true;
            open = true;
            last = nullptr;
            continue;
        }
        if (field.tag == kMarkedLine) {
            result.warnings << QStringLiteral("Zeile %1: %2").arg(field.line).arg(CsvReader::markOpensLine());
            last = nullptr;
            continue;
        }
        if (!statement)
            continue;
        if (field.tag == QLatin1String("25")) {
            statement->accountIban = field.value.trimmed();
        } else if (field.tag == QLatin1String("60F") || field.tag == QLatin1String("60M")) {
            const QRegularExpressionMatch balance = balancePattern.match(field.value);
            if (!balance.hasMatch()) {
                result.warnings << QStringLiteral("Zeile %1: Anfangssaldo unlesbar").arg(field.line);
                continue;
            }
            statement->openingDate = dateOf(balance.captured(2));
            inEuro = balance.captured(3) == QLatin1String("EUR");
            if (!inEuro)
                result.warnings << QStringLiteral("Auszug %1 in %2: Buchungen übergangen")
                                       .arg(statement->statementId, balance.captured(3));
        } else if (field.tag == QLatin1String("61")) {
            last = nullptr;
            const QRegularExpressionMatch match = entryPattern.match(field.value);
            QString amountProblem;
            StatementEntry entry;
            if (match.hasMatch()) {
                entry.valueDate = dateOf(match.captured(1));
                entry.bookingDate = match.captured(2).isEmpty() ? entry.valueDate
                                                                : bookingDateOf(entry.valueDate, match.captured(2));
                amountProblem = readAmount(match.captured(5), QLatin1Char(','), entry.amount);
            }
            if (!match.hasMatch() || !entry.valueDate.isValid() || !entry.bookingDate.isValid()) {
                result.warnings << QStringLiteral("Zeile %1: Buchung unlesbar, übergangen").arg(field.line);
                continue;
            }
            if (!amountProblem.isEmpty()) {
                result.warnings << QStringLiteral("Zeile %1: Buchung übergangen: %2").arg(field.line).arg(amountProblem);
                continue;
            }
            if (!inEuro)
                continue;
            const QString mark = match.captured(3);
            entry.reversal = mark.startsWith(QLatin1Char('R'));
            // "RC" takes back a credit, so money goes out; "RD" takes back a debit.
            const bool moneyOut = mark == QLatin1String("D") || mark == QLatin1String("RC");
            if (moneyOut)
                entry.amount = -entry.amount;
            entry.bankReference = match.captured(8).trimmed();
            statement->entries.append(entry);
            last = &statement->entries.last();
        } else if (field.tag == QLatin1String("86")) {
            if (last)
                applyDetails(field.value, *last);
            last = nullptr;
        } else if (field.tag == QLatin1String("-")) {
            open = false;
            last = nullptr;
        }
    }
    if (result.statements.isEmpty()) {
        result.error = QStringLiteral("Die Datei ist kein MT940-Kontoauszug.");
        return result;
    }
    if (open && !fields.isEmpty() && fields.last().tag != QLatin1String("62F") && fields.last().tag != QLatin1String("62M")
        && fields.last().tag != QLatin1String("64") && fields.last().tag != QLatin1String("-")) {
        result.complete = false;
        // An entry at the very end may have lost part of its details.
        const QString lastTag = fields.last().tag;
        if ((lastTag == QLatin1String("61") || lastTag == QLatin1String("86")) && !statement->entries.isEmpty())
            statement->entries.removeLast();
        result.warnings << QStringLiteral("Die Datei bricht ab; %1 vollständige Buchungen gelesen.").arg(result.countEntries());
    }
    return result;
}
