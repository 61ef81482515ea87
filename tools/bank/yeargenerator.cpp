/*
 * Turns two constant tables of payment plans into twelve monthly statements. generate() walks the
 * months, fallsIn() decides whether a plan applies to one, and makeEntry() fills in the
 * placeholders, the amount and the reference. A single random generator and a single running
 * serial pass through the whole year, so the order of months, plans and draws shapes the result: a
 * new row or an additional draw changes what comes after it. The entries of a month are sorted by
 * date at its end.
 */
#include "bank/yeargenerator.h"

#include "banking/iban.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Quarter means the months 3, 6, 9 and 12. Sometimes has no fixed month or day; generate() draws
// both the count and the days.
enum class Every { Month, Quarter, Year, Sometimes };

// One kind of payment: who, what for (%1 month name, %2 year, %3 a
// number), how, how much (cents, a range) and how often.
struct Plan
{
    const char* person;
    const char* purpose;
    const char* bookingText;
    qint64 minCents;
    // A fixed amount has the same value in both fields. For debits the lower bound is the larger
    // payment: -8900 to -1200 is 12.00 to 89.00 spent.
    qint64 maxCents;  // negative amounts are debits
    Every every;
    int day;          // day of the month; for Sometimes the number per year
    // Empty for a booking without a counterpart account; the entry then gets an empty IBAN.
    const char* bankCode;
    const char* accountNumber;
};

const Plan kSalaryPlans[] = {
    {"Muster Maschinenbau GmbH", "LOHN/GEHALT %1 %2", "LOHN/GEHALT", 285000, 312000, Every::Month, 27, "60050101", "7401234567"},
    {"Hausverwaltung Becker", "Miete %1 %2 Wohnung 3. OG", "DAUERAUFTRAG", -92000, -92000, Every::Month, 1, "60050101", "7400099887"},
    {"Familienkasse Baden-Wuerttemberg", "Kindergeld %1 %2 KG-Nr. 123FK456789", "GUTSCHRIFT", 19200, 19200, Every::Month, 9, "76000000", "76001617"},
    {"Kita Sonnenschein e.V.", "Betreuungsbeitrag %1 %2 Kind Lena", "SEPA-LASTSCHRIFT", -18500, -18500, Every::Month, 3, "60090100", "5560007"},
    {"Verkehrsverbund Stuttgart", "Monatskarte %1 %2 Abo 884412", "SEPA-LASTSCHRIFT", -7860, -7860, Every::Month, 5, "60050101", "2345678"},
    {"ver.di Bundesverwaltung", "Gewerkschaft Mitgliedsbeitrag %1 %2", "SEPA-LASTSCHRIFT", -2850, -2850, Every::Month, 15, "50010060", "8877660"},
    {"Riester Vorsorge AG", "Riester-Rente Vertrag 55-1234 %1 %2", "SEPA-LASTSCHRIFT", -5000, -5000, Every::Month, 1, "70020270", "1002003"},
    {"REWE Markt GmbH", "Kartenzahlung %3 REWE SAGT DANKE", "KARTENZAHLUNG", -8900, -1200, Every::Sometimes, 60, "37010050", "1112223"},
    {"ALDI SUED", "Kartenzahlung %3 ALDI SUED FILIALE", "KARTENZAHLUNG", -6500, -900, Every::Sometimes, 30, "37010050", "4445556"},
    {"Apotheke am Markt", "Apotheke Rezept %3", "KARTENZAHLUNG", -4890, -690, Every::Sometimes, 5, "60050101", "9988776"},
    {"UNICEF Deutschland", "Spende %2 Kinderhilfe", "UEBERWEISUNG", -10000, -2500, Every::Sometimes, 2, "37020500", "300000"},
    {"Malerbetrieb Schulz", "Handwerker Rechnung %2-%3 Malerarbeiten", "UEBERWEISUNG", -98000, -42000, Every::Sometimes, 1, "60050101", "3344556"},
    {"Haftpflichtkasse Darmstadt", "Haftpflichtversicherung Beitrag %2", "SEPA-LASTSCHRIFT", -8450, -8450, Every::Year, 2, "50850150", "7788990"},
    {"Fachbuchhandlung Lehmann", "Fachbuch Rechnung %3", "UEBERWEISUNG", -6990, -2490, Every::Sometimes, 2, "60050101", "6655443"},
};

