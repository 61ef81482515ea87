/*
 * Shows bookings, booking templates, invoices and reminders as tables and handles their input
 * forms. For a form, felder() describes the fields, lesen() fills them and speichern() checks them
 * and stores the record; the field keys tie the three together, and an id of 0 stands for a new
 * record. Errors are gathered per field before anything is written, and an empty result means
 * success. Bookings are stored through Journal, which can refuse them with its own reasons,
 * whereas templates and invoices are written here by SQL within a transaction. Reminders point to
 * a template (Art 1) or an invoice (Art 2), so deleting one of these deletes its reminders too.
 */
#include "accounts/konten/buchungstabellen.h"

#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/rechnungen.h"
#include "accounts/konten/stammdatentabellen.h"
#include "accounts/konten/vorlagen.h"

namespace {

// Keys of the form fields, shared by felder(), lesen() and speichern(). Journal reports its errors
// under "konto" and "gegenkonto" as well, so renaming those two here would detach its messages
// from the fields.
const QString kDatum = QStringLiteral("datum");
const QString kBeleg = QStringLiteral("beleg");
const QString kText = QStringLiteral("text");
const QString kKonto = QStringLiteral("konto");
const QString kGegenkonto = QStringLiteral("gegenkonto");
const QString kZahlungskonto = QStringLiteral("zahlungskonto");
const QString kBetrag = QStringLiteral("betrag");
const QString kSchluessel = QStringLiteral("steuerschluessel");

// Precondition: a bookkeeping is open, as the pointer is dereferenced without a test.
KontoDB& dbOf(KontoGlobal& accounts)
{
    return *accounts.bookkeeping();
}

// An empty key field means the account's own key; a small business books
// without tax, whatever the account's key.
bool schluessel(const KontenTabelle::Werte& werte, const Kontenplan& plan, unsigned konto, unsigned gegenkonto,
                bool ustPflicht, int* key, FeldFehler* fehler)
{
    // Only the first word counts, so a text such as "3 abc" yields key 3 and a number followed by
    // its description is accepted.
    const QString text = werte.value(kSchluessel).trimmed().section(QLatin1Char(' '), 0, 0);
    if (text.isEmpty() && !ustPflicht) {
        *key = 0;
        return true;
    }
    // The key comes from the profit and loss account of the pair, with konto tried before
    // gegenkonto. If konto is a bank account and gegenkonto an income account with key 3, the
    // result is 3. With no such account on either side, as in a transfer between two money
    // accounts, it is 0.
    if (text.isEmpty()) {
        const Kontenplan::KontoEintrag* first = plan.konto(konto);
        const Kontenplan::KontoEintrag* second = plan.konto(gegenkonto);
        *key = first && Kontenplan::istErfolgskonto(*first) ? first->steuerschluessel
                                                             : (second && Kontenplan::istErfolgskonto(*second) ? second->steuerschluessel : 0);
        return true;
    }
    // An entered number is taken as it is, 0 included, which is how a booking without tax is
    // forced on an account that has a key. Whether the key exists is not tested here.
    bool ok = false;
    *key = text.toInt(&ok);
    if (!ok)
        fehler->insert(kSchluessel, QStringLiteral("Bitte wählen Sie einen Steuerschlüssel."));
    return ok;
}

// The order decides when several states apply: a locked reversal reads "Storno zu" with the number
// of the booking it reverses, and a reversed booking reads "storniert" even when it is locked.
QString status(const Buchung& booking, bool locked)
{
    if (booking.storno)
        return QStringLiteral("Storno zu %1").arg(booking.stornoVon);
    if (booking.storniert)
        return QStringLiteral("storniert");
    return locked ? QStringLiteral("festgeschrieben") : QString();
}

} // namespace

QString BuchungenTabelle::titel() const
{
    switch (m_art) {
    case Art::Einnahmen: return QStringLiteral("Einnahmen");
    case Art::Ausgaben: return QStringLiteral("Ausgaben");
    case Art::Journal: return QStringLiteral("Journal");
    }
    return QString();
}

// Decides by the accounts a booking touches, not by a stored kind. A booking with both an income
// and an expense line therefore appears in both lists, and one that touches neither, such as a
// transfer, appears in the journal alone.
bool BuchungenTabelle::gehoertDazu(const Buchung& booking) const
{
    if (m_art == Art::Journal)
        return true;
    const Kontenplan plan(dbOf(m_accounts));
    const Kontenrahmen::Art wanted = m_art == Art::Einnahmen ? Kontenrahmen::Art::Einnahmen : Kontenrahmen::Art::Ausgaben;
    for (const Buchungszeile& line : booking.zeilen) {
        const Kontenplan::KontoEintrag* account = plan.konto(line.konto);
        // Tax lines are passed over, so the account that takes the tax cannot put a booking into a
        // list. Accounts missing from the chart do not match either.
        if (!line.steuerzeile && account && account->art == wanted)
            return true;
    }
    return false;
}

