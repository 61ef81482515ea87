/*
 * Turns the figures computed by Auswertung and Anlagen into rows of formatted text for the
 * evaluation tables, and writes one list as semicolon-separated records. The tables keep no
 * results of their own: a call to zeilen() evaluates the current booking year again, narrowed by
 * m_filter where the table offers choices. The keys handed out by filter() are the ones zeilen()
 * parses, so both must change together. The cells of a row follow the order given by spalten(),
 * and a row id of 0 marks a heading, a total or an opening line, which stands for no record.
 */
#include "accounts/konten/auswertungstabellen.h"

#include "accounts/konten/anlagen.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "core/text/bufferedtextwriter.h"

namespace {

// Precondition: a bookkeeping is open, because the pointer is dereferenced without a test.
// Print2CSV, which may run without a database, takes its own route and checks.
KontoDB& dbOf(KontoGlobal& accounts)
{
    return *accounts.bookkeeping();
}

// Gives an empty cell for zero, so that columns with few amounts stay readable. Columns in which a
// zero is information, such as balances and totals, call KontoText::zahl directly instead.
QString zahl(const EuroType& amount)
{
    return amount.isZero() ? QString() : KontoText::zahl(amount);
}

// The periods of the booking year: "0" the year, "q1".."q4", "m1".."m12".
QVector<KontenTabelle::Auswahl> zeitraeume(int year)
{
    // Stored as UTF-8 bytes, hence the fromUtf8 below; "März" would come out garbled if it were
    // read as Latin-1. The index is the month less one.
    static const char* const months[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // The year comes first, then the four quarters and the twelve months, 17 choices in all. The
    // keys are parsed again by zeitraum().
    QVector<KontenTabelle::Auswahl> choices{{QStringLiteral("0"), QStringLiteral("Jahr %1").arg(year)}};
    for (int quarter = 1; quarter <= 4; ++quarter)
        choices.append({QStringLiteral("q%1").arg(quarter), QStringLiteral("%1. Quartal %2").arg(quarter).arg(year)});
    for (int month = 1; month <= 12; ++month)
        choices.append({QStringLiteral("m%1").arg(month), QStringLiteral("%1 %2").arg(QString::fromUtf8(months[month - 1])).arg(year)});
    return choices;
}

// Reverses the keys made by zeitraeume(). "q3" gives the number 3 and periode(year, 0, 3), "m11"
// gives periode(year, 11, 0). Anything without one of the two letters, "0" and an empty filter
// included, means the whole year.
Zeitraum zeitraum(const QString& choice, int year)
{
    const int number = choice.mid(1).toInt();
    if (choice.startsWith(QLatin1Char('q')))
        return Zeitraum::periode(year, 0, number);
    if (choice.startsWith(QLatin1Char('m')))
        return Zeitraum::periode(year, number, 0);
    return Zeitraum::jahr(year);
}

} // namespace

// --- Summen und Salden ------------------------------------------------------

QVector<KontenTabelle::Spalte> SummenSaldenTabelle::spalten() const
{
    return {{QStringLiteral("Konto")},         {QStringLiteral("Bezeichnung")},   {QStringLiteral("Vortrag"), true},
            {QStringLiteral("Soll"), true},    {QStringLiteral("Haben"), true},  {QStringLiteral("Saldo"), true}};
}

QVector<KontenTabelle::Auswahl> SummenSaldenTabelle::filter() const
{
    return zeitraeume(m_accounts.getSteuerjahr());
}

// The rows depend on the chosen period, but the opening balance is shown for every choice as
// summenUndSalden() delivers it.
QVector<KontenTabelle::Zeile> SummenSaldenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const int year = m_accounts.getSteuerjahr();
    EuroType debit;
    EuroType credit;
    for (const Auswertung::SaldenZeile& row : Auswertung(db, year).summenUndSalden(zeitraum(m_filter, year))) {
        // Null when the chart has no such account. The row is still listed, with an empty name, so
        // that its amounts are not lost from the list while they count in the totals.
        const Kontenplan::KontoEintrag* account = plan.konto(row.konto);
        // The number is padded to four digits, so account 400 reads "0400", while the row id keeps
        // the plain 400. The balance shows even when it is zero; the other three amounts are left
        // blank then.
        rows.append({row.konto,
                     {QStringLiteral("%1").arg(row.konto, 4, 10, QLatin1Char('0')), account ? account->name : QString(),
                      zahl(row.vortrag), zahl(row.soll), zahl(row.haben), KontoText::zahl(row.saldo)}});
        debit += row.soll;
        credit += row.haben;
    }
    // Totals cover the period's debit and credit alone. The opening balances and the closing
    // balances are not added up, so their cells stay empty.
    rows.append({0, {QString(), QStringLiteral("Summe"), QString(), KontoText::zahl(debit), KontoText::zahl(credit), QString()}, true});
    return rows;
}

