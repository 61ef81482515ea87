/*
 * Builds the reports of the bookkeeping from its posted bookings: account balances, account
 * sheets, the profit determination and the VAT figures. The queries join the booking lines with
 * their booking, which carries the date, and add up cents. Balances count debit as positive and
 * credit as negative, while turnover and output tax are turned round so that they come out
 * positive. euer() builds on salden(), and the other reports run queries of their own. A failed
 * query is not reported to the caller: the report ends with what it has so far, often an empty
 * list or map.
 */
#include "accounts/konten/auswertung.h"

#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontotext.h"

namespace {

// The lines of the bookings in the period, joined with their tax key (key
// 999999 is key 0) and marked as tax lines; ? ? are the period's days.
const QString kLinesInPeriod = QStringLiteral(
    "SELECT z.Konto, z.Haben, z.Betrag, s.Kennzahl, s.Art, "
    "CASE WHEN s.Steuerkonto <> 0 AND s.Steuerkonto = z.Konto THEN 1 ELSE 0 END, b.KundeID "
    "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
    "LEFT JOIN eurSteuerschluessel s ON s.Steuerschluessel = "
    "CASE WHEN z.Steuerschluessel = 999999 THEN 0 ELSE z.Steuerschluessel END "
    "WHERE b.Buchungsdatum >= ? AND b.Buchungsdatum <= ?");

// The values for the two date placeholders, first day before last day; the queries include both
// days.
QVariantList days(const Zeitraum& zeitraum)
{
    return {KontoText::iso(zeitraum.von), KontoText::iso(zeitraum.bis)};
}

// Amounts are stored as whole cents; an SQL NULL becomes 0.
EuroType cents(const QVariant& value)
{
    return EuroType::fromCents(value.toLongLong());
}

} // namespace

// A valid month wins over a quarter. With both out of range, for instance 0 and 0, the period is
// the whole year.
Zeitraum Zeitraum::periode(int jahr, int monat, int quartal)
{
    if (monat >= 1 && monat <= 12) {
        const QDate first(jahr, monat, 1);
        // Going one month on and one day back finds the last day whatever the month's length:
        // February 2016 ends on the 29th.
        return {first, first.addMonths(1).addDays(-1)};
    }
    if (quartal >= 1 && quartal <= 4) {
        // Quarter 3 starts in month (3 - 1) * 3 + 1 = 7 and ends on 30 September.
        const QDate first(jahr, (quartal - 1) * 3 + 1, 1);
        return {first, first.addMonths(3).addDays(-1)};
    }
    return {QDate(jahr, 1, 1), QDate(jahr, 12, 31)};
}

QString Zeitraum::text() const
{
    return QStringLiteral("%1 bis %2").arg(KontoText::datum(von), KontoText::datum(bis));
}

// Debit minus credit for each account: 100.00 debit and 30.00 credit give 70.00, and an income
// account normally comes out negative. Opening balances are not included, and an account without a
// line in the period has no entry.
QHash<unsigned, EuroType> Auswertung::salden(const Zeitraum& zeitraum) const
{
    QHash<unsigned, EuroType> sums;
    QSqlQuery query = m_db.query();
    if (!m_db.exec(query,
                   QStringLiteral("SELECT z.Konto, SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE -z.Betrag END) "
                                  "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
                                  "WHERE b.Buchungsdatum >= ? AND b.Buchungsdatum <= ? GROUP BY z.Konto"),
                   days(zeitraum)))
        return sums;
    while (query.next())
        sums.insert(query.value(0).toUInt(), cents(query.value(1)));
    return sums;
}