// The fifth column is the debit side and the sixth the credit side for each kind; only the
// headings change. Money received is a debit on the payment account, so that account comes first
// for income and second for expenses. zeilen() relies on this order.
QVector<KontenTabelle::Spalte> BuchungenTabelle::spalten() const
{
    const bool journal = m_art == Art::Journal;
    return {{QStringLiteral("Nr."), true},
            {QStringLiteral("Datum")},
            {QStringLiteral("Beleg")},
            {QStringLiteral("Text")},
            {journal ? QStringLiteral("Soll") : (m_art == Art::Einnahmen ? QStringLiteral("Zahlungskonto") : QStringLiteral("Ausgabenkonto"))},
            {journal ? QStringLiteral("Haben") : (m_art == Art::Einnahmen ? QStringLiteral("Erlöskonto") : QStringLiteral("Zahlungskonto"))},
            {QStringLiteral("Betrag"), true},
            {QStringLiteral("Schlüssel"), true},
            {QStringLiteral("Status")}};
}

QVector<KontenTabelle::Zeile> BuchungenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    Journal journal(m_accounts);
    const Kontenplan plan(dbOf(m_accounts));
    for (const Buchung& booking : journal.buchungen()) {
        if (!gehoertDazu(booking))
            continue;
        // The entry holds the positions to show, while gehoertDazu() above looks at the booking's
        // own lines, where tax lines have to be skipped.
        const BuchungsEingabe entry = booking.eingabe();
        QStringList debit;
        QStringList credit;
        int key = 0;
        // A split booking has several accounts on one side, which are joined with commas. One key
        // fits into the column, so the first that is not 0 is shown: positions with 0, 3 and 5
        // show 3.
        for (const BuchungsPosition& position : entry.positionen) {
            (position.haben ? credit : debit).append(plan.bezeichnung(position.konto));
            key = key == 0 ? position.steuerschluessel : key;
        }
        // The row is flagged for both halves of a cancellation, the reversal and the booking it
        // reverses.
        rows.append({booking.nummer,
                     {QString::number(booking.nummer), KontoText::datum(booking.datum), booking.belegnummer, booking.text,
                      debit.join(QStringLiteral(", ")), credit.join(QStringLiteral(", ")), KontoText::zahl(booking.summe()),
                      key ? QString::number(key) : QString(), status(booking, journal.istFestgeschrieben(booking))},
                     booking.storno || booking.storniert});
    }
    return rows;
}

QVector<KontenTabelle::Feld> BuchungenTabelle::felder() const
{
    const QString keyHint = QStringLiteral("Leer: der Schlüssel des Kontos.");
    QVector<Feld> fields{{kDatum, QStringLiteral("Datum"), FeldArt::Datum, {}, {}},
                         {kBeleg, QStringLiteral("Belegnummer"), FeldArt::Text, {}, {}},
                         {kText, QStringLiteral("Buchungstext"), FeldArt::Text, {}, {}}};
    // The two account fields differ by kind. Income and expenses offer accounts of one group for
    // each field, the journal offers them all. The keys used here must match those read in lesen()
    // and speichern().
    switch (m_art) {
    case Art::Einnahmen:
        fields.append({kKonto, QStringLiteral("Erlöskonto"), FeldArt::Konto, kontoAuswahl(m_accounts, {1}), {}});
        fields.append({kZahlungskonto, QStringLiteral("Bezahlt auf"), FeldArt::Konto, kontoAuswahl(m_accounts, {0}), {}});
        break;
    case Art::Ausgaben:
        fields.append({kKonto, QStringLiteral("Ausgabenkonto"), FeldArt::Konto, kontoAuswahl(m_accounts, {2}), {}});
        fields.append({kZahlungskonto, QStringLiteral("Bezahlt von"), FeldArt::Konto, kontoAuswahl(m_accounts, {0}), {}});
        break;
    case Art::Journal:
        fields.append({kKonto, QStringLiteral("Konto (Soll)"), FeldArt::Konto, kontoAuswahl(m_accounts), {}});
        fields.append({kGegenkonto, QStringLiteral("Gegenkonto (Haben)"), FeldArt::Konto, kontoAuswahl(m_accounts), {}});
        break;
    }
    fields.append({kBetrag, QStringLiteral("Betrag (brutto)"), FeldArt::Betrag, {}, {}});
    // The empty choice comes first and leaves it to schluessel() to find the key when the booking
    // is saved.
    QVector<Auswahl> keys{{QString(), QStringLiteral("wie beim Konto")}};
    keys += schluesselAuswahl(m_accounts);
    fields.append({kSchluessel, QStringLiteral("Steuerschlüssel"), FeldArt::Schluessel, keys, keyHint});
    return fields;
}