// Covers the whole booking year, with no choice of period. Without a database data ends up empty
// and the result is 0, the same as for a year without accounts to list.
int Saldenliste2::Print2CSV(QString& data) const
{
    data.clear();
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return 0;
    const Kontenplan plan(*db);
    const int year = m_accounts.getSteuerjahr();
    // Splits a signed amount into a debit and a credit field, of which one stays empty: 150 fills
    // the first, -20.50 fills the second as a positive 20.50. Zero is not negative and so goes to
    // the debit side.
    const auto sides = [](const EuroType& amount) {
        return QStringLiteral("%1;%2").arg(amount.isNegative() ? QString() : amount.getText(2),
                                           amount.isNegative() ? (-amount).getText(2) : QString());
    };
    for (const Auswertung::SaldenZeile& row : Auswertung(*db, year).summenUndSalden(Zeitraum::jahr(year))) {
        const Kontenplan::KontoEintrag* account = plan.konto(row.konto);
        // Six placeholders make eight fields, since sides() supplies two each for the opening
        // balance and the balance. The texts go in through a single arg() call, which replaces
        // them in one pass; with chained calls a "%3" inside an account name would be taken for a
        // placeholder. The account number is not padded here, unlike in the table.
        data += QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                    .arg(row.konto)
                    .arg(csvQuoted(account ? account->name : QString()), sides(row.vortrag), row.soll.getText(2),
                         row.haben.getText(2), sides(row.saldo));
    }
    return data.isEmpty() ? 0 : 1;
}

// --- Kontenblätter ----------------------------------------------------------

QVector<KontenTabelle::Spalte> KontenblattTabelle::spalten() const
{
    return {{QStringLiteral("Datum")}, {QStringLiteral("Nr."), true}, {QStringLiteral("Beleg")},
            {QStringLiteral("Text")},  {QStringLiteral("Gegenkonto")}, {QStringLiteral("Soll"), true},
            {QStringLiteral("Haben"), true}, {QStringLiteral("Saldo"), true}};
}

// The choices are the accounts that have a sheet in the year, after an empty key for all of them.
// The key is the bare account number, which zeilen() reads back with toUInt().
QVector<KontenTabelle::Auswahl> KontenblattTabelle::filter() const
{
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    QVector<Auswahl> choices{{QString(), QStringLiteral("alle bebuchten Konten")}};
    for (const Auswertung::SaldenZeile& row : Auswertung(db, m_accounts.getSteuerjahr()).summenUndSalden(Zeitraum::jahr(m_accounts.getSteuerjahr())))
        choices.append({QString::number(row.konto), plan.bezeichnung(row.konto)});
    return choices;
}

QVector<KontenTabelle::Zeile> KontenblattTabelle::zeilen() const
{
    QVector<Zeile> rows;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    const int year = m_accounts.getSteuerjahr();
    const Auswertung evaluation(db, year);
    QList<unsigned> accounts;
    // One account if chosen, otherwise the same accounts that filter() offers, in the order of
    // summenUndSalden().
    if (!m_filter.isEmpty())
        accounts.append(m_filter.toUInt());
    else {
        for (const Auswertung::SaldenZeile& row : evaluation.summenUndSalden(Zeitraum::jahr(year)))
            accounts.append(row.konto);
    }
    for (unsigned account : accounts) {
        // A heading row separates the sheets, which follow one another in a single table.
        rows.append({0, {QString(), QString(), QString(), plan.bezeichnung(account)}, true});
        // The row id is the booking's number, so a line leads back to its booking. The opening
        // line has booking 0 and therefore shows no number, and a contra account of 0 leaves its
        // cell empty.
        for (const Auswertung::BlattZeile& line : evaluation.kontenblatt(account, Zeitraum::jahr(year)))
            rows.append({line.buchung,
                         {KontoText::datum(line.datum), line.buchung ? QString::number(line.buchung) : QString(), line.beleg,
                          line.text, line.gegenkonto ? plan.bezeichnung(line.gegenkonto) : QString(), zahl(line.soll),
                          zahl(line.haben), KontoText::zahl(line.saldo)}});
    }
    return rows;
}

