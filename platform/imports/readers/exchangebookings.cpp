#include "imports/readers/exchangebookings.h"

#include "banking/bankstatement.h"
#include "imports/readers/csvbookings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// QIF writes dates in many ways: "01.03.2017", "03/01/2017", "3/1'17", ISO.
QDate qifDate(const QString& text)
{
    const QDate german = parseImportDate(text);
    if (german.isValid())
        return german;
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/\\s*(\\d{1,2})['/](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = us.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

// "-1,234.56" (US grouping) as well as the German and plain forms.
EuroType qifAmount(const QString& text)
{
    QString t = text.trimmed();
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')) && t.indexOf(QLatin1Char(',')) < t.indexOf(QLatin1Char('.')))
        t.remove(QLatin1Char(','));
    return parseImportAmount(t);
}

} // namespace

namespace ExchangeBookings {

ExchangeRead readQif(const QByteArray& content, int importType, const QString& account)
{
    ExchangeRead result;
    result.format = QStringLiteral("QIF");
    const QStringList lines = BankStatementReader::lines(CsvReader::decode(content));
    bool typed = false;
    HbsQifBuchungListe read;
    QString name, memo, category, dateText, amountText;
    int number = 0;
    int entryLine = 0;
    QSet<QChar> seen;  // the codes of the entry's lines
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int lineNo = i + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QChar(QChar::ByteOrderMark))) {
            result.errors.append({lineNo, CsvReader::markOpensLine()});
            continue;
        }
        if (line.startsWith(QLatin1Char('!'))) {
            const QString type = line.mid(1).trimmed();
            typed = type.compare(QLatin1String("Type:Bank"), Qt::CaseInsensitive) == 0
                    || type.compare(QLatin1String("Type:CCard"), Qt::CaseInsensitive) == 0
                    || type.compare(QLatin1String("Type:Cash"), Qt::CaseInsensitive) == 0;
            if (!typed)
                result.errors.append({lineNo, QStringLiteral("Kontoart \"%1\" wird nicht unterstützt").arg(type)});
            continue;
        }
        if (!typed) {
            if (result.errors.isEmpty())
                result.errors.append({lineNo, QStringLiteral("Die Datei beginnt nicht mit \"!Type\"")});
            continue;
        }
        if (entryLine == 0)
            entryLine = lineNo;
        const QChar code = line.at(0);
        const QString value = line.mid(1);
        // Date, payee and number twice in an entry, or two amounts: which one
        // was meant is a guess. "U" repeats "T" in some programs' files.
        const bool twice = code == QLatin1Char('T') || code == QLatin1Char('U')
                               ? !amountText.isNull() && amountText != value
                               : QStringLiteral("DPN").contains(code) && seen.contains(code);
        if (twice)
            result.errors.append({lineNo, QStringLiteral("\"%1\" steht zweimal in der Buchung").arg(code)});
        seen.insert(code);
        switch (code.toLatin1()) {
        case 'D': dateText = value; break;
        case 'T':
        case 'U': amountText = value; break;
        case 'P': name = value; break;
        case 'M': memo = value; break;
        case 'L': category = value; break;
        case 'N': number = value.toInt(); break;
        case '^': {
            QStringList reasons;
            const QDate date = qifDate(dateText);
            if (!date.isValid())
                reasons << QStringLiteral("Datum \"%1\" ungültig").arg(dateText);
            const EuroType amount = qifAmount(amountText);
            const QString amountProblem = importAmountProblem(amountText, amount);
            if (!amountProblem.isEmpty())
                reasons << amountProblem;
            if (!reasons.isEmpty()) {
                result.errors.append({entryLine, reasons.join(QStringLiteral("; "))});
            } else {
                HbsQifBuchung booking(importType, HbsQifBuchung::kEuro);
                booking.setData(name, date, amount, memo, category, account, QString(), number);
                read.append(booking);
            }
            name.clear(), memo.clear(), category.clear(), dateText.clear(), amountText = QString();
            number = 0;
            seen.clear();
            entryLine = 0;
            break;
        }
        default: break;  // cleared flag, address and split lines carry nothing we keep
        }
    }
    if (entryLine != 0)
        result.errors.append({entryLine, QStringLiteral("Die Buchung wird nicht mit \"^\" abgeschlossen")});
    if (result.errors.isEmpty() && read.isEmpty())
        result.errors.append({1, QStringLiteral("Die Datei enthält keine Buchungen")});
    if (result.errors.isEmpty()) {
        numberEqualBookings(read);
        result.bookings = read;
    }
    return result;
}

ExchangeRead readStatement(const QByteArray& content, int importType)
{
    ExchangeRead result;
    const StatementParseResult parsed = BankStatementReader::parse(content);
    result.format = parsed.format;
    if (!parsed.ok()) {
        result.errors.append({0, parsed.error});
        return result;
    }
    for (const QString& warning : parsed.warnings)
        if (!warning.contains(QLatin1String("Windows-1252")))
            result.errors.append({0, warning});
    if (!parsed.complete && result.errors.isEmpty())
        result.errors.append({0, QStringLiteral("Die Datei bricht ab")});
    if (!result.errors.isEmpty())
        return result;
    for (const BankStatement& statement : parsed.statements)
        for (const StatementEntry& entry : statement.entries) {
            HbsQifBuchung booking(importType, HbsQifBuchung::kEuro);
            const QString reference = entry.bankReference.isEmpty() ? QString()
                                                                     : statement.statementId + QLatin1Char('/') + entry.bankReference;
            booking.setData(entry.person, entry.bookingDate, entry.amount,
                            QStringList(entry.purpose).join(QLatin1Char(' ')).simplified(), QString(),
                            statement.accountIban, reference, 0);
            result.bookings.append(booking);
        }
    numberEqualBookings(result.bookings);
    if (result.bookings.isEmpty())
        result.errors.append({0, QStringLiteral("Die Datei enthält keine Buchungen")});
    return result;
}

ExchangeRead read(const QByteArray& content, int importType, const QString& account)
{
    if (CsvReader::decode(content.left(512)).trimmed().startsWith(QLatin1Char('!')))
        return readQif(content, importType, account);
    return readStatement(content, importType);
}

ExchangeRead readFile(const QString& path, int importType)
{
    QFile file(path);
    ExchangeRead result;
    if (!file.open(QIODevice::ReadOnly))
        result.errors.append({0, QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(file.errorString())});
    else if (file.size() > kMaxFileBytes)
        result.errors.append({0, QStringLiteral("Die Datei ist größer als %1 MB").arg(kMaxFileBytes / (1024 * 1024))});
    if (!result.errors.isEmpty())
        return result;
    return read(file.readAll(), importType, QFileInfo(path).completeBaseName());
}

} // namespace ExchangeBookings