KontenTabelle::Werte BuchungenTabelle::lesen(qint64 id) const
{
    // The second account sits under a different key in the journal form; speichern() makes the
    // same distinction.
    const QString money = m_art == Art::Journal ? kGegenkonto : kZahlungskonto;
    if (id == 0) {
        // Today is proposed only if it lies in the booking year. When the books of 2017 are open
        // in 2018, the date is left for the user to enter instead of suggesting one outside the
        // year.
        const QDate today = KontoText::heute();
        const QDate day = today.year() == m_accounts.getSteuerjahr() ? today : QDate();
        return {{kDatum, KontoText::datum(day)}, {money, m_art == Art::Journal ? QString() : QStringLiteral("1200")}};
    }
    const Buchung booking = Journal(m_accounts).buchung(id);
    const BuchungsEingabe entry = booking.eingabe();
    Werte werte{{kDatum, KontoText::datum(booking.datum)}, {kBeleg, booking.belegnummer}, {kText, booking.text}};
    // The form has room for one debit and one credit account. A split booking gets its date,
    // voucher and text alone, since showing two of its positions would misstate it.
    if (entry.positionen.size() != 2)
        return werte;
    // The sides are told apart by the haben flag, not by the order of the positions, so either
    // order gives the same form.
    const BuchungsPosition& debit = entry.positionen.at(0).haben ? entry.positionen.at(1) : entry.positionen.at(0);
    const BuchungsPosition& credit = entry.positionen.at(0).haben ? entry.positionen.at(0) : entry.positionen.at(1);
    // Must mirror the swap in speichern(): for income the form's main account is the credit side,
    // for expenses and in the journal it is the debit side. A mismatch would exchange the accounts
    // when a booking is opened and saved again.
    switch (m_art) {
    case Art::Einnahmen:
        werte.insert(kKonto, QString::number(credit.konto));
        werte.insert(kZahlungskonto, QString::number(debit.konto));
        break;
    case Art::Ausgaben:
        werte.insert(kKonto, QString::number(debit.konto));
        werte.insert(kZahlungskonto, QString::number(credit.konto));
        break;
    case Art::Journal:
        werte.insert(kKonto, QString::number(debit.konto));
        werte.insert(kGegenkonto, QString::number(credit.konto));
        break;
    }
    werte.insert(kBetrag, KontoText::zahl(debit.betrag));
    // Adding works as a choice as long as at most one position has a key: 3 + 0 and 0 + 3 both
    // give 3. Without a key the field holds "0" and not an empty text, so saving again keeps the
    // booking untaxed instead of fetching the account's key.
    werte.insert(kSchluessel, QString::number(debit.steuerschluessel + credit.steuerschluessel));
    return werte;
}

// On success id takes the number returned by the journal, for a new booking as for a changed one,
// so the caller must go on with that value.
FeldFehler BuchungenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    QDate date;
    EuroType amount;
    unsigned account = 0;
    unsigned other = 0;
    const QString otherField = m_art == Art::Journal ? kGegenkonto : kZahlungskonto;
    // The checks run on after a failure, so the user sees the errors of all fields at once. The
    // variables keep their initial values where reading fails, and are not used for booking then.
    KontenEingabe::datum(werte, kDatum, &date, &fehler);
    KontenEingabe::betrag(werte, kBetrag, &amount, &fehler);
    KontenEingabe::konto(werte, kKonto, &account, &fehler);
    KontenEingabe::konto(werte, otherField, &other, &fehler);
    int key = 0;
    schluessel(werte, plan, account, other, m_accounts.getUstPflicht(), &key, &fehler);
    // Income and expense forms insist on the right kind of account on each side; the journal form
    // takes any pair. An account missing from the chart gets no message at this point, because
    // both tests need its entry.
    if (m_art != Art::Journal && account != 0) {
        const Kontenplan::KontoEintrag* entry = plan.konto(account);
        const Kontenrahmen::Art wanted = m_art == Art::Einnahmen ? Kontenrahmen::Art::Einnahmen : Kontenrahmen::Art::Ausgaben;
        if (entry && entry->art != wanted)
            fehler.insert(kKonto, m_art == Art::Einnahmen ? QStringLiteral("Bitte wählen Sie ein Einnahmenkonto.")
                                                          : QStringLiteral("Bitte wählen Sie ein Ausgabenkonto."));
        const Kontenplan::KontoEintrag* payment = plan.konto(other);
        if (payment && payment->art != Kontenrahmen::Art::Bestand)
            fehler.insert(kZahlungskonto, QStringLiteral("Bitte wählen Sie ein Geldkonto wie 1000 Kasse oder 1200 Bank."));
    }
    if (!fehler.isEmpty())
        return fehler;
    // The debit account is passed first. For income of 119.00 with 8400 as main account and 1200
    // as payment account, that is 1200 debit and 8400 credit; an expense keeps its own account on
    // the debit side and credits the payment account.
    const bool income = m_art == Art::Einnahmen;
    BuchungsEingabe entry = BuchungsEingabe::einfach(date, werte.value(kBeleg).trimmed(), werte.value(kText).trimmed(),
                                                     income ? other : account, income ? account : other, amount, key);
    Journal journal(m_accounts);
    FeldFehler reasons;
    // A return value of 0 means the journal refused, and the reasons then say why.
    const qint64 number = id == 0 ? journal.buchen(entry, &reasons) : journal.aendern(id, entry, &reasons);
    if (number != 0) {
        id = number;
        return fehler;
    }
    // The journal names the first position "konto" and the second
    // "gegenkonto"; the payment account has its own field here.
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it) {
        // With income the first position is the payment account, so both names change: a complaint
        // about "gegenkonto" belongs to the form's "konto". With expenses only the second one
        // changes, and in the journal form neither does. Other fields pass through under their own
        // name.
        QString field = it.key();
        if (m_art == Art::Einnahmen && field == kKonto)
            field = kZahlungskonto;
        else if (m_art == Art::Einnahmen && field == kGegenkonto)
            field = kKonto;
        else if (m_art == Art::Ausgaben && field == kGegenkonto)
            field = kZahlungskonto;
        fehler.insert(field, it.value());
    }
    return fehler;
}

