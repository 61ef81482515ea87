#include "banking/bankstatement.h"

#include <QTextCodec>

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
    const QByteArray start = content.left(512).trimmed();
    if (start.startsWith('<') || start.startsWith("\xEF\xBB\xBF<"))
        return parseCamt053(content);
    return parseMt940(content);
}

QString BankStatementReader::decode(const QByteArray& content, QStringList& warnings)
{
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(content.constData(), content.size(), &state);
    if (state.invalidChars == 0)
        return utf8;
    warnings << QStringLiteral("Die Datei ist nicht in UTF-8 geschrieben und wurde als Windows-1252 gelesen.");
    return QTextCodec::codecForName("Windows-1252")->toUnicode(content);
}