// --- Einnahmen-Überschuss-Rechnung -----------------------------------------

QVector<KontenTabelle::Spalte> EuerTabelle::spalten() const
{
    return {{QStringLiteral("Zeile"), true}, {QStringLiteral("Kennzahl"), true}, {QStringLiteral("Bezeichnung")},
            {QStringLiteral("Betrag"), true}};
}

// The sums are taken from the result and not added up from the rows shown, so leaving out zero
// lines cannot change them.
QVector<KontenTabelle::Zeile> EuerTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const Auswertung::Euer result = Auswertung(dbOf(m_accounts), m_accounts.getSteuerjahr()).euer();
    // Appends the lines of one section in the order of EuerZeilen, leaving out those with a zero
    // amount. The amounts are looked up by key figure, the line number is for display.
    const auto section = [&](EuerZeilen::Abschnitt wanted) {
        for (const EuerZeilen::Zeile& line : EuerZeilen::instance().zeilen()) {
            const EuroType amount = result.kennzahlen.value(line.kennzahl);
            if (line.abschnitt == wanted && !amount.isZero())
                rows.append({line.kennzahl,
                             {QString::number(line.zeile), QString::number(line.kennzahl), line.text, KontoText::zahl(amount)}});
        }
    };
    const auto sum = [&](const QString& text, const EuroType& amount) {
        rows.append({0, {QString(), QString(), text, KontoText::zahl(amount)}, true});
    };
    section(EuerZeilen::Abschnitt::Einnahmen);
    sum(QStringLiteral("Summe Betriebseinnahmen"), result.einnahmen);
    // Both expense sections stand above the one expense total, so the partly non-deductible lines
    // must be appended before sum() is called.
    section(EuerZeilen::Abschnitt::Ausgaben);
    section(EuerZeilen::Abschnitt::NichtAbziehbar);
    sum(QStringLiteral("Summe Betriebsausgaben"), result.ausgaben);
    section(EuerZeilen::Abschnitt::Gewinn);
    // The label follows the sign, but the amount keeps its minus, so a loss reads "Verlust" with a
    // negative figure. A result of exactly zero is labelled "Gewinn".
    sum(result.gewinn.isNegative() ? QStringLiteral("Verlust") : QStringLiteral("Gewinn"), result.gewinn);
    return rows;
}

// --- Umsatzsteuer -----------------------------------------------------------

// As the return's form: the bases in whole euros, the tax to the cent
// computed on them; the booked sums beside them, to the cent.
QVector<KontenTabelle::Spalte> UmsatzsteuerTabelle::spalten() const
{
    return {{QStringLiteral("Kennzahl"), true},
            {QStringLiteral("Bezeichnung")},
            {QStringLiteral("Gebucht"), true},
            {QStringLiteral("Bemessungsgrundlage\nin vollen Euro"), true},
            {QStringLiteral("Steuer"), true}};
}

QVector<KontenTabelle::Auswahl> UmsatzsteuerTabelle::filter() const
{
    return zeitraeume(m_accounts.getSteuerjahr());
}