QVector<Auswertung::SaldenZeile> Auswertung::summenUndSalden(const Zeitraum& zeitraum) const
{
    // Keyed by account so that both queries fill the same row, and sorted so that the list comes
    // out in account order. An account with only an opening balance, or only bookings, still gets
    // a row.
    QMap<unsigned, SaldenZeile> rows;
    QSqlQuery opening = m_db.query();
    if (m_db.exec(opening, QStringLiteral("SELECT Konto, SUM(Betrag) FROM eurSaldovortrag WHERE Jahr = ? GROUP BY Konto"),
                  {m_jahr})) {
        while (opening.next()) {
            SaldenZeile& row = rows[opening.value(0).toUInt()];
            row.konto = opening.value(0).toUInt();
            row.vortrag = cents(opening.value(1));
        }
    }
    QSqlQuery query = m_db.query();
    if (m_db.exec(query,
                  QStringLiteral("SELECT z.Konto, SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE 0 END), "
                                 "SUM(CASE WHEN z.Haben <> 0 THEN z.Betrag ELSE 0 END) "
                                 "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
                                 "WHERE b.Buchungsdatum >= ? AND b.Buchungsdatum <= ? GROUP BY z.Konto"),
                  days(zeitraum))) {
        while (query.next()) {
            // Finds the row the opening balance made, or creates one whose opening balance is
            // zero.
            SaldenZeile& row = rows[query.value(0).toUInt()];
            row.konto = query.value(0).toUInt();
            row.soll = cents(query.value(1));
            row.haben = cents(query.value(2));
        }
    }
    QVector<SaldenZeile> list;
    // Works on a copy of each row, because the balance is filled in only now that both queries
    // have run.
    for (SaldenZeile row : qAsConst(rows)) {
        // An opening balance of 500.00 with 200.00 debit and 50.00 credit gives 650.00.
        row.saldo = row.vortrag + row.soll - row.haben;
        list.append(row);
    }
    return list;
}

QVector<Auswertung::BlattZeile> Auswertung::kontenblatt(unsigned konto, const Zeitraum& zeitraum) const
{
    QVector<BlattZeile> sheet;
    // The running balance starts with the year's opening balance; COALESCE turns the sum over no
    // rows into 0.
    EuroType balance = cents(m_db.value(QStringLiteral("SELECT COALESCE(SUM(Betrag), 0) FROM eurSaldovortrag WHERE Jahr = ? "
                                                       "AND Konto = ?"),
                                        {m_jahr, konto}));
    // What was booked before the period belongs to its opening line.
    balance += cents(m_db.value(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN z.Haben = 0 THEN z.Betrag ELSE -z.Betrag END), 0) "
                                               "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = "
                                               "z.Buchungsnummer WHERE z.Konto = ? AND b.Buchungsdatum >= ? AND "
                                               "b.Buchungsdatum < ?"),
                                {konto, KontoText::iso(QDate(m_jahr, 1, 1)), KontoText::iso(zeitraum.von)}));
    // The sum above stops the day before the period and the query below starts with its first day,
    // so no day counts twice. For April, the bookings from 1 January to 31 March are in this line.
    // It is there even when the period has no bookings.
    sheet.append({zeitraum.von, 0, QString(), QStringLiteral("Vortrag"), 0, EuroType(), EuroType(), balance});
    QSqlQuery query = m_db.query();
    if (!m_db.exec(query,
                   QStringLiteral("SELECT b.Buchungsdatum, b.Buchungsnummer, b.Belegnummer, z.Buchungstext, z.Gegenkonto, "
                                  "z.Haben, z.Betrag, b.Storno, b.Storniert FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b "
                                  "ON b.Buchungsnummer = z.Buchungsnummer WHERE z.Konto = ? AND b.Buchungsdatum >= ? AND "
                                  "b.Buchungsdatum <= ? ORDER BY b.Buchungsdatum, b.Buchungsnummer, z.ID"),
                   {konto, KontoText::iso(zeitraum.von), KontoText::iso(zeitraum.bis)}))
        return sheet;
    while (query.next()) {
        const bool credit = query.value(5).toInt() != 0;
        const EuroType amount = cents(query.value(6));
        // Each row shows the balance after its own line, so the result depends on the ORDER BY;
        // the line ID settles the order within one booking.
        balance += credit ? -amount : amount;
        QString text = query.value(3).toString();
        // Reversing and reversed bookings both stay in the sheet and in the balance, and only
        // their text is marked. A booking with both flags shows as the reversing one.
        if (query.value(7).toInt() != 0)
            text = QStringLiteral("Storno: ") + text;
        else if (query.value(8).toInt() != 0)
            text = QStringLiteral("Storniert: ") + text;
        sheet.append({KontoText::fromIso(query.value(0).toString()), query.value(1).toLongLong(), query.value(2).toString(),
                      text, query.value(4).toUInt(), credit ? EuroType() : amount, credit ? amount : EuroType(), balance});
    }
    return sheet;
}

