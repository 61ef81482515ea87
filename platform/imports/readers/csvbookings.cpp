#include "imports/readers/csvbookings.h"

#include "taxcalc/money/cents.h"

#include <QRegularExpression>

CsvMapping CsvMapping::guess(const CsvHeader& header)
{
    return fromColumns(CsvColumns::guess(fields(), header));
}

const CsvFields& CsvMapping::fields()
{
    static const CsvFields list = {
        {QStringLiteral("datum"), QStringLiteral("Datum"), true,
         {QStringLiteral("Buchungstag"), QStringLiteral("Buchungsdatum"), QStringLiteral("Datum"), QStringLiteral("Date")}},
        {QStringLiteral("betrag"), QStringLiteral("Betrag"), true,
         {QStringLiteral("Betrag"), QStringLiteral("Umsatz"), QStringLiteral("Amount")}},
        {QStringLiteral("name"), QStringLiteral("Empfänger / Auftraggeber"), false,
         {QStringLiteral("Empfänger"), QStringLiteral("Auftraggeber"), QStringLiteral("Zahlungspflichtige"),
          QStringLiteral("Gegenseite"), QStringLiteral("Name"), QStringLiteral("Payee")}},
        {QStringLiteral("zweck"), QStringLiteral("Verwendungszweck"), false,
         {QStringLiteral("Verwendungszweck"), QStringLiteral("Zweck"), QStringLiteral("Buchungstext"), QStringLiteral("Memo")}},
        {QStringLiteral("waehrung"), QStringLiteral("Währung"), false,
         {QStringLiteral("Währung"), QStringLiteral("Waehrung"), QStringLiteral("Currency")}},
    };
    return list;
}

CsvColumns CsvMapping::columns() const
{
    return CsvColumns({date, amount, name, memo, currency});
}

CsvMapping CsvMapping::fromColumns(const CsvColumns& columns)
{
    CsvMapping m;
    m.date = columns.column(0);
    m.amount = columns.column(1);
    m.name = columns.column(2);
    m.memo = columns.column(3);
    m.currency = columns.column(4);
    return m;
}

QString CsvMapping::toText() const
{
    return columns().toText();
}

CsvMapping CsvMapping::fromText(const QString& text, int columns)
{
    return fromColumns(CsvColumns::fromText(text, fields().size(), columns));
}

CsvMapping CsvMappingMemory::recall(const CsvHeader& header)
{
    return CsvMapping::fromColumns(CsvColumnMemory::recall(QString(), CsvMapping::fields(), header));
}

void CsvMappingMemory::remember(const CsvHeader& header, const CsvMapping& mapping)
{
    CsvColumnMemory::remember(QString(), header, mapping.columns());
}

QDate parseImportDate(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QRegularExpressionMatch m = german.match(t);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 2000;
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

EuroType parseImportAmount(const QString& text)
{
    static const QRegularExpression currency(QStringLiteral("\\s*(€|EUR)$"));
    QString t = text.trimmed();
    t.remove(currency);
    t.remove(QLatin1Char(' '));
    return EuroType::fromText(t);
}

QString importAmountProblem(const QString& text, const EuroType& amount)
{
    if (amount.isNull())
        return QStringLiteral("Betrag \"%1\" ungültig").arg(text);
    return TaxCalc::inputLimitProblem(text, amount.toDouble());
}

CsvBookingReader::CsvBookingReader(const CsvMapping& mapping, int importType, const QString& account)
    : m_mapping(mapping), m_importType(importType), m_account(account)
{
}

void CsvBookingReader::take(const QStringList& row, int line)
{
    if (!m_mapping.isComplete())
        return;
    const auto cell = [&row](int col) { return col >= 0 ? row.at(col).trimmed() : QString(); };
    QStringList reasons;
    const QDate date = parseImportDate(cell(m_mapping.date));
    if (!date.isValid())
        reasons << QStringLiteral("Datum \"%1\" ungültig").arg(cell(m_mapping.date));
    const EuroType amount = parseImportAmount(cell(m_mapping.amount));
    const QString amountProblem = importAmountProblem(cell(m_mapping.amount), amount);
    if (!amountProblem.isEmpty())
        reasons << amountProblem;
    const QString currency = cell(m_mapping.currency);
    if (!currency.isEmpty() && currency != QLatin1String("EUR") && currency != QStringLiteral("€"))
        reasons << QStringLiteral("Währung \"%1\" wird nicht unterstützt").arg(currency);
    if (!reasons.isEmpty()) {
        m_errors.append({line, reasons.join(QStringLiteral("; "))});
        return;
    }
    // A failed file keeps no bookings: they would only be dropped.
    if (!m_errors.isEmpty())
        return;
    HbsQifBuchung booking(m_importType, HbsQifBuchung::kEuro);
    booking.setData(cell(m_mapping.name), date, amount, cell(m_mapping.memo), QString(), m_account, QString(), 0);
    m_read.append(booking);
}

bool CsvBookingReader::finish(const QVector<TextLineError>& fileErrors, HbsQifBuchungListe& bookings,
                              QVector<TextLineError>& errors)
{
    errors = fileErrors;
    if (errors.isEmpty() && !m_mapping.isComplete())
        errors.append({0, QStringLiteral("Datum und Betrag müssen einer Spalte zugeordnet sein")});
    if (errors.isEmpty())
        errors = m_errors;
    if (!errors.isEmpty())
        return false;
    numberEqualBookings(m_read);
    bookings.append(m_read);
    return true;
}

bool csvToBookings(const CsvTable& table, const CsvMapping& mapping, int importType, const QString& account,
                   HbsQifBuchungListe& bookings, QVector<TextLineError>& errors)
{
    CsvBookingReader reader(mapping, importType, account);
    if (table.errors.isEmpty())
        for (int i = 0; i < table.rows.size(); ++i)
            reader.take(table.rows.at(i), table.rowLines.at(i));
    return reader.finish(table.errors, bookings, errors);
}