// Leaves the decision to the journal. An empty text means the booking was deleted, otherwise it
// holds the reason for the refusal.
QString BuchungenTabelle::loeschen(qint64 id)
{
    QString reason;
    Journal(m_accounts).loeschen(id, &reason);
    return reason;
}

// Reports in the same way as loeschen(): an empty text stands for success.
QString BuchungenTabelle::stornieren(qint64 id)
{
    QString reason;
    Journal(m_accounts).stornieren(id, &reason);
    return reason;
}

// --- Buchungsvorlagen --------------------------------------------------------

namespace {

// Months to words, with a general wording for values the form does not list: 2 gives "alle 2
// Monate". No interval leaves the cell empty.
QString intervallText(int months)
{
    switch (months) {
    case 0: return QString();
    case 1: return QStringLiteral("monatlich");
    case 3: return QStringLiteral("vierteljährlich");
    case 6: return QStringLiteral("halbjährlich");
    case 12: return QStringLiteral("jährlich");
    default: return QStringLiteral("alle %1 Monate").arg(months);
    }
}

// The position in the list must equal the key, because zeilen() looks up the text by index with
// the stored number. New entries therefore belong at the end, and the upper limit in speichern()
// has to grow with them.
const QVector<KontenTabelle::Auswahl>& ausfuehrungAuswahl()
{
    static const QVector<KontenTabelle::Auswahl> choices{{QStringLiteral("0"), QStringLiteral("nur Vorlage")},
                                                         {QStringLiteral("1"), QStringLiteral("buchen, wenn fällig")},
                                                         {QStringLiteral("2"), QStringLiteral("erinnern, wenn fällig")}};
    return choices;
}

} // namespace

QVector<KontenTabelle::Spalte> VorlagenTabelle::spalten() const
{
    return {{QStringLiteral("Bezeichnung")}, {QStringLiteral("Konto")}, {QStringLiteral("Gegenkonto")},
            {QStringLiteral("Betrag"), true}, {QStringLiteral("Intervall")}, {QStringLiteral("Nächste")},
            {QStringLiteral("Ausführung")}};
}

// A template may have no amount, and the cell stays empty then. A number outside the list of
// execution modes also gives an empty text, since QVector::value() returns a default element for
// it.
QVector<KontenTabelle::Zeile> VorlagenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const Kontenplan plan(dbOf(m_accounts));
    for (const Vorlagen::Vorlage& entry : Vorlagen(m_accounts).alle())
        rows.append({entry.id,
                     {entry.name, plan.bezeichnung(entry.konto), plan.bezeichnung(entry.gegenkonto),
                      entry.betrag.isZero() ? QString() : KontoText::zahl(entry.betrag), intervallText(entry.intervall),
                      KontoText::datum(entry.naechste), ausfuehrungAuswahl().value(entry.ausfuehrung).text}});
    return rows;
}

QVector<KontenTabelle::Feld> VorlagenTabelle::felder() const
{
    // The keys are numbers of months and are stored as such, so intervallText() can name them
    // again.
    const QVector<Auswahl> intervals{{QStringLiteral("0"), QStringLiteral("keines")},
                                     {QStringLiteral("1"), QStringLiteral("monatlich")},
                                     {QStringLiteral("3"), QStringLiteral("vierteljährlich")},
                                     {QStringLiteral("6"), QStringLiteral("halbjährlich")},
                                     {QStringLiteral("12"), QStringLiteral("jährlich")}};
    return {{QStringLiteral("name"), QStringLiteral("Bezeichnung"), FeldArt::Text, {}, {}},
            {kKonto, QStringLiteral("Konto (Soll)"), FeldArt::Konto, kontoAuswahl(m_accounts), {}},
            {kGegenkonto, QStringLiteral("Gegenkonto (Haben)"), FeldArt::Konto, kontoAuswahl(m_accounts), {}},
            {kBetrag, QStringLiteral("Betrag (brutto)"), FeldArt::Betrag, {}, {}},
            {kSchluessel, QStringLiteral("Steuerschlüssel"), FeldArt::Schluessel, schluesselAuswahl(m_accounts), {}},
            {kText, QStringLiteral("Buchungstext"), FeldArt::Text, {}, {}},
            {QStringLiteral("intervall"), QStringLiteral("Intervall"), FeldArt::Auswahl, intervals, {}},
            {QStringLiteral("naechste"), QStringLiteral("Nächste Fälligkeit"), FeldArt::Datum, {}, {}},
            {QStringLiteral("ende"), QStringLiteral("Letzte Fälligkeit (leer: ohne Ende)"), FeldArt::Datum, {}, {}},
            {QStringLiteral("ausfuehrung"), QStringLiteral("Ausführung"), FeldArt::Auswahl, ausfuehrungAuswahl(), {}}};
}

