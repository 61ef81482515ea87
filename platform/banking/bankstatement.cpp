#include "banking/bankstatement.h"

#include "core/text/csvreader.h"
#include "taxcalc/money/cents.h"

#include <QRegularExpression>

#include <algorithm>

bool StatementEntry::operator==(const StatementEntry& o) const
{
    return bookingDate == o.bookingDate && bookingTime == o.bookingTime && valueDate == o.valueDate
        && amount == o.amount && reversal == o.reversal && bookingText == o.bookingText && person == o.person
        && iban == o.iban && bic == o.bic && purpose == o.purpose && endToEndId == o.endToEndId
        && mandateId == o.mandateId && creditorId == o.creditorId && bankReference == o.bankReference;
}

int StatementParseResult::countEntries() const
{
    int count = 0;
    for (const BankStatement& statement : statements)
        count += statement.entries.size();
    return count;
}

StatementParseResult BankStatementReader::parse(const QByteArray& content)
{
    if (CsvReader::decode(content.left(512)).trimmed().startsWith(QLatin1Char('<')))
        return parseCamt053(content);
    return parseMt940(content);
}

QString BankStatementReader::readAmount(const QString& text, QChar point, EuroType& amount)
{
    const QString trimmed = text.trimmed();
    const int at = trimmed.indexOf(point);
    const QString whole = at < 0 ? trimmed : trimmed.left(at);
    const QString decimals = at < 0 ? QString() : trimmed.mid(at + 1);
    const auto digitsOnly = [](const QString& part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    int leadingZeros = 0;
    while (leadingZeros < whole.size() && whole.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    if ((whole.isEmpty() && decimals.isEmpty()) || !digitsOnly(whole) || !digitsOnly(decimals)
        || whole.size() - leadingZeros > 15)
        return QStringLiteral("Betrag \"%1\" unlesbar").arg(text);
    const QString beyondCents = decimals.mid(2);
    if (beyondCents.count(QLatin1Char('0')) != beyondCents.size())
        return QStringLiteral("Betrag \"%1\" hat mehr als zwei Nachkommastellen").arg(text);
    const EuroType read = EuroType::fromCents(whole.toLongLong() * 100 + decimals.left(2).leftJustified(2, QLatin1Char('0')).toLongLong());
    const QString beyond = TaxCalc::inputLimitProblem(text, read.toDouble());
    if (beyond.isEmpty())
        amount = read;
    return beyond;
}

QString BankStatementReader::decode(const QByteArray& content, QStringList& warnings)
{
    QString encoding;
    const QString text = CsvReader::decode(content, &encoding);
    if (encoding == QLatin1String("Windows-1252"))
        warnings << QStringLiteral("Die Datei ist nicht in UTF-8 geschrieben und wurde als Windows-1252 gelesen.");
    return text;
}

QStringList BankStatementReader::lines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}