Auswertung::Euer Auswertung::euer() const
{
    Euer result;
    const Kontenplan plan(m_db);
    const EuerZeilen& lines = EuerZeilen::instance();
    const QHash<unsigned, EuroType> sums = salden();
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) {
        // Accounts missing from the chart and those that do not affect the profit are left out.
        const Kontenplan::KontoEintrag* account = plan.konto(it.key());
        if (!account || !Kontenplan::istErfolgskonto(*account))
            continue;
        // Whatever is not income is treated as an expense from here on.
        const bool income = account->art == Kontenrahmen::Art::Einnahmen;
        // An account without a line of its own counts as other income or expenses.
        const int kennzahl = lines.zeile(account->kennzahl) ? account->kennzahl : (income ? 103 : 183);
        // Income has a credit balance, so its sign is turned: -1000.00 becomes 1000.00. Several
        // accounts can share a number, hence the adding up.
        result.kennzahlen[kennzahl] += income ? -it.value() : it.value();
    }
    for (auto it = result.kennzahlen.constBegin(); it != result.kennzahlen.constEnd(); ++it) {
        const EuerZeilen::Zeile* line = lines.zeile(it.key());
        // The line can be missing only for the two fallback numbers, since any other number was
        // looked up above; the check keeps a null line from being read.
        switch (line ? line->abschnitt : EuerZeilen::Abschnitt::Ausgaben) {
        case EuerZeilen::Abschnitt::Einnahmen: result.einnahmen += it.value(); break;
        case EuerZeilen::Abschnitt::Ausgaben: result.ausgaben += it.value(); break;
        case EuerZeilen::Abschnitt::Gewinn: result.abzuege += it.value(); break;
        case EuerZeilen::Abschnitt::NichtAbziehbar: break;
        }
    }
    // Non-deductible amounts stay visible among the figures but do not lower the profit. Income of
    // 50,000.00, expenses of 30,000.00 and deductions of 2,000.00 give 18,000.00.
    result.gewinn = result.einnahmen - result.ausgaben - result.abzuege;
    return result;
}

QMap<int, EuroType> Auswertung::kennzahlen(const Zeitraum& zeitraum) const
{
    QMap<int, EuroType> figures;
    EuroType outputTax;
    EuroType inputTax;
    QSqlQuery query = m_db.query();
    // A failed query returns an empty map, whereas a period without turnover still has figure 83
    // with zero.
    if (!m_db.exec(query, kLinesInPeriod, days(zeitraum)))
        return figures;
    while (query.next()) {
        const bool credit = query.value(1).toInt() != 0;
        const EuroType amount = cents(query.value(2));
        // A line whose tax key is not in the table has NULL here, which reads as 0, so it enters
        // no figure.
        const int kennzahl = query.value(3).toInt();
        const auto kind = Kontenrahmen::SteuerArt(query.value(4).toInt());
        const bool taxLine = query.value(5).toInt() != 0;
        // Tax lines go into the two tax sums, the others into the figure of their key. Credit
        // raises output tax and debit raises input tax, so a booking on the opposite side takes
        // its amount back out.
        if (taxLine && kind == Kontenrahmen::SteuerArt::Umsatzsteuer)
            outputTax += credit ? amount : -amount;
        else if (taxLine && kind == Kontenrahmen::SteuerArt::Vorsteuer)
            inputTax += credit ? -amount : amount;
        else if (!taxLine && kennzahl != 0)
            figures[kennzahl] += credit ? amount : -amount;
    }
    // Figure 66 appears only when there is input tax to deduct.
    if (!inputTax.isZero())
        figures[66] = inputTax;
    // Output tax of 190.00 and input tax of 50.00 give 140.00; more input than output tax makes
    // the figure negative.
    figures[83] = outputTax - inputTax;
    return figures;
}

