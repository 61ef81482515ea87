#include "imports/readers/csvbookings.h"

#include "core/ini/fenuini.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace {

int column(const QStringList& header, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        for (int i = 0; i < header.size(); ++i)
            if (header.at(i).trimmed().contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                return i;
    return -1;
}

QString headerKey(const QStringList& header)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(header.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

const QString kSection = QStringLiteral("CsvZuordnung");

} // namespace

CsvMapping CsvMapping::guess(const QStringList& header)
{
    CsvMapping m;
    m.date = column(header, {"Buchungstag", "Buchungsdatum", "Datum", "Date"});
    m.amount = column(header, {"Betrag", "Umsatz", "Amount"});
    m.name = column(header, {"Empfänger", "Auftraggeber", "Zahlungspflichtige", "Gegenseite", "Name", "Payee"});
    m.memo = column(header, {"Verwendungszweck", "Zweck", "Buchungstext", "Memo"});
    m.currency = column(header, {"Währung", "Waehrung", "Currency"});
    return m;
}

QString CsvMapping::toText() const
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(date).arg(amount).arg(name).arg(memo).arg(currency);
}

CsvMapping CsvMapping::fromText(const QString& text, int columns)
{
    const QStringList parts = text.split(QLatin1Char(','));
    CsvMapping m;
    if (parts.size() != 5)
        return m;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || values[i] < -1 || values[i] >= columns)
            return CsvMapping();
    }
    m.date = values[0];
    m.amount = values[1];
    m.name = values[2];
    m.memo = values[3];
    m.currency = values[4];
    return m;
}

CsvMapping CsvMappingMemory::recall(const QStringList& header)
{
    const QString kept = FenuIni(kSection).getString(headerKey(header));
    const CsvMapping m = CsvMapping::fromText(kept, header.size());
    return m.isComplete() ? m : CsvMapping::guess(header);
}

void CsvMappingMemory::remember(const QStringList& header, const CsvMapping& mapping)
{
    FenuIni(kSection).writeString(headerKey(header), mapping.toText());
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
    QHash<QStringList, int> seen;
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
        const auto twice = seen.constFind(row);
        if (twice != seen.cend())
            reasons << QStringLiteral("doppelt (wie Zeile %1)").arg(*twice);
        else
            seen.insert(row, line);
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
    bookings.append(read);
    return true;
}