// The interest row has day 31, which puts it in December, and no bank code, which leaves its IBAN
// empty.
const Plan kSavingsPlans[] = {
    {"Erika Mustermann", "Umbuchung Sparrate %1", "UMBUCHUNG", 30000, 30000, Every::Month, 2, "60050101", "1234567890"},
    {"Finanzamt Stuttgart", "Vorauszahlung Einkommensteuer %2 Q StNr 99/123/45678", "UEBERWEISUNG", -45000, -45000, Every::Quarter, 10, "60000000", "60001530"},
    {"Stadtkasse Stuttgart", "Grundsteuer %2 Kassenzeichen 4711", "SEPA-LASTSCHRIFT", -13200, -13200, Every::Quarter, 15, "60050101", "2000001"},
    {"Gebaeudereinigung Blitz", "Reinigungsdienst Treppenhaus %1 %2", "SEPA-LASTSCHRIFT", -4500, -4500, Every::Month, 20, "60050101", "8800112"},
    {"Volksbank Beispielhausen", "Zinsen %2 Tagesgeld", "ZINSGUTSCHRIFT", 1250, 4890, Every::Year, 31, "", ""},
    {"Deutsches Rotes Kreuz", "Spende Katastrophenhilfe %2", "UEBERWEISUNG", -15000, -5000, Every::Sometimes, 1, "37020500", "5050500"},
};

bool fallsIn(const Plan& plan, int month)
{
    switch (plan.every) {
    case Every::Month:
        return true;
    case Every::Quarter:
        return month % 3 == 0;
    case Every::Year:
        // A yearly plan has no month of its own, so its day picks one: day 31 falls in December,
        // at the end of the year, and day 2 in January.
        return month == (plan.day > 28 ? 12 : 1);
    case Every::Sometimes:
        // Passes in each month, because generate() draws how many bookings there are, which may be
        // none.
        return true;
    }
    return false;
}

QString counterpartIban(const Plan& plan)
{
    return QLatin1String(plan.bankCode).isEmpty() ? QString()
                                                  : Iban::fromGermanAccount(QLatin1String(plan.bankCode), QLatin1String(plan.accountNumber));
}

// Uses the random generator only if the plan has a range of amounts. Making a fixed amount a range
// therefore shifts the draws of the entries after it, even with the same seed.
StatementEntry makeEntry(const Plan& plan, const QDate& date, QRandomGenerator& random, int serial)
{
    StatementEntry entry;
    entry.bookingDate = entry.valueDate = date;
    const qint64 low = qMin(plan.minCents, plan.maxCents);
    const qint64 high = qMax(plan.minCents, plan.maxCents);
    // bounded() excludes its limit, so the + 1 makes the upper end reachable: for -8900 to -1200
    // it draws 0 to 7700.
    entry.amount = EuroType::fromCents(low == high ? low : low + qint64(random.bounded(quint32(high - low + 1))));
    entry.person = QLatin1String(plan.person);
    entry.iban = counterpartIban(plan);
    entry.bookingText = QLatin1String(plan.bookingText);
    const QString monthName = QLocale(QLocale::German).standaloneMonthName(date.month());
    // Replaced by name and not with arg(), which fills the lowest marker present: in
    // "Kartenzahlung %3" the month name would land in %3.
    entry.purpose = QStringList{QString::fromLatin1(plan.purpose)
                                    .replace(QLatin1String("%1"), monthName)
                                    .replace(QLatin1String("%2"), QString::number(date.year()))
                                    .replace(QLatin1String("%3"), QString::number(serial))};
    // Date and serial padded to six digits: serial 42 on 5 March 2024 gives "240305000042". The
    // serial keeps references of the same day apart.
    entry.bankReference = QStringLiteral("%1%2").arg(date.toString(QStringLiteral("yyMMdd"))).arg(serial, 6, 10, QLatin1Char('0'));
    // The number comes from the name, so the debits of one creditor share a mandate within a run.
    if (entry.bookingText == QLatin1String("SEPA-LASTSCHRIFT"))
        entry.mandateId = QStringLiteral("M-%1").arg(qHash(entry.person) % 100000);
    return entry;
}

} // namespace