// A new template starts with no interval, no execution of its own and tax key 0, which is the
// combination that needs neither a due date nor an amount. An amount of zero is shown as an empty
// field.
KontenTabelle::Werte VorlagenTabelle::lesen(qint64 id) const
{
    if (id == 0)
        return {{QStringLiteral("intervall"), QStringLiteral("0")}, {QStringLiteral("ausfuehrung"), QStringLiteral("0")},
                {kSchluessel, QStringLiteral("0")}};
    const Vorlagen::Vorlage entry = Vorlagen(m_accounts).vorlage(id);
    return {{QStringLiteral("name"), entry.name},
            {kKonto, QString::number(entry.konto)},
            {kGegenkonto, QString::number(entry.gegenkonto)},
            {kBetrag, entry.betrag.isZero() ? QString() : KontoText::zahl(entry.betrag)},
            {kSchluessel, QString::number(entry.steuerschluessel)},
            {kText, entry.text},
            {QStringLiteral("intervall"), QString::number(entry.intervall)},
            {QStringLiteral("naechste"), KontoText::datum(entry.naechste)},
            {QStringLiteral("ende"), KontoText::datum(entry.ende)},
            {QStringLiteral("ausfuehrung"), QString::number(entry.ausfuehrung)}};
}

FeldFehler VorlagenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    const Kontenplan plan(db);
    QString name;
    unsigned account = 0;
    unsigned other = 0;
    EuroType amount;
    int key = 0;
    int interval = 0;
    int execution = 0;
    QDate next;
    QDate end;
    KontenEingabe::text(werte, QStringLiteral("name"), &name, &fehler);
    KontenEingabe::konto(werte, kKonto, &account, &fehler);
    KontenEingabe::konto(werte, kGegenkonto, &other, &fehler);
    // The last argument allows an empty field, here and for the two dates below. Whether a value
    // may really be missing depends on the interval and the execution, which is tested further
    // down.
    KontenEingabe::betrag(werte, kBetrag, &amount, &fehler, true);
    KontenEingabe::zahl(werte, kSchluessel, &key, &fehler, 0, 999999);
    KontenEingabe::zahl(werte, QStringLiteral("intervall"), &interval, &fehler, 0, 12);
    KontenEingabe::zahl(werte, QStringLiteral("ausfuehrung"), &execution, &fehler, 0, 2);
    KontenEingabe::datum(werte, QStringLiteral("naechste"), &next, &fehler, true);
    KontenEingabe::datum(werte, QStringLiteral("ende"), &end, &fehler, true);
    // Tests the accounts against the chart now, so that a wrong one is noticed when the template
    // is saved and not when it falls due. An account of 0 was not read and is left to the checks
    // above.
    for (const auto& field : {qMakePair(kKonto, account), qMakePair(kGegenkonto, other)}) {
        if (field.second != 0 && !plan.konto(field.second))
            fehler.insert(field.first, QStringLiteral("Das Konto %1 gibt es im Kontenrahmen nicht.").arg(field.second));
    }
    // Booking or reminding when due needs an interval, and an interval in turn needs a first date
    // to count from. Together the two tests ensure that a template with execution 1 or 2 has a
    // next due date.
    if (execution != Vorlagen::NurVorlage && interval == 0)
        fehler.insert(QStringLiteral("intervall"), QStringLiteral("Eine regelmäßige Buchung braucht ein Intervall."));
    if (interval != 0 && !next.isValid())
        fehler.insert(QStringLiteral("naechste"), QStringLiteral("Bitte geben Sie den Tag der nächsten Fälligkeit an."));
    // Applies to automatic booking alone, where nobody is there to enter a missing amount. A plain
    // template or a reminder may leave it open. isNull() is tested before the cents are read.
    if (execution == Vorlagen::Buchen && (amount.isNull() || amount.cents() <= 0))
        fehler.insert(kBetrag, QStringLiteral("Eine Buchung, die von selbst gebucht wird, braucht einen Betrag."));
    if (!fehler.isEmpty())
        return fehler;
    // Opened once the input has passed, and before the new key is determined, so that finding the
    // key and inserting the row belong to one transaction.
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    // The order is that of the columns in the UPDATE below and of the table after its key. Both
    // statements share the list: INSERT puts the id in front, UPDATE puts it at the end for the
    // WHERE clause. A new column must be added in all three places.
    const QVariantList values{name,        account, other,          amount.cents(), key, werte.value(kText).trimmed(),
                              interval,    KontoText::iso(next),    KontoText::iso(end), execution};
    bool stored = false;
    if (id == 0) {
        // The next key is the highest one plus one, so 41 is followed by 42. The INSERT names no
        // columns and thus depends on the table's column order.
        id = db.maxKey(QStringLiteral("eurBuchungsvorlage"), QStringLiteral("VorlageID")) + 1;
        stored = db.exec(query, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         QVariantList{id} + values);
    } else {
        stored = db.exec(query, QStringLiteral("UPDATE eurBuchungsvorlage SET Bezeichnung = ?, Konto = ?, Gegenkonto = ?, "
                                               "Betrag = ?, Steuerschluessel = ?, Buchungstext = ?, Intervall = ?, Naechste = ?, "
                                               "Ende = ?, Ausfuehrung = ? WHERE VorlageID = ?"),
                         values + QVariantList{id});
    }
    if (!stored || !transaction.commit())
        fehler.insert(QStringLiteral("name"), QStringLiteral("Die Vorlage konnte nicht gespeichert werden."));
    return fehler;
}

