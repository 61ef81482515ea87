/*
 * Drives the bookkeeping of a case from end to end and compares what comes back with amounts
 * worked out by hand. A test sets up a CaseFixture, gives it the tax year 2017 where it books, and
 * reaches the accounts through the active project index, so the helpers below work on whichever
 * case is loaded at that moment. Bookings enter through Journal, the expense table, the turnover
 * takeover or an old form list, and are read back as posting lines, as balances and key figures
 * from Auswertung, or as row counts in the database. The case file tests save, drop or leave the
 * first case and load again, so that what they check can only come from the file. Slots ending in
 * _data supply the rows for the slot of the same name, which runs once for each row.
 */
#include "fenutest.h"

#include "casefilefixture.h"
#include "casefixture.h"

#include "accounts/booking/sks0001.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/buchungstabellen.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontenrahmen.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/kundencsv.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "base/log/vnlog.h"
#include "core/case/casefileconnection.h"
#include "core/case/casefileformat.h"
#include "core/case/casestore.h"
#include "core/text/csvreader.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Looks the accounts up on each call instead of keeping a pointer, because some tests delete the
// case and load another one halfway through; a stored pointer would still belong to the old case.
KontoGlobal* accounts()
{
    return GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

// The year comes from the case, so setTaxYear has to run before this; a day the month does not
// have gives an invalid QDate.
QDate day(int month, int dayOfMonth)
{
    return QDate(accounts()->getSteuerjahr(), month, dayOfMonth);
}

// "1200 S 119.00 0|8400 H 100.00 3|..." in the booking's order.
QString lines(const QVector<Buchungszeile>& zeilen)
{
    // One line reads account, side, amount, tax key: H for haben and S otherwise, the amount with
    // two decimals. The order is kept, so a comparison also fails when the tax line moves. A
    // booking without lines gives an empty string.
    QStringList shown;
    for (const Buchungszeile& line : zeilen)
        shown.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(line.konto)
                         .arg(line.haben ? "H" : "S")
                         .arg(line.betrag.getText(2, EuroType::Plain))
                         .arg(line.steuerschluessel));
    return shown.join(QLatin1Char('|'));
}

// Returns the number of the new booking, or 0 if the journal refuses it. The reasons are dropped
// (nullptr), so a refused booking in a test's preparation shows only later, as a wrong sum or
// count. Without a date it books on 1 March of the tax year.
qint64 book(unsigned konto, unsigned gegenkonto, double amount, int key = 0, const QDate& date = QDate())
{
    return Journal(*accounts()).buchen(
        BuchungsEingabe::einfach(date.isValid() ? date : day(3, 1), {}, QStringLiteral("Test"), konto, gegenkonto,
                                 EuroType(amount), key),
        nullptr);
}