// The return computes the tax on the whole-euro bases, so its tax and Kz 83
// may be a few cents off the tax booked.
QVector<KontenTabelle::Zeile> UmsatzsteuerTabelle::zeilen() const
{
    // A list and not a map, because a QMap would sort the rows as 21, 41, 45, 81, 86 instead of
    // keeping this order.
    static const QList<QPair<int, const char*>> bases{
        {81, "Steuerpflichtige Umsätze zum Steuersatz von 19 %"},
        {86, "Steuerpflichtige Umsätze zum Steuersatz von 7 %"},
        {41, "Innergemeinschaftliche Lieferungen an Abnehmer mit USt-IdNr."},
        {21, "Nicht steuerbare sonstige Leistungen (§ 18b Satz 1 Nr. 2 UStG)"},
        {45, "Übrige nicht steuerbare Umsätze (Leistungsort nicht im Inland)"}};
    const int year = m_accounts.getSteuerjahr();
    const QMap<int, EuroType> booked = Auswertung(dbOf(m_accounts), year).kennzahlen(zeitraum(m_filter, year));
    // The same conversion as for the return itself, so that this table and the return cannot drift
    // apart.
    const TaxCalc::VatInput input = FormUebernahme::umsatzsteuerwerte(booked);
    const TaxCalc::VatResult vat = TaxCalc::computeVat(input);
    const auto zahlCents = [](TaxCalc::Cents cents) { return KontoText::zahl(EuroType::fromCents(cents)); };
    // Tax is shown for these two bases. The other bases have no entry here, and the contains()
    // test below leaves their tax cell empty instead of printing a zero.
    const QMap<int, TaxCalc::Cents> tax{{81, vat.taxStandard}, {86, vat.taxReduced}};
    QVector<Zeile> rows;
    for (const auto& base : bases) {
        // One amount feeds two columns: as booked to the cent, and passed through volleEuro() to
        // whole euros. TaxCalc::euros() turns the latter back into cents, the unit zahlCents
        // expects.
        const EuroType amount = booked.value(base.first);
        rows.append({base.first,
                     {QString::number(base.first), QString::fromUtf8(base.second), KontoText::zahl(amount),
                      zahlCents(TaxCalc::euros(FormUebernahme::volleEuro(amount.cents()))),
                      tax.contains(base.first) ? zahlCents(tax.value(base.first)) : QString()}});
    }
    rows.append({66,
                 {QStringLiteral("66"), QStringLiteral("Abziehbare Vorsteuerbeträge"), KontoText::zahl(booked.value(66)),
                  QString(), zahlCents(input.inputTax)}});
    // Taken from the computed result and not from the booked 83, so that it agrees with the tax
    // column above it.
    rows.append({83,
                 {QStringLiteral("83"), QStringLiteral("Verbleibende Umsatzsteuer-Vorauszahlung (Überschuss mit Minus)"),
                  QString(), QString(), zahlCents(vat.remaining)},
                 true});
    return rows;
}

// --- Anlagenverzeichnis -----------------------------------------------------

QVector<KontenTabelle::Spalte> AnlagenverzeichnisTabelle::spalten() const
{
    return {{QStringLiteral("Wirtschaftsgut")},         {QStringLiteral("Anschaffung")},
            {QStringLiteral("Kosten"), true},           {QStringLiteral("Jahre"), true},
            {QStringLiteral("Buchwert 1.1."), true},    {QStringLiteral("AfA"), true},
            {QStringLiteral("Abgang")},                 {QStringLiteral("Buchwert 31.12."), true}};
}

QVector<KontenTabelle::Zeile> AnlagenverzeichnisTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const int year = m_accounts.getSteuerjahr();
    EuroType start;
    EuroType depreciation;
    EuroType end;
    for (const Anlagen::Anlage& asset : Anlagen::anlagen(dbOf(m_accounts))) {
        // Keeps the assets owned at some time in the year. For 2017, one bought in 2018 or
        // disposed of in 2016 is left out, while one disposed of during 2017 stays in with its
        // disposal date. An invalid disposal date means the asset is still there.
        if (asset.anschaffung.year() > year || (asset.abgang.isValid() && asset.abgang.year() < year))
            continue;
        rows.append({asset.id,
                     {asset.name, KontoText::datum(asset.anschaffung), KontoText::zahl(asset.kosten),
                      asset.istGwg() ? QStringLiteral("GWG") : QString::number(asset.nutzungsdauer),
                      KontoText::zahl(asset.buchwertBeginn(year)), KontoText::zahl(asset.afa(year)),
                      KontoText::datum(asset.abgang), KontoText::zahl(asset.buchwertEnde(year))}});
        // Added after the filter and from the same calls as the cells, so the totals match the
        // rows listed. The acquisition costs are not totalled.
        start += asset.buchwertBeginn(year);
        depreciation += asset.afa(year);
        end += asset.buchwertEnde(year);
    }
    rows.append({0,
                 {QStringLiteral("Summe"), QString(), QString(), QString(), KontoText::zahl(start), KontoText::zahl(depreciation),
                  QString(), KontoText::zahl(end)},
                 true});
    return rows;
}