// The template and its reminders go together; a reminder left behind would point to a template
// that no longer exists, and booking from it could not work. The chain stops at the first failure,
// so the commit is reached only after both deletions.
QString VorlagenTabelle::loeschen(qint64 id)
{
    KontoDB& db = dbOf(m_accounts);
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    const bool done = db.exec(query, QStringLiteral("DELETE FROM eurBuchungsvorlage WHERE VorlageID = ?"), {id})
                      && db.exec(query, QStringLiteral("DELETE FROM eurErinnerung WHERE Art = 1 AND BezugID = ?"), {id})
                      && transaction.commit();
    return done ? QString() : QStringLiteral("Die Vorlage konnte nicht entfernt werden.");
}

// Books the template on the given day, whatever its interval or execution mode. An empty text
// means it was booked.
QString VorlagenTabelle::jetztBuchen(qint64 id, const QDate& datum)
{
    QString reason;
    Vorlagen(m_accounts).buchen(id, datum, &reason);
    return reason;
}

// --- Rechnungen ------------------------------------------------------------

QVector<KontenTabelle::Spalte> RechnungenTabelle::spalten() const
{
    return {{QStringLiteral("Nummer")}, {QStringLiteral("Kunde")}, {QStringLiteral("Datum")}, {QStringLiteral("Fällig")},
            {QStringLiteral("Betrag"), true}, {QStringLiteral("Bezahlt")}, {QStringLiteral("Gebucht")}};
}

QVector<KontenTabelle::Zeile> RechnungenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const QDate today = KontoText::heute();
    for (const Rechnungen::Rechnung& invoice : Rechnungen(m_accounts).alle()) {
        // An invoice is overdue from the day after its due date: due on 14 March, it is flagged
        // from 15 March. Paid invoices and those without a due date are not.
        const bool overdue = !invoice.bezahlt.isValid() && invoice.faellig.isValid() && invoice.faellig < today;
        rows.append({invoice.id,
                     {invoice.nummer, invoice.kunde, KontoText::datum(invoice.datum), KontoText::datum(invoice.faellig),
                      KontoText::zahl(invoice.betrag), KontoText::datum(invoice.bezahlt),
                      invoice.buchung ? QString::number(invoice.buchung) : QString()},
                     overdue});
    }
    return rows;
}

QVector<KontenTabelle::Feld> RechnungenTabelle::felder() const
{
    QVector<Auswahl> customers;
    KontoDB& db = dbOf(m_accounts);
    QSqlQuery query = db.query();
    // If the query fails the list stays empty and the form still opens; speichern() then refuses
    // the invoice, as it has no customer.
    if (db.exec(query, QStringLiteral("SELECT KundeID, Name FROM eurKunde ORDER BY Name"))) {
        while (query.next())
            customers.append({query.value(0).toString(), query.value(1).toString()});
    }
    return {{QStringLiteral("nummer"), QStringLiteral("Rechnungsnummer"), FeldArt::Text, {}, {}},
            {QStringLiteral("kunde"), QStringLiteral("Kunde"), FeldArt::Auswahl, customers, {}},
            {kDatum, QStringLiteral("Rechnungsdatum"), FeldArt::Datum, {}, {}},
            {QStringLiteral("faellig"), QStringLiteral("Fällig am"), FeldArt::Datum, {}, {}},
            {kBetrag, QStringLiteral("Betrag (brutto)"), FeldArt::Betrag, {}, {}},
            {kKonto, QStringLiteral("Erlöskonto"), FeldArt::Konto, kontoAuswahl(m_accounts, {1}), {}},
            {kSchluessel, QStringLiteral("Steuerschlüssel"), FeldArt::Schluessel, schluesselAuswahl(m_accounts), {}},
            {kText, QStringLiteral("Leistung"), FeldArt::Text, {}, {}},
            {QStringLiteral("bezahlt"), QStringLiteral("Bezahlt am (leer: offen)"), FeldArt::Datum, {}, {}},
            {kZahlungskonto, QStringLiteral("Bezahlt auf"), FeldArt::Konto, kontoAuswahl(m_accounts, {0}), {}}};
}