// The table name is joined into the statement because SQL cannot bind an identifier as a
// parameter; pass plain table names only.
int rows(const QString& table)
{
    return accounts()->GetDBConnectKonto_Ptr()->value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

// The chart of accounts, the journal's rules, the evaluations and the
// accounts database in the case file.
class KontenTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, failed ones too, so a date
    // set through KontoText::setHeute does not carry over into the next run.
    void cleanup() { KontoText::setHeute(QDate()); }

    // Every income and expense account names a line of the Anlage EÜR and a
    // tax key that fits it; every tax account is an account of the chart.
    void programChartIsWhole()
    {
        const Kontenrahmen& chart = Kontenrahmen::instance();
        QCOMPARE(chart.name(), QStringLiteral("EKR03"));
        for (const Kontenrahmen::Kategorie& category : chart.kategorien()) {
            QVERIFY(!category.konten.isEmpty());
            // From 4000 on the number decides the kind: below 5000 a category must be income, from
            // 5000 on it must not be. Category 5903, for example, fails here if it is marked
            // Einnahmen. Below 4000 only balance categories may stand.
            if (category.nummer >= 4000)
                QCOMPARE(category.art == Kontenrahmen::Art::Einnahmen, category.nummer < 5000);
            else
                QCOMPARE(category.art, Kontenrahmen::Art::Bestand);
            // Comparing the two truth values checks both directions: an income or expense account
            // without a line of the form fails, and so does a balance account that names one.
            for (const Kontenrahmen::KontoDef& account : category.konten)
                QCOMPARE(EuerZeilen::instance().zeile(account.kennzahl) != nullptr, category.art != Kontenrahmen::Art::Bestand);
        }
        // Other tests here lean on some of these: 1200 is the bank side of most bookings, 1000 the
        // cash side of entries from older files, 1360 takes turnovers without a category.
        for (const unsigned money : {1000u, 1200u, 1360u, 1800u, 1890u})
            QCOMPARE(chart.kategorieOf(money)->art, Kontenrahmen::Art::Bestand);
        // A key with tax account 0 has no account to post tax to and is let through; for the
        // others a missing account would leave the split-off tax without a place in the chart.
        for (const Kontenrahmen::Steuerschluessel& key : chart.steuerschluessel())
            QVERIFY(key.steuerkonto == 0 || chart.hasKonto(key.steuerkonto));
        // The account number does not tell the category: 4851 stands in 5903, and evaluations()
        // finds its amount among the deductions, not the expenses.
        QCOMPARE(chart.kategorieOf(4851)->nummer, 5903u);
        QVERIFY(!chart.hasKonto(9999));
        // turnoversArePostedOnce relies on this mapping: a bank booking of category 2100300 is
        // posted on 4210, and one of 1100100 is split with key 3.
        QCOMPARE(KategorieKonten::instance().ziel(QStringLiteral("2100300")).konto, 4210u);
        QCOMPARE(KategorieKonten::instance().ziel(QStringLiteral("1100100")).steuerschluessel, 3);
        QVERIFY(!StandardVorlagen::instance().vorlagen(QStringLiteral("EKR03")).isEmpty());
    }

    void chartFaults_data()
    {
        // Each text holds one fault, and the expected message begins with the number of the line
        // where it is noticed. Fields are separated by tabs.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("account before a category") << QByteArray("konto\t1\t0\t0\tA\n") << QStringLiteral("1: Konto vor der ersten Kategorie");
        QTest::newRow("category twice") << QByteArray("kategorie\t4000\tEinnahmen\tA\nkategorie\t4000\tAusgaben\tB\n")
                                        << QStringLiteral("2: Kategorie 4000 doppelt");
        QTest::newRow("account twice") << QByteArray("kategorie\t4000\tEinnahmen\tA\nkonto\t1\t112\t0\tX\nkonto\t1\t112\t0\tY\n")
                                       << QStringLiteral("3: Konto 1 doppelt");
        QTest::newRow("unknown kind") << QByteArray("# ok\n\nkategorie\t4000\tSonstiges\tA\n")
                                      << QStringLiteral("3: Zeile passt nicht zum Format");
        QTest::newRow("no number") << QByteArray("kategorie\tvier\tEinnahmen\tA\n") << QStringLiteral("1: Zeile passt nicht zum Format");
        // The account line has four fields where a complete one has five: word, number, line of
        // the form, tax key and name. Here B stands where the key belongs.
        QTest::newRow("account without key") << QByteArray("kategorie\t1\tBestand\tA\nkonto\t2\t0\tB\n")
                                             << QStringLiteral("2: Zeile passt nicht zum Format");
        QTest::newRow("key of no kind") << QByteArray("schluessel\t3\tMwSt\t19\t1776\t81\t0\tX\n")
                                        << QStringLiteral("1: Zeile passt nicht zum Format");
        // The second line differs in rate, account and name; it is still a duplicate because the
        // key number 3 is taken.
        QTest::newRow("key twice") << QByteArray("schluessel\t3\tUSt\t19\t1776\t81\t0\tX\nschluessel\t3\tUSt\t7\t1771\t86\t0\tY\n")
                                   << QStringLiteral("2: Steuerschlüssel 3 doppelt");
    }
    void chartFaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, fault);
        // The whole list is compared, so the reader must report exactly one fault; a follow-up
        // message caused by the first one would fail the row.
        QStringList errors;
        Kontenrahmen::read(text, &errors);
        QCOMPARE(errors, QStringList{fault});
    }

    // One booking in the simple form: refused at its field with the reason,
    // or booked with the tax split off onto the tax account of its key.
    void bookingRules_data()
    {
        // An empty field column means that the booking must succeed with the given lines;
        // otherwise it names the one field that must carry the reason, and the lines column stays
        // empty.
        QTest::addColumn<unsigned>("konto");
        QTest::addColumn<unsigned>("gegenkonto");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("smallBusiness");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lines");
        const int year = 2017;
        const QDate march(year, 3, 1);
        // The amount entered is gross: 119.00 at 19 % gives 100.00 net on 8400 and 19.00 tax on
        // 1776. The bank line keeps the full amount and key 0.
        QTest::newRow("income with output tax") << 1200u << 8400u << "119,00" << 3 << march << false << QString()
                                                << "1200 S 119.00 0|8400 H 100.00 3|1776 H 19.00 3";
        // The form has one key for both accounts. It ends up on 8300, which takes tax, although
        // the bank account is entered first: 107.00 at 7 % becomes 100.00 and 7.00.
        QTest::newRow("key given on the bank side goes to the income") << 1200u << 8300u << "107,00" << 2 << march << false
                                                                        << QString() << "1200 S 107.00 0|8300 H 100.00 2|1771 H 7.00 2";
        // The tax line comes directly after the net line it was split from, so here it stands
        // before the counter-account and not at the end: 11.90 gives 10.00 and 1.90.
        QTest::newRow("expense with input tax") << 4930u << 1000u << "11,90" << 9 << march << false << QString()
                                                << "4930 S 10.00 9|1576 S 1.90 9|1000 H 11.90 0";
        // 10.00 / 1.07 is 9.3457..., rounded to 9.35, which leaves 0.65 for the tax. Both parts
        // must add up to the gross amount again, or the booking would not balance.
        QTest::newRow("rounded to the cent") << 4940u << 1200u << "10,00" << 8 << march << false << QString()
                                             << "4940 S 9.35 8|1571 S 0.65 8|1200 H 10.00 0";
        QTest::newRow("no key") << 4210u << 1200u << "350,00" << 0 << march << false << QString() << "4210 S 350.00 0|1200 H 350.00 0";
        QTest::newRow("small business without tax") << 1200u << 8195u << "500,00" << 0 << march << true << QString()
                                                     << "1200 S 500.00 0|8195 H 500.00 0";
        // From here on the rows are refusals. Each has one fault and is otherwise bookable, so the
        // reason can only come from the rule under test.
        QTest::newRow("a key between money accounts") << 1200u << 1000u << "50,00" << 3 << march << false << "steuerschluessel" << "";
        QTest::newRow("output tax on an expense") << 4930u << 1200u << "50,00" << 3 << march << false << "steuerschluessel" << "";
        QTest::newRow("a key for a small business") << 1200u << 8400u << "119,00" << 3 << march << true << "steuerschluessel" << "";
        QTest::newRow("account outside the chart") << 9999u << 1200u << "50,00" << 0 << march << false << "konto" << "";
        QTest::newRow("counter-account outside the chart") << 4930u << 1234u << "50,00" << 0 << march << false << "gegenkonto" << "";
        QTest::newRow("date before the booking year") << 4930u << 1200u << "50,00" << 0 << QDate(2016, 12, 31) << false << "datum" << "";
        QTest::newRow("date after the booking year") << 4930u << 1200u << "50,00" << 0 << QDate(2018, 1, 1) << false << "datum" << "";
        // The lock date itself is already closed: the test locks up to 31 January, and a booking
        // on that very day is refused.
        QTest::newRow("on the lock date") << 4930u << 1200u << "50,00" << 0 << QDate(year, 1, 31) << false << "datum" << "";
        QTest::newRow("zero") << 4930u << 1200u << "0,00" << 0 << march << false << "betrag" << "";
    }
    void bookingRules()
    {
        QFETCH(unsigned, konto);
        QFETCH(unsigned, gegenkonto);
        QFETCH(QString, amount);
        QFETCH(int, key);
        QFETCH(QDate, date);
        QFETCH(bool, smallBusiness);
        QFETCH(QString, field);
        QFETCH(QString, lines);
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        accounts()->setUstPflicht(!smallBusiness);
        // Set before the booking because buchen checks the date against it. Rows dated 1 March lie
        // after the lock and are not touched by it.
        accounts()->setFestgeschriebenBis(QDate(2017, 1, 31));
        Journal journal(*accounts());
        FeldFehler reasons;
        const qint64 number = journal.buchen(
            BuchungsEingabe::einfach(date, QStringLiteral("B1"), QStringLiteral("Test"), konto, gegenkonto, EuroType::fromText(amount), key),
            &reasons);
        // Compares the full set of fields: a successful booking must leave no reason behind, and a
        // refused one must name its field and no other.
        QCOMPARE(reasons.keys(), field.isEmpty() ? QStringList() : QStringList{field});
        QCOMPARE(number != 0, field.isEmpty());
        if (number != 0) {
            const Buchung stored = journal.buchung(number);
            // The helper needs the leading :: because QFETCH has declared a local variable named
            // lines, which hides it.
            QCOMPARE(::lines(stored.zeilen), lines);
            // What the user entered comes back gross.
            QCOMPARE(stored.eingabe().positionen.size(), 2);
            // The sum is that of one side, not of all lines: 1200 S 119.00 against 8400 H 100.00
            // and 1776 H 19.00 gives 119.00. The stored tax line is folded back into its net line,
            // which is why three lines come back as two positions.
            QCOMPARE(stored.summe(), EuroType::fromText(amount));
        }
    }

    // A booking of several lines must balance; the reason names both sides.
    void unbalancedSplitIsRefused()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        BuchungsEingabe entry;
        entry.datum = day(5, 2);
        // The second value of a position is the side, true for haben. Debit is 80 + 30 = 110
        // against 100 on the credit side, which are the two figures in the expected message.
        entry.positionen = {{4930, false, EuroType(80.0), 0}, {4920, false, EuroType(30.0), 0}, {1200, true, EuroType(100.0), 0}};
        FeldFehler reasons;
        QCOMPARE(Journal(*accounts()).buchen(entry, &reasons), 0);
        // The reason is filed under the list of positions as a whole, since no single line can be
        // blamed for the difference.
        QCOMPARE(reasons.value(QStringLiteral("positionen")),
                 QStringLiteral("Die Buchung ist nicht ausgeglichen: Soll 110,00 €, Haben 100,00 €."));
        // Only the bank line changes, to 110, and the same entry is then accepted; this shows that
        // the imbalance was the sole ground for the refusal.
        entry.positionen[2].betrag = EuroType(110.0);
        QVERIFY(Journal(*accounts()).buchen(entry, &reasons) != 0);
    }

    // A booking on or before the lock date never changes or goes: a change
    // reverses it and books the change anew; the evaluation counts only the
    // new one. An open booking changes in place.
    void lockedBookingChangesByReversal()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        const qint64 may = book(4930, 1200, 119.0, 9, day(5, 10));
        const qint64 june = book(4920, 1200, 50.0, 0, day(6, 30));
        Journal journal(*accounts());
        FeldFehler reasons;
        // Nothing is locked yet, so the change overwrites the booking and returns the same number.
        // The lock below has to come after this and after both bookings, or they would be refused
        // themselves.
        QCOMPARE(journal.aendern(june, BuchungsEingabe::einfach(day(6, 30), {}, {}, 4920, 1200, EuroType(60.0), 0), &reasons), june);

        accounts()->setFestgeschriebenBis(day(12, 31));
        QString reason;
        QVERIFY(!journal.loeschen(may, &reason));
        QCOMPARE(reason, QStringLiteral("Die Buchung %1 ist festgeschrieben; sie kann nur storniert werden.").arg(may));
        // For a locked booking aendern returns the number of the newly made booking, not the one
        // passed in. The caller has to go on with the returned number.
        const qint64 changed = journal.aendern(may, BuchungsEingabe::einfach(day(5, 10), {}, {}, 4930, 1200, EuroType(238.0), 9), &reasons);
        QVERIFY2(changed > june, qPrintable(QStringList(reasons.values()).join(' ')));
        const QVector<Buchung> all = journal.buchungen();
        // The two bookings from the start plus the reversal and the new version; the open change
        // of June added none.
        QCOMPARE(all.size(), 4);
        const Buchung original = journal.buchung(may);
        QVERIFY(original.storniert);
        QCOMPARE(::lines(original.zeilen), QStringLiteral("4930 S 100.00 9|1576 S 19.00 9|1200 H 119.00 0"));
        // The reversal is made immediately before the new version, so its number is one lower. Its
        // lines repeat accounts, amounts and keys of the original with the sides swapped.
        const Buchung reversal = journal.buchung(changed - 1);
        QVERIFY(reversal.storno);
        QCOMPARE(reversal.stornoVon, may);
        QCOMPARE(::lines(reversal.zeilen), QStringLiteral("4930 H 100.00 9|1576 H 19.00 9|1200 S 119.00 0"));
        // Original, reversal and new version add up to the new version alone: 100 - 100 + 200 =
        // 200 on 4930 and 19 - 19 + 38 = 38 on 1576.
        const QHash<unsigned, EuroType> sums = Auswertung(*accounts()->GetDBConnectKonto_Ptr(), 2017).salden();
        QCOMPARE(sums.value(4930), EuroType(200.0));
        QCOMPARE(sums.value(1576), EuroType(38.0));
        // A new booking into the locked year is refused at its date.
        QCOMPARE(book(4930, 1200, 10.0, 0, day(6, 30)), 0);
        // A reversal cannot be reversed in turn; the way on is a new booking.
        QVERIFY(!journal.stornieren(changed - 1, &reason));
    }

    // Text typed into a booking's fields is read or refused at its field.
    void enteredTextsAreChecked_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("small");
        QTest::newRow("well formed") << "1.234,50" << "03.04.2017" << "4930" << QStringList() << false;
        QTest::newRow("small business") << "1.234,50" << "03.04.2017" << "4930" << QStringList() << true;
        QTest::newRow("amount with a letter") << "1.234,5x" << "03.04.2017" << "4930" << QStringList{"betrag"} << false;
        QTest::newRow("no date") << "12,00" << "33.04.2017" << "4930" << QStringList{"datum"} << false;
        // 8400 is in the chart, but this table takes expenses only, so the account is refused here
        // although the journal itself would know it.
        QTest::newRow("an income account") << "12,00" << "03.04.2017" << "8400" << QStringList{"konto"} << false;
        QTest::newRow("no account") << "12,00" << "03.04.2017" << "Miete" << QStringList{"konto"} << false;
    }
    void enteredTextsAreChecked()
    {
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, account);
        QFETCH(QStringList, fields);
        QFETCH(bool, small);
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        accounts()->setUstPflicht(!small);
        BuchungenTabelle expenses(*accounts(), BuchungenTabelle::Art::Ausgaben);
        // An id of 0 asks for a new booking. speichern puts the number of the booking into it and
        // leaves 0 if a field is refused.
        qint64 id = 0;
        // All values arrive as text, as typed. The payment account is given with its name, "1200
        // Bank", and is booked as 1200; the tax key is left empty on purpose.
        const FeldFehler reasons = expenses.speichern(id, {{"datum", date}, {"konto", account}, {"zahlungskonto", "1200 Bank"},
                                                           {"betrag", amount}, {"steuerschluessel", ""}});
        QCOMPARE(reasons.keys(), fields);
        QCOMPARE(id != 0, fields.isEmpty());
        // 1234.50 / 1.19 is 1037.394..., so 1037.39 net and 197.11 tax, together 1234.50 again.
        // The small business posts the full amount with key 0.
        if (fields.isEmpty()) {
            // The key comes from the account: 4930 takes input tax 19 %; a
            // small business books without tax.
            QCOMPARE(::lines(Journal(*accounts()).buchung(id).zeilen),
                     small ? QStringLiteral("4930 S 1234.50 0|1200 H 1234.50 0")
                           : QStringLiteral("4930 S 1037.39 9|1576 S 197.11 9|1200 H 1234.50 0"));
            // The table shows one row per booking, not per posting line, although this booking has
            // two or three of them.
            QCOMPARE(expenses.zeilen().size(), 1);
        }
    }

    // The profit is income less expenses, by the lines of the Anlage EÜR;
    // the key figures of the VAT follow the period.
    void evaluations()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        // Net and tax of the entries with a key: 1000 + 190, 100 + 7 and 200 + 38. The later ones
        // carry no key and count in full.
        book(1200, 8400, 1190.0, 3, day(1, 10));
        book(1200, 8300, 107.0, 2, day(2, 10));
        book(4930, 1200, 238.0, 9, day(2, 20));
        book(4210, 1200, 400.0, 0, day(4, 1));
        book(1780, 1200, 100.0, 0, day(4, 10));
        book(4851, 1200, 1000.0, 0, day(5, 1));
        book(4654, 1200, 30.0, 0, day(5, 2));
        const Auswertung evaluation(*accounts()->GetDBConnectKonto_Ptr(), 2017);
        const Auswertung::Euer result = evaluation.euer();
        QCOMPARE(result.kennzahlen.value(112), EuroType(1100.0));
        QCOMPARE(result.kennzahlen.value(140), EuroType(197.0));
        QCOMPARE(result.kennzahlen.value(229), EuroType(200.0));
        QCOMPARE(result.kennzahlen.value(185), EuroType(38.0));
        QCOMPARE(result.kennzahlen.value(165), EuroType(30.0));
        QCOMPARE(result.einnahmen, EuroType(1297.0));
        QCOMPARE(result.ausgaben, EuroType(200.0 + 38.0 + 400.0 + 100.0));
        QCOMPARE(result.abzuege, EuroType(1000.0));
        // The deductions are kept apart from the expenses and subtracted separately, and the
        // result may be negative: 1297 - 738 - 1000 = -441.
        QCOMPARE(result.gewinn, EuroType(1297.0 - 738.0 - 1000.0));

        // The arguments are year, month and quarter, with 0 for the one not used. The first
        // quarter covers the three bookings that carry a tax key.
        const QMap<int, EuroType> first = evaluation.kennzahlen(Zeitraum::periode(2017, 0, 1));
        QCOMPARE(first.value(81), EuroType(1000.0));
        QCOMPARE(first.value(86), EuroType(100.0));
        QCOMPARE(first.value(66), EuroType(38.0));
        // Output tax less input tax: 190 + 7 - 38 = 159.
        QCOMPARE(first.value(83), EuroType(190.0 + 7.0 - 38.0));
        const QMap<int, EuroType> january = evaluation.kennzahlen(Zeitraum::periode(2017, 1, 0));
        QCOMPARE(january.value(81), EuroType(1000.0));
        QCOMPARE(january.value(86), EuroType());
        // The second quarter holds only bookings without a key, so nothing is due; the 100 posted
        // on 1780 in April do not enter this figure.
        QCOMPARE(evaluation.kennzahlen(Zeitraum::periode(2017, 0, 2)).value(83), EuroType());

        // The categories the tax meter reads sum the journal.
        QVector<KategorieMitKonten> categories;
        GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        KontoGlobal::getKategorienListe(categories);
        for (const KategorieMitKonten& category : categories) {
            for (const Konto& account : category.konten) {
                // Balances are debit less credit, so income appears negative: 1000 net on the
                // credit side of 8400 is -1000.
                if (account.nummer == 8400)
                    QCOMPARE(account.betrag, EuroType(-1000.0));
            }
        }
    }

    // The test run's checks: the profit of the EÜR lines agrees with the
    // postings; every booking balances and names accounts of the chart; a
    // table other than the journal is refused.
    void testRunChecks()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        KvoPlatformApi::LogCapture log;
        // Has to run before bookkeeping(), because the call is meant to meet a case without
        // accounts: the check then fails and logs why, instead of comparing nothing with nothing.
        QVERIFY(!fixture.steuer()->Kont()->testCompGewinn());
        QVERIFY(log.contains(QStringLiteral("Gewinnvergleich: der Fall hat keine Buchhaltung.")));
        accounts()->bookkeeping();
        book(1200, 8400, 1190.0, 3);
        book(4930, 1200, 238.0, 9);
        book(4654, 1200, 30.0, 0);
        // Empties the log so that the count of errors below covers only the checks that have to
        // pass.
        log.clear();
        QVERIFY(fixture.steuer()->Kont()->testCompGewinn());
        QVERIFY(accounts()->verifyBuchungen(QString(), QStringLiteral("eurVerbucht")));
        QCOMPARE(log.count(QStringLiteral("ERROR")), 0);

        KontoDB* db = accounts()->GetDBConnectKonto_Ptr();
        QSqlQuery query = db->query();
        // Written straight into the table because the journal would refuse such a booking. The
        // first line belongs to booking 1, which no longer balances after this.
        QVERIFY(db->exec(query, QStringLiteral("UPDATE eurVerbuchtBuchungszeilen SET Betrag = Betrag + 1 WHERE ID = "
                                               "(SELECT MIN(ID) FROM eurVerbuchtBuchungszeilen)")));
        // Changes only the account and no amount, so the last booking still balances. The two
        // statements thus cause one fault each, of different kinds, which gives the two errors
        // counted below.
        QVERIFY(db->exec(query, QStringLiteral("UPDATE eurVerbuchtBuchungszeilen SET Gegenkonto = 9999 WHERE ID = "
                                               "(SELECT MAX(ID) FROM eurVerbuchtBuchungszeilen)")));
        QVERIFY(!accounts()->verifyBuchungen(QStringLiteral("Prüfung: "), QStringLiteral("eurVerbucht")));
        QCOMPARE(log.count(QStringLiteral("ERROR")), 2);
        QVERIFY(log.contains(QStringLiteral("Prüfung: Buchung 1 ist nicht ausgeglichen")));
        QVERIFY(log.contains(QStringLiteral("nennt das Konto 9999, das der Kontenplan nicht kennt.")));
        QVERIFY(!accounts()->verifyBuchungen(QString(), QStringLiteral("eurVerbucht; DROP TABLE eurVerbucht")));
        // The three bookings are still there, so the second statement hidden in the table name was
        // not carried out.
        QCOMPARE(rows(QStringLiteral("eurVerbucht")), 3);
    }

    // The case's bank bookings become turnovers once, and each is posted once,
    // on the account of its category (1360 without one).
    void turnoversArePostedOnce()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        Umsatzuebernahme takeover(*accounts());
        // The last field is the category, which decides the account. The sign is the direction of
        // the money: negative leaves the bank account, positive arrives there.
        const QList<UmsatzSatz> records{
            {"BANK", "K1", "b1", day(2, 1), EuroType(-350.0), "Vermieter", "Miete", "2100300"},
            {"BANK", "K1", "b2", day(2, 3), EuroType(1190.0), "Kunde", "Rechnung 1", "1100100"},
            {"BANK", "K1", "b3", day(2, 4), EuroType(-20.0), "Unbekannt", "?", ""}};
        // updateUmsatz receives the first free key and returns the next one that is free
        // afterwards, here three further on.
        const qint64 next = getMaxKey(accounts()->GetDBConnectKonto_Ptr(), QStringLiteral("eurUmsatz")) + 1;
        QCOMPARE(takeover.updateUmsatz(next, records), next + 3);
        // The same records a second time use up no keys, so the value passed in comes back
        // unchanged. Without this, each new takeover of the bank data would double the turnovers.
        QCOMPARE(takeover.updateUmsatz(next + 3, records), next + 3);
        QCOMPARE(takeover.buchen(), 3);
        // Returns the number of turnovers posted by this call; the second run finds none left.
        QCOMPARE(takeover.buchen(), 0);
        // The receipt of 1190 is split into 1000 on 8400 and 190 on 1776. The bank ends at 1190 -
        // 350 - 20 = 820, and the 20 without a category wait on 1360.
        const QHash<unsigned, EuroType> sums = Auswertung(*accounts()->GetDBConnectKonto_Ptr(), 2017).salden();
        QCOMPARE(sums.value(4210), EuroType(350.0));
        QCOMPARE(sums.value(8400), EuroType(-1000.0));
        QCOMPARE(sums.value(1776), EuroType(-190.0));
        QCOMPARE(sums.value(1360), EuroType(20.0));
        QCOMPARE(sums.value(1200), EuroType(1190.0 - 370.0));
        // All three records name the same bank and account, so one bank connection is created for
        // them and not three.
        QCOMPARE(rows(QStringLiteral("eurBankverbindung")), 1);
    }

    // Older files kept bookings as a form list: a load moves each into the
    // journal against the cash account and drops the list; every table of
    // the accounts database goes into the case file and comes back.
    void caseFileKeepsTheAccounts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.eur2018"));
        {
            CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
            fixture.steuer()->setProgramMode(0x200);
            // The four entries cover income, an expense, a negative expense and an account that is
            // not in the chart. The last one is left out by the load, so three bookings are
            // expected.
            const QList<QPair<unsigned, double>> entries{{8400, 1000}, {4930, 80}, {4930, -30}, {9999, 5}};
            int number = 1;
            for (const auto& entry : entries) {
                // This path is the field path of the entry and hides the file path outside the
                // loop. The counter moves on here, before it is used as the day: entry {1} is
                // dated 2 February, entry {2} the 3rd.
                const QString path = QStringLiteral("Kont_[M]\\Eur0000_\\Eur0001_{%1}\\").arg(number++);
                fixture.set(path + QStringLiteral("eur1_Datum"), DatenTyp(QDate(2017, 2, number)));
                fixture.set(path + QStringLiteral("eur1_Konto"), DatenTyp(entry.first));
                fixture.set(path + QStringLiteral("eur1_Betrag"), DatenTyp::amount(entry.second));
            }
            QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        }
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        QVERIFY(!GetSteuerPtr(ProjektIndex::defaultIndex())->GetDB(QStringLiteral("Kont_[M]\\Eur0000_")));
        const QVector<Buchung> bookings = Journal(*accounts()).buchungen();
        QCOMPARE(bookings.size(), 3);
        QCOMPARE(::lines(bookings.at(0).zeilen), QStringLiteral("1000 S 1000.00 0|8400 H 1000.00 0"));
        // A negative amount is stored positive with the sides swapped: -30 on 4930 becomes a
        // credit there and a debit on the cash account.
        QCOMPARE(::lines(bookings.at(2).zeilen), QStringLiteral("1000 S 30.00 0|4930 H 30.00 0"));
        // The old entries are moved without splitting off tax, so the profit is 1000 - 80 + 30 =
        // 950.
        QCOMPARE(Auswertung(*accounts()->GetDBConnectKonto_Ptr(), 2017).euer().gewinn, EuroType(950.0));

        // A row in every table survives a save and a load.
        KontoDB* db = accounts()->GetDBConnectKonto_Ptr();
        QSqlQuery query = db->query();
        // The statements list no columns, so each row must match its table in number and order of
        // columns. A table that gains a column makes its insert fail here until the row is
        // extended.
        for (const char* insert : {"INSERT INTO eurBankverbindung VALUES (1, 'Giro', '1', 'Bank', '', 'DE', '', '', '', 1, '', 0, 2, 1200, 'S', 'K')",
                                   "INSERT INTO eurUmsatz VALUES (1, 1, '2017-01-02', -500, 'A', 'B', '2100300', 'S', 'x', 0)",
                                   "INSERT INTO eurBuchungsvorlage VALUES (1, 'Miete', 4210, 1200, 35000, 0, 'Miete', 1, '2017-02-01', '', 1)",
                                   "INSERT INTO eurSaldovortrag VALUES (1, 2017, 1200, 150000)",
                                   "INSERT INTO eurAnlage VALUES (1, 'Rechner', 490, 4830, '2017-03-15', 120000, 3, '')",
                                   "INSERT INTO eurFahrzeug VALUES (1, 'Kombi', 'L-AB 1', 3599000, 1, 12)",
                                   "INSERT INTO eurKunde VALUES (1, 'Kunde', 'Weg 1', '04109', 'Leipzig', 'DE', '', '')",
                                   "INSERT INTO eurRechnung VALUES (1, 'R-1', 1, '2017-03-01', '2017-03-15', 11900, 8400, 3, 'Satz', '', 1200, 0)",
                                   "INSERT INTO eurRechnungsart VALUES (1, 'Beratung', 8400, 3, 30)",
                                   "INSERT INTO eurErinnerung VALUES (1, 2, 1, '2017-03-15', 'R-1 fällig', 0)",
                                   "INSERT INTO eurKassenabschluss VALUES (1, 1000, '2017-01-31', 0)"})
            QVERIFY(db->exec(query, QLatin1String(insert)));
        accounts()->setFestgeschriebenBis(QDate(2017, 1, 31));
        QMap<QString, int> before;
        // The tables come from the format's own list. A table added there without a row above
        // stops at the check for more than 0, since an empty table would prove nothing about the
        // save.
        for (const CaseFileFormat::TableStatement& table : CaseFileFormat::accountsTables()) {
            before.insert(QLatin1String(table.name), rows(QLatin1String(table.name)));
            QVERIFY2(before.value(QLatin1String(table.name)) > 0, table.name);
        }
        QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        // Drops the case from memory so that the rows counted next can only come from the file. db
        // was taken from the case deleted here, so the checks below go through accounts() again.
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QCOMPARE(CaseStore::load(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QCOMPARE(rows(it.key()), it.value());
        QCOMPARE(accounts()->getKontenplanName(), QStringLiteral("EKR03"));
        QCOMPARE(Journal(*accounts()).buchungen().size(), 3);
    }

    // A save while a change of the bookkeeping is under way (its transaction
    // open, as behind a dialog) fails rather than write half of it, and
    // leaves the file as it was; once the change is whole the save takes it.
    void aSaveInsideAChangeWritesNoHalfOfIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("halb.eur2018"));
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        KontoDB* db = accounts()->bookkeeping();
        // The first save, with no change open, provides the file whose bytes are compared after
        // the failed save.
        QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        const QByteArray saved = CaseFileFixture::contentsOf(path);
        {
            // The block limits the life of the transaction: the save inside it meets the open
            // change, the save after it does not.
            CaseWorkingCopy::Transaction change(*db);
            QSqlQuery query = db->query();
            QVERIFY(db->exec(query, QStringLiteral("INSERT INTO eurKunde VALUES (1, 'Kunde', 'Weg 1', '04109', 'Leipzig', "
                                                   "'DE', '', '')")));
            // The caller learns of the refusal through the return code, and the file must be the
            // same byte for byte, so it is not even rewritten with its old content.
            QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), int(CaseFileWriteFailed));
            QCOMPARE(CaseFileFixture::contentsOf(path), saved);
            QVERIFY(change.commit());
        }
        QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QCOMPARE(CaseStore::load(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        // The customer inserted inside the transaction is in the reloaded case, so the refused
        // save did not cost the change anything.
        QCOMPARE(rows(QStringLiteral("eurKunde")), 1);
    }

    // The customers for form letters: what our CSV reader reads back, in
    // the order of the customer table, a text that a spreadsheet would take
    // as a formula kept as text; a file that cannot be replaced stays as it was.
    void customersAsCsvForFormLetters()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        KontoDB* db = accounts()->bookkeeping();
        QSqlQuery query = db->query();
        // The name holds both a semicolon and quotation marks, which would break the columns apart
        // if they were not quoted in the file.
        QVERIFY(db->exec(query, QStringLiteral("INSERT INTO eurKunde VALUES (1, 'Zander; \"Söhne\"', 'Weg 1', '04109', "
                                               "'Leipzig', 'DE', 'DE123456789', 'a@b.de')")));
        // The line break in the street must not start a new record, and the city begins with an
        // equals sign, as a formula would.
        QVERIFY(db->exec(query, QStringLiteral("INSERT INTO eurKunde VALUES (2, 'Ärztehaus', 'Zwei\nZeilen', '', '=SUMME(A1)', "
                                               "'DE', '', '')")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kunden.csv"));
        QString error;
        // Returns the number of customers written, or -1 on failure as below, so an empty customer
        // table and a failed write can be told apart.
        QCOMPARE(KundenCsv::write(*accounts(), path, &error), 2);
        const CsvTable table = CsvReader::read(path);
        QVERIFY(table.errors.isEmpty());
        QCOMPARE(table.header.at(0), QStringLiteral("Name"));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows.at(0).at(0), QStringLiteral("Zander; \"Söhne\""));
        // The ID column of the table is not exported, so the name is column 0 and the e-mail
        // address, the eighth value of the insert, is column 6.
        QCOMPARE(table.rows.at(0).at(6), QStringLiteral("a@b.de"));
        QCOMPARE(table.rows.at(1).at(0), QStringLiteral("Ärztehaus"));
        QCOMPARE(table.rows.at(1).at(1), QStringLiteral("Zwei\nZeilen"));
        // The writer puts an apostrophe before the text. It is part of the content and comes back
        // when read, so a program that reads the file must expect it.
        QCOMPARE(table.rows.at(1).at(3), QStringLiteral("'=SUMME(A1)"));

        // A directory under the target name is a target that cannot be replaced by a file, so the
        // write has to fail without relying on access rights.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
        QCOMPARE(KundenCsv::write(*accounts(), dir.filePath(QStringLiteral("ordner")), &error), -1);
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ordner"))).isDir());
    }

    // A file written before the program kept the accounts loads without
    // them; the case then has no bookkeeping.
    void olderFileLoadsWithoutTables()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alt.eur2018"));
        {
            CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
            QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        }
        {
            // Makes an older file out of a new one by dropping the accounts tables. The connection
            // lives only in this block, so it is closed before the case is loaded.
            CaseFileConnection file(path, CaseFileConnection::ReadWrite);
            for (const CaseFileFormat::TableStatement& table : CaseFileFormat::accountsTables())
                QVERIFY(file.exec(QByteArray("DROP TABLE ").append(table.name).constData()));
        }
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        // Missing tables are no load error: the load returns 0, and the case simply has no
        // accounts database and no chart name.
        QVERIFY(!accounts()->hasDatabase());
        QVERIFY(accounts()->getKontenplanName().isEmpty());
    }

    // A case without books loads without a working copy; one row in any one
    // table of the accounts, the first, one between or the last, brings the
    // working copy with that row.
    void aRowInAnyTableBringsTheBooks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        // The empty table name marks the row without an insert; for it the load must not create a
        // database.
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("first") << "eurEinstellung" << "INSERT INTO eurEinstellung VALUES ('Kontenplan', 'EKR03')";
        QTest::newRow("between") << "eurKunde" << "INSERT INTO eurKunde VALUES (1, 'Kunde', 'Weg 1', '04109', 'Leipzig', 'DE', '', '')";
        QTest::newRow("last") << "eurKassenabschluss" << "INSERT INTO eurKassenabschluss VALUES (1, 1000, '2017-01-31', 0)";
    }
    void aRowInAnyTableBringsTheBooks()
    {
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("eine.eur2018"));
        {
            CaseFixture fixture;
            fixture.steuer()->setTaxYear(2017);
            QCOMPARE(CaseStore::save(path, ProjektIndex::defaultIndex()), 0);
        }
        if (!insert.isEmpty()) {
            // The row is written directly into the file, past the journal, so that exactly one
            // table has content. The block closes the connection before the load.
            CaseFileConnection file(path, CaseFileConnection::ReadWrite);
            QVERIFY(file.exec(insert.toUtf8().constData()));
        }
        CaseFixture loaded;
        QCOMPARE(CaseStore::load(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        // Holds in both directions: a single row is enough to bring the database, and without one
        // there must be none.
        QCOMPARE(accounts()->hasDatabase(), !table.isEmpty());
        if (!table.isEmpty())
            QCOMPARE(rows(table), 1);
    }

    // The form check of account fields still takes accounts of the chart only.
    void accountFieldChecksTheChart()
    {
        // The catalogue describes a list entry once, under the placeholder {n}; the stored entries
        // carry a number there, such as {1}.
        const RecordDef* bookings = FormCatalog::instance().record(QStringLiteral("Kont_[M]\\Eur0000_\\Eur0001_{n}"));
        QVERIFY(bookings);
        QVERIFY(FieldCheck::check(*bookings->field(QStringLiteral("eur1_Konto")), QStringLiteral("8400")).ok);
        // 8401 lies right beside the valid 8400, so a check by range or by number of digits would
        // let it through; only a lookup in the chart refuses it.
        QVERIFY(!FieldCheck::check(*bookings->field(QStringLiteral("eur1_Konto")), QStringLiteral("8401")).ok);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc file has to be included here,
// after the class; without it the meta-object code would be missing when linking.
FENU_TEST_MAIN(KontenTest)
#include "tst_konten.moc"