QVector<Auswertung::ZmZeile> Auswertung::zusammenfassendeMeldung(const Zeitraum& zeitraum) const
{
    QVector<ZmZeile> rows;
    QSqlQuery query = m_db.query();
    // Groups by VAT number, country and figure, so a customer with turnover under both 41 and 21
    // gets two rows. The LEFT JOIN keeps turnover without a matching customer, which then appears
    // with an empty VAT number instead of dropping out of the report.
    if (!m_db.exec(query,
                   QStringLiteral("SELECT k.UStIdNr, k.Land, s.Kennzahl, "
                                  "SUM(CASE WHEN z.Haben <> 0 THEN z.Betrag ELSE -z.Betrag END) "
                                  "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
                                  "JOIN eurSteuerschluessel s ON s.Steuerschluessel = z.Steuerschluessel "
                                  "LEFT JOIN eurKunde k ON k.KundeID = b.KundeID "
                                  "WHERE s.Kennzahl IN (41, 21) AND b.Buchungsdatum >= ? AND b.Buchungsdatum <= ? "
                                  "GROUP BY k.UStIdNr, k.Land, s.Kennzahl ORDER BY k.UStIdNr, s.Kennzahl"),
                   days(zeitraum)))
        return rows;
    while (query.next()) {
        const EuroType amount = cents(query.value(3));
        // Turnover and credit notes that cancel out within the period leave no row. The last value
        // tells the turnover of figure 21 from that of 41.
        if (!amount.isZero())
            rows.append({query.value(0).toString(), query.value(1).toString(), amount, query.value(2).toInt() == 21});
    }
    return rows;
}

QMap<QString, EuroType> Auswertung::moss(const Zeitraum& zeitraum) const
{
    QMap<QString, EuroType> byCountry;
    QSqlQuery query = m_db.query();
    // Turnover without a customer or country is collected under the empty key. Grouping by the
    // same COALESCE matters: a NULL and an empty country would otherwise be two rows with one key,
    // and insert() would keep only the later sum.
    if (!m_db.exec(query,
                   QStringLiteral("SELECT COALESCE(k.Land, ''), SUM(CASE WHEN z.Haben <> 0 THEN z.Betrag ELSE -z.Betrag END) "
                                  "FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON b.Buchungsnummer = z.Buchungsnummer "
                                  "JOIN eurSteuerschluessel s ON s.Steuerschluessel = z.Steuerschluessel "
                                  "LEFT JOIN eurKunde k ON k.KundeID = b.KundeID "
                                  "WHERE s.Kennzahl = 45 AND b.Buchungsdatum >= ? AND b.Buchungsdatum <= ? "
                                  "GROUP BY COALESCE(k.Land, '')"),
                   days(zeitraum)))
        return byCountry;
    while (query.next())
        byCountry.insert(query.value(0).toString(), cents(query.value(1)));
    return byCountry;
}

// The rate in whole percent. The code is trimmed and put in upper case first, so " at " finds 20.
// A code that is not in the table, DE among them, gives 0, so callers must take 0 as no rate
// known. Greece is listed as GR; EL is not found.
int mossSatz(const QString& land)
{
    static const QHash<QString, int> rates{
        {QStringLiteral("AT"), 20}, {QStringLiteral("BE"), 21}, {QStringLiteral("BG"), 20}, {QStringLiteral("CY"), 19},
        {QStringLiteral("CZ"), 21}, {QStringLiteral("DK"), 25}, {QStringLiteral("EE"), 20}, {QStringLiteral("ES"), 21},
        {QStringLiteral("FI"), 24}, {QStringLiteral("FR"), 20}, {QStringLiteral("GB"), 20}, {QStringLiteral("GR"), 24},
        {QStringLiteral("HR"), 25}, {QStringLiteral("HU"), 27}, {QStringLiteral("IE"), 23}, {QStringLiteral("IT"), 22},
        {QStringLiteral("LT"), 21}, {QStringLiteral("LU"), 17}, {QStringLiteral("LV"), 21}, {QStringLiteral("MT"), 18},
        {QStringLiteral("NL"), 21}, {QStringLiteral("PL"), 23}, {QStringLiteral("PT"), 23}, {QStringLiteral("RO"), 19},
        {QStringLiteral("SE"), 25}, {QStringLiteral("SI"), 22}, {QStringLiteral("SK"), 20}};
    return rates.value(land.trimmed().toUpper(), 0);
}
