#include "imports/readers/csvbookings.h"

#include <QRegularExpression>

CsvMapping CsvMapping::guess(const QStringList& header)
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

CsvMapping CsvMappingMemory::recall(const QStringList& header)
{
    return CsvMapping::fromColumns(CsvColumnMemory::recall(QString(), CsvMapping::fields(), header));
}

void CsvMappingMemory::remember(const QStringList& header, const CsvMapping& mapping)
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

bool csvToBookings(const CsvTable& table, const CsvMapping& mapping, int importType, const QString& account,
                   HbsQifBuchungListe& bookings, QVector<TextLineError>& errors)
{
    errors = table.errors;
    if (errors.isEmpty() && !mapping.isComplete())
        errors.append({0, QStringLiteral("Datum und Betrag müssen einer Spalte zugeordnet sein")});
    if (!errors.isEmpty())
        return false;
    HbsQifBuchungListe read;
    read.reserve(table.rows.size());
    auto cell = [](const QStringList& row, int col) { return col >= 0 ? row.at(col).trimmed() : QString(); };
    for (int i = 0; i < table.rows.size(); ++i) {
        const QStringList& row = table.rows.at(i);
        const int line = table.rowLines.at(i);
        QStringList reasons;
        const QDate date = parseImportDate(cell(row, mapping.date));
        if (!date.isValid())
            reasons << QStringLiteral("Datum \"%1\" ungültig").arg(cell(row, mapping.date));
        const EuroType amount = parseImportAmount(cell(row, mapping.amount));
        if (amount.isNull())
            reasons << QStringLiteral("Betrag \"%1\" ungültig").arg(cell(row, mapping.amount));
        const QString currency = cell(row, mapping.currency);
        if (!currency.isEmpty() && currency != QLatin1String("EUR") && currency != QStringLiteral("€"))
            reasons << QStringLiteral("Währung \"%1\" wird nicht unterstützt").arg(currency);
        if (!reasons.isEmpty()) {
            errors.append({line, reasons.join(QStringLiteral("; "))});
            continue;
        }
        HbsQifBuchung booking(importType, HbsQifBuchung::kEuro);
        booking.setData(cell(row, mapping.name), date, amount, cell(row, mapping.memo), QString(), account, QString(),
                        0);
        read.append(booking);
    }
    if (!errors.isEmpty())
        return false;
    numberEqualBookings(read);
    bookings.append(read);
    return true;
}