KontenTabelle::Werte RechnungenTabelle::lesen(qint64 id) const
{
    // Account and tax key are preset as a pair, depending on whether the business charges VAT:
    // 8400 with key 3, otherwise 8195 with key 0. They should be changed together, or new invoices
    // start with a key that does not suit the account.
    if (id == 0)
        return {{kKonto, m_accounts.getUstPflicht() ? QStringLiteral("8400") : QStringLiteral("8195")},
                {kSchluessel, m_accounts.getUstPflicht() ? QStringLiteral("3") : QStringLiteral("0")},
                {kZahlungskonto, QStringLiteral("1200")}};
    const Rechnungen::Rechnung invoice = Rechnungen(m_accounts).rechnung(id);
    return {{QStringLiteral("nummer"), invoice.nummer},
            {QStringLiteral("kunde"), QString::number(invoice.kundeId)},
            {kDatum, KontoText::datum(invoice.datum)},
            {QStringLiteral("faellig"), KontoText::datum(invoice.faellig)},
            {kBetrag, KontoText::zahl(invoice.betrag)},
            {kKonto, QString::number(invoice.konto)},
            {kSchluessel, QString::number(invoice.steuerschluessel)},
            {kText, invoice.text},
            {QStringLiteral("bezahlt"), KontoText::datum(invoice.bezahlt)},
            {kZahlungskonto, QString::number(invoice.zahlungskonto)}};
}

FeldFehler RechnungenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    KontoDB& db = dbOf(m_accounts);
    QString number;
    QDate date;
    QDate due;
    QDate paid;
    EuroType amount;
    unsigned account = 0;
    unsigned payment = 0;
    int key = 0;
    int customer = 0;
    KontenEingabe::text(werte, QStringLiteral("nummer"), &number, &fehler);
    // An id has to be at least 1, so an empty choice and 0 both fail. The message tells the user
    // where customers are entered, which a general remark about a number would not.
    if (!KontenEingabe::zahl(werte, QStringLiteral("kunde"), &customer, &fehler, 1, INT_MAX))
        fehler.insert(QStringLiteral("kunde"), QStringLiteral("Bitte wählen Sie einen Kunden (Karte \"Kunden\")."));
    KontenEingabe::datum(werte, kDatum, &date, &fehler);
    KontenEingabe::datum(werte, QStringLiteral("faellig"), &due, &fehler, true);
    KontenEingabe::datum(werte, QStringLiteral("bezahlt"), &paid, &fehler, true);
    KontenEingabe::betrag(werte, kBetrag, &amount, &fehler);
    KontenEingabe::konto(werte, kKonto, &account, &fehler);
    KontenEingabe::konto(werte, kZahlungskonto, &payment, &fehler);
    KontenEingabe::zahl(werte, kSchluessel, &key, &fehler, 0, 999999);
    // An amount that could not be read has its message already, so only zero and negative amounts
    // are dealt with here.
    if (!amount.isNull() && amount.cents() <= 0)
        fehler.insert(kBetrag, QStringLiteral("Bitte geben Sie einen Betrag über 0,00 € ein."));
    // Looks at the stored invoice and not at the form. Once a booking exists, the invoice is
    // closed to any change, since altering it would leave the booking with different figures; the
    // message appears at the payment date.
    const Rechnungen::Rechnung before = Rechnungen(m_accounts).rechnung(id);
    if (before.buchung != 0)
        fehler.insert(QStringLiteral("bezahlt"), QStringLiteral("Die Rechnung ist gebucht; ändern Sie die Buchung im Journal."));
    if (!fehler.isEmpty())
        return fehler;
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    // Ten values in the column order of both statements, with the id in front for INSERT and last
    // for UPDATE. The amount is stored in cents and the dates as ISO text.
    const QVariantList values{number, customer, KontoText::iso(date), KontoText::iso(due), amount.cents(), account, key,
                              werte.value(kText).trimmed(), KontoText::iso(paid), payment};
    bool stored = false;
    if (id == 0) {
        id = db.maxKey(QStringLiteral("eurRechnung"), QStringLiteral("RechnungID")) + 1;
        // The final 0 marks the new invoice as not booked. UPDATE leaves that column alone, so
        // saving the form cannot touch the link to a booking.
        stored = db.exec(query, QStringLiteral("INSERT INTO eurRechnung VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         QVariantList{id} + values);
    } else {
        stored = db.exec(query, QStringLiteral("UPDATE eurRechnung SET Rechnungsnummer = ?, KundeID = ?, Rechnungsdatum = ?, "
                                               "Faellig = ?, Betrag = ?, Konto = ?, Steuerschluessel = ?, Text = ?, Bezahlt = ?, "
                                               "Zahlungskonto = ? WHERE RechnungID = ?"),
                         values + QVariantList{id});
    }
    // The change is announced after a successful commit, not before, so whoever reacts to it does
    // not reload on account of data that was never stored.
    if (!stored || !transaction.commit())
        fehler.insert(QStringLiteral("nummer"), QStringLiteral("Die Rechnung konnte nicht gespeichert werden."));
    else
        KontoGlobal::markKassenbuchRechnungsbuchChanged();
    return fehler;
}

// An invoice with a booking is kept, because it is the ground for that booking. Otherwise it is
// deleted with its reminders in one transaction, as for templates.
QString RechnungenTabelle::loeschen(qint64 id)
{
    if (Rechnungen(m_accounts).rechnung(id).buchung != 0)
        return QStringLiteral("Die Rechnung ist gebucht; sie bleibt.");
    KontoDB& db = dbOf(m_accounts);
    KontoDB::Transaction transaction(db);
    QSqlQuery query = db.query();
    const bool done = db.exec(query, QStringLiteral("DELETE FROM eurRechnung WHERE RechnungID = ?"), {id})
                      && db.exec(query, QStringLiteral("DELETE FROM eurErinnerung WHERE Art = 2 AND BezugID = ?"), {id})
                      && transaction.commit();
    if (!done)
        return QStringLiteral("Die Rechnung konnte nicht entfernt werden.");
    // As in speichern(), this comes after the commit, and a failed deletion announces nothing.
    KontoGlobal::markKassenbuchRechnungsbuchChanged();
    return QString();
}

// --- Erinnerungen -----------------------------------------------------------

QVector<KontenTabelle::Spalte> ErinnerungenTabelle::spalten() const
{
    return {{QStringLiteral("Fällig")}, {QStringLiteral("Art")}, {QStringLiteral("Erinnerung")}};
}

// Lists the open reminders, the earliest due date first and the id deciding between equal dates.
// Dates kept as ISO text sort by time, so the query needs no conversion. Art 2 is named an
// invoice, any other value a template.
QVector<KontenTabelle::Zeile> ErinnerungenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    KontoDB& db = dbOf(m_accounts);
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT ErinnerungID, Faellig, Art, Text FROM eurErinnerung WHERE Erledigt = 0 ORDER BY "
                                      "Faellig, ErinnerungID"))) {
        while (query.next())
            rows.append({query.value(0).toLongLong(),
                         {KontoText::datum(KontoText::fromIso(query.value(1).toString())),
                          query.value(2).toInt() == 2 ? QStringLiteral("Rechnung") : QStringLiteral("Vorlage"),
                          query.value(3).toString()}});
    }
    return rows;
}