EuroType YearGenerator::openingBalance(Profile profile)
{
    // In cents: 2450.78 for the salary account, 12000.00 for the other.
    return EuroType::fromCents(profile == Profile::Salary ? 245078 : 1200000);
}

QVector<BankStatement> YearGenerator::generate(const QString& accountIban, int year, Profile profile, quint32 seed)
{
    QRandomGenerator random(seed);
    const Plan* plans = profile == Profile::Salary ? kSalaryPlans : kSavingsPlans;
    const int planCount = profile == Profile::Salary ? int(std::size(kSalaryPlans)) : int(std::size(kSavingsPlans));
    QVector<BankStatement> statements;
    // Runs on across the months, so a serial is not used twice in a year.
    int serial = 1;
    for (int month = 1; month <= 12; ++month) {
        BankStatement statement;
        statement.accountIban = Iban::normalized(accountIban);
        statement.statementId = QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        statement.openingDate = QDate(year, month, 1);
        const int days = statement.openingDate.daysInMonth();
        for (int p = 0; p < planCount; ++p) {
            const Plan& plan = plans[p];
            if (!fallsIn(plan, month))
                continue;
            // Day 30 gives 30 / 12 = 2 bookings and a third if the draw of 0 to 11 is below the
            // remainder 6, on average 2.5 a month. Day 60 gives exactly 5, but still uses up a
            // draw.
            if (plan.every == Every::Sometimes) {
                // About plan.day times a year, on random days.
                const int times = plan.day / 12 + (int(random.bounded(12)) < plan.day % 12 ? 1 : 0);
                // The day is an argument and so is drawn before makeEntry() draws the amount.
                for (int i = 0; i < times; ++i)
                    statement.entries.append(makeEntry(plan, QDate(year, month, 1 + int(random.bounded(days))), random, serial++));
                continue;
            }
            // Limits the day to the length of the month, as QDate would be invalid for a 31 April.
            statement.entries.append(makeEntry(plan, QDate(year, month, qMin(plan.day, days)), random, serial++));
        }
        // A direct debit the account holder had taken back.
        if (profile == Profile::Salary && month == 6) {
            StatementEntry original = makeEntry(kSalaryPlans[9], QDate(year, 6, 12), random, serial++);
            // Copied so that person, IBAN and purpose match the original. The opposite amount
            // makes the pair add up to zero, and the "R" ties the reference to the first booking.
            StatementEntry reversal = original;
            reversal.bookingDate = reversal.valueDate = QDate(year, 6, 14);
            reversal.amount = -original.amount;
            reversal.reversal = true;
            reversal.bookingText = QStringLiteral("STORNO");
            reversal.bankReference = QStringLiteral("%1R").arg(original.bankReference);
            statement.entries << original << reversal;
        }
        // Stable, so bookings of the same day keep the order of the plans: on the 1st the rent
        // stays ahead of the pension contribution.
        std::stable_sort(statement.entries.begin(), statement.entries.end(),
                         [](const StatementEntry& a, const StatementEntry& b) { return a.bookingDate < b.bookingDate; });
        statements.append(statement);
    }
    return statements;
}