// Gives the invoice a reminder refers to, or 0 when the reminder is about a template or does not
// exist. The caller can thus use 0 as the test for "not an invoice".
qint64 ErinnerungenTabelle::rechnungVon(qint64 id) const
{
    return dbOf(m_accounts)
        .value(QStringLiteral("SELECT BezugID FROM eurErinnerung WHERE ErinnerungID = ? AND Art = 2"), {id})
        .toLongLong();
}

// Marks a reminder as done and, if asked, books its template first. For an invoice reminder buchen
// has no effect: it is marked and nothing is booked. An empty text means success.
QString ErinnerungenTabelle::erledigen(qint64 id, bool buchen)
{
    KontoDB& db = dbOf(m_accounts);
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT Art, BezugID, Faellig FROM eurErinnerung WHERE ErinnerungID = ?"), {id})
        || !query.next())
        return QStringLiteral("Die Erinnerung gibt es nicht mehr.");
    const bool templateReminder = query.value(0).toInt() == 1;
    const qint64 reference = query.value(1).toLongLong();
    // The template is booked on the day it was due, not on the day the user deals with the
    // reminder. An item due on 1 March and confirmed on 5 March is passed on with 1 March.
    const QDate due = KontoText::fromIso(query.value(2).toString());
    KontoDB::Transaction transaction(db);
    if (buchen && templateReminder) {
        QString reason;
        // Booking comes before marking. If it is refused, the function returns here and the
        // reminder stays open, so the user can remove the cause and try again; the other order
        // could close a reminder whose booking never happened.
        if (!Vorlagen(m_accounts).buchen(reference, due, &reason))
            return reason;
    }
    // A second query object, since the first still holds the result of the SELECT. The reminder is
    // kept as done and not deleted; zeilen() leaves it out through its condition on Erledigt.
    QSqlQuery update = db.query();
    if (!db.exec(update, QStringLiteral("UPDATE eurErinnerung SET Erledigt = 1 WHERE ErinnerungID = ?"), {id})
        || !transaction.commit())
        return QStringLiteral("Die Erinnerung konnte nicht gespeichert werden.");
    return QString();
}
