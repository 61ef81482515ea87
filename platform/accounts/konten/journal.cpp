/*
 * Checks bookings, turns them into journal lines and keeps them in the tables eurVerbucht (heads)
 * and eurVerbuchtBuchungszeilen (lines). An entry holds gross amounts with tax keys; pruefen
 * validates it, zeilen splits it into net and tax lines, and schreibenZeilen stores them inside a
 * transaction its caller opens. Reading goes the other way: lesen rebuilds bookings from the rows,
 * and Buchung::eingabe folds the tax back into an editable entry. Up to the lock date, a booking
 * is corrected by a reversal and a new booking; after it, the booking is replaced under its own
 * number.
 */
#include "accounts/konten/journal.h"

#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"

#include <QDateTime>

#include <utility>

namespace {

const QString kDatum = QStringLiteral("datum");
const QString kKonto = QStringLiteral("konto");
const QString kGegenkonto = QStringLiteral("gegenkonto");
const QString kBetrag = QStringLiteral("betrag");
const QString kSchluessel = QStringLiteral("steuerschluessel");
const QString kPositionen = QStringLiteral("positionen");

// The field a position's account is reported at.
QString kontoFeld(int position)
{
    // Positions from the third on share one field, since the simple form has inputs for two
    // accounts only.
    return position == 0 ? kKonto : position == 1 ? kGegenkonto : kPositionen;
}

// The net part of a gross amount at a rate in hundredths of a percent.
qint64 netto(qint64 brutto, int satz)
{
    // The rate 1900 stands for 19 %, so the divisor is 11900 and 11900 cents gross give 10000 net.
    // Adding half the divisor rounds: 1000 cents give (10000000 + 5950) / 11900 = 840. The
    // negative branch works on the positive value, so -1000 gives -840.
    const qint64 divisor = 10000 + satz;
    const qint64 scaled = brutto * 10000;
    // Rounded to the cent, halves away from zero.
    return scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor);
}

// The simple form's key goes with whichever of its two accounts is an
// income or expense account.
BuchungsEingabe mitSchluessel(BuchungsEingabe eingabe, const Kontenplan& plan)
{
    // Touches only entries of two positions with a key on the first and none on the second. Other
    // entries carry their keys where they were put and pass unchanged.
    if (eingabe.positionen.size() != 2 || eingabe.positionen.at(0).steuerschluessel == 0
        || eingabe.positionen.at(1).steuerschluessel != 0)
        return eingabe;
    const Kontenplan::KontoEintrag* first = plan.konto(eingabe.positionen.at(0).konto);
    const Kontenplan::KontoEintrag* second = plan.konto(eingabe.positionen.at(1).konto);
    // For bank against income the key moves to the income account. If the first account is itself
    // an income or expense account, or either one is unknown, the key stays. Without the move
    // pruefen would reject the entry, because the bank account takes no key.
    if (first && second && !Kontenplan::istErfolgskonto(*first) && Kontenplan::istErfolgskonto(*second))
        std::swap(eingabe.positionen[0].steuerschluessel, eingabe.positionen[1].steuerschluessel);
    return eingabe;
}

} // namespace

// Both positions carry the full gross amount, konto on the debit side and gegenkonto on the credit
// side, so the entry balances before any tax is split off.
BuchungsEingabe BuchungsEingabe::einfach(const QDate& datum, const QString& belegnummer, const QString& text,
                                         unsigned konto, unsigned gegenkonto, const EuroType& betrag,
                                         int steuerschluessel)
{
    BuchungsEingabe eingabe;
    eingabe.datum = datum;
    eingabe.belegnummer = belegnummer;
    eingabe.text = text;
    // The journal moves the key to the counter-account when that is the
    // income or expense account (mitSchluessel).
    eingabe.positionen = {{konto, false, betrag, steuerschluessel}, {gegenkonto, true, betrag, 0}};
    return eingabe;
}

// Adds the debit side only; the credit side of a balanced booking has the same total, and adding
// both would double it. Tax lines on the debit side are included, so the sum is gross.
EuroType Buchung::summe() const
{
    EuroType sum;
    for (const Buchungszeile& line : zeilen) {
        if (!line.haben)
            sum += line.betrag;
    }
    return sum;
}

// Undoes the split made by zeilen, so that a stored booking can be edited and passed to aendern.
// The first loop must finish before the second, because a tax line needs its position to be there
// already.
BuchungsEingabe Buchung::eingabe() const
{
    BuchungsEingabe eingabe;
    eingabe.datum = datum;
    eingabe.belegdatum = belegdatum;
    eingabe.belegnummer = belegnummer;
    eingabe.text = text;
    eingabe.herkunft = herkunft;
    eingabe.kundeId = kundeId;
    for (const Buchungszeile& line : zeilen) {
        if (!line.steuerzeile)
            eingabe.positionen.append({line.konto, line.haben, line.betrag, line.steuerschluessel});
    }
    // Each tax line goes back into the gross amount of its position.
    for (const Buchungszeile& line : zeilen) {
        if (!line.steuerzeile)
            continue;
        for (BuchungsPosition& position : eingabe.positionen) {
            // Side and key together identify the position: 19.00 of tax joins the 100.00 on the
            // same side with the same key and gives 119.00 again. The break keeps a tax line from
            // being added to a second position.
            if (position.haben == line.haben && position.steuerschluessel == line.steuerschluessel) {
                position.betrag += line.betrag;
                break;
            }
        }
    }
    return eingabe;
}

// Reports at most one problem, the first in the order of the tests, since the later ones make
// sense only for a valid date in the right year. korrektur lifts the lock test but not the
// closed-year test, so a closed year takes no corrections either.
FeldFehler Journal::pruefenJahr(const QDate& datum, bool korrektur) const
{
    FeldFehler fehler;
    const int jahr = m_accounts.getSteuerjahr();
    if (!datum.isValid())
        fehler.insert(kDatum, QStringLiteral("Bitte geben Sie ein Datum wie 31.01.%1 ein.").arg(jahr));
    else if (datum.year() != jahr)
        fehler.insert(kDatum, QStringLiteral("Das Datum liegt nicht im Buchungsjahr %1.").arg(jahr));
    else if (m_accounts.getJahresabschluss() != 0)
        fehler.insert(kDatum, QStringLiteral("Das Buchungsjahr %1 ist abgeschlossen.").arg(jahr));
    else if (!korrektur) {
        const QDate lock = m_accounts.getFestgeschriebenBis(nullptr);
        // The lock day itself is locked; the first free day is the one after it.
        if (lock.isValid() && datum <= lock)
            fehler.insert(kDatum, QStringLiteral("Die Buchungen bis einschließlich %1 sind festgeschrieben.")
                                      .arg(KontoText::datum(lock)));
    }
    return fehler;
}

// Collects problems over all positions instead of stopping at the first, so the form can mark
// several fields at once. Only a missing database ends it early, because accounts and keys cannot
// be looked up then. It writes nothing.
FeldFehler Journal::pruefen(const BuchungsEingabe& entered, bool korrektur) const
{
    FeldFehler fehler = pruefenJahr(entered.datum, korrektur);
    KontoDB* db = m_accounts.bookkeeping();
    if (!db) {
        fehler.insert(kPositionen, QStringLiteral("Die Kontendatenbank ist nicht verfügbar."));
        return fehler;
    }
    const Kontenplan plan(*db);
    // zeilen moves the key in the same way, so the check sees the key on the account that will
    // really be posted with it. The caller's entry is not changed.
    const BuchungsEingabe eingabe = mitSchluessel(entered, plan);
    const bool ustPflicht = m_accounts.getUstPflicht();
    const bool kasseExportiert = db->settingInt(QStringLiteral("KasseExportiert")) != 0;
    EuroType soll;
    EuroType haben;
    bool seiten[2] = {false, false};
    for (int i = 0; i < eingabe.positionen.size(); ++i) {
        const BuchungsPosition& position = eingabe.positionen.at(i);
        const QString feld = kontoFeld(i);
        const Kontenplan::KontoEintrag* account = plan.konto(position.konto);
        if (position.konto == 0)
            fehler.insert(feld, QStringLiteral("Bitte wählen Sie ein Konto."));
        else if (!account)
            fehler.insert(feld, QStringLiteral("Das Konto %1 gibt es im Kontenrahmen nicht.").arg(position.konto));
        else if (!account->aktiv)
            fehler.insert(feld, QStringLiteral("Das Konto %1 ist nicht aktiv.").arg(plan.bezeichnung(position.konto)));
        else if (kasseExportiert && int(position.konto) == m_accounts.getKassenkonto())
            fehler.insert(feld, QStringLiteral("Die Kasse ist exportiert; Buchungen auf sie sind erst nach "
                                               "\"Kasse freigeben\" wieder möglich."));
        if (position.betrag.isNull() || position.betrag.cents() <= 0)
            fehler.insert(kBetrag, QStringLiteral("Bitte geben Sie einen Betrag über 0,00 € ein."));
        // Key 0 means no tax and needs no check. An unknown account does not get a second message
        // about its key, since the last two tests require account to be set.
        if (position.steuerschluessel != 0) {
            const Kontenplan::Schluessel* key = plan.schluessel(position.steuerschluessel);
            if (!key)
                fehler.insert(kSchluessel, QStringLiteral("Den Steuerschlüssel %1 gibt es nicht.").arg(position.steuerschluessel));
            else if (!ustPflicht)
                fehler.insert(kSchluessel, QStringLiteral("Als Kleinunternehmer (§ 19 UStG) buchen Sie ohne "
                                                          "Umsatzsteuer."));
            else if (account && !Kontenplan::istErfolgskonto(*account))
                fehler.insert(kSchluessel, QStringLiteral("Das Konto %1 nimmt keinen Steuerschlüssel.")
                                               .arg(plan.bezeichnung(position.konto)));
            else if (account && !Kontenplan::schluesselPasst(*key, account->art))
                fehler.insert(kSchluessel, QStringLiteral("Der Steuerschlüssel %1 (%2) passt nicht zum Konto %3.")
                                               .arg(key->nummer)
                                               .arg(key->name, plan.bezeichnung(position.konto)));
        }
        seiten[position.haben ? 1 : 0] = true;
        (position.haben ? haben : soll) += position.betrag;
    }
    // Comes before the comparison of the sums, because an entry without positions has equal sums
    // on both sides and would otherwise pass.
    if (!seiten[0] || !seiten[1])
        fehler.insert(kPositionen, QStringLiteral("Eine Buchung braucht ein Konto im Soll und eines im Haben."));
    else if (soll != haben)
        fehler.insert(kPositionen, QStringLiteral("Die Buchung ist nicht ausgeglichen: Soll %1, Haben %2.")
                                       .arg(KontoText::betrag(soll), KontoText::betrag(haben)));
    return fehler;
}

// Keeps the balance of the entry: each position gives one line, or a net and a tax line that add
// up to its gross amount. It does not validate, so unbalanced input gives unbalanced lines.
// Without a database the result is empty.
QVector<Buchungszeile> Journal::zeilen(const BuchungsEingabe& entered) const
{
    QVector<Buchungszeile> lines;
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return lines;
    const Kontenplan plan(*db);
    const BuchungsEingabe eingabe = mitSchluessel(entered, plan);
    // The counter-account of a side: the first account of the other side.
    unsigned first[2] = {0, 0};
    for (const BuchungsPosition& position : eingabe.positionen) {
        // 0 marks a slot not filled yet, so only the first account of each side is kept. In an
        // entry with several credits, the debit lines all name the first of them as
        // counter-account.
        unsigned& slot = first[position.haben ? 1 : 0];
        if (slot == 0)
            slot = position.konto;
    }
    for (const BuchungsPosition& position : eingabe.positionen) {
        const unsigned gegenkonto = first[position.haben ? 0 : 1];
        const Kontenplan::Schluessel* key = plan.schluessel(position.steuerschluessel);
        // A key splits only if it has both a rate and a tax account. A position without a key, or
        // with a key at rate 0, is posted in full on a single line.
        const bool split = key && key->satz > 0 && key->steuerkonto != 0;
        const qint64 net = split ? netto(position.betrag.cents(), key->satz) : position.betrag.cents();
        lines.append({position.konto, gegenkonto, position.haben, EuroType::fromCents(net), position.steuerschluessel,
                      eingabe.text, false});
        // The tax is what the rounded net leaves of the gross amount and is not rounded by itself,
        // so no cent is lost: 1000 at 19 % give 840 and 160. Tiny amounts may leave nothing, as 2
        // cents do, and then no tax line is written.
        if (split && position.betrag.cents() != net)
            lines.append({key->steuerkonto, gegenkonto, position.haben, EuroType::fromCents(position.betrag.cents() - net),
                          position.steuerschluessel, eingabe.text, true});
    }
    return lines;
}

qint64 Journal::schreiben(const BuchungsEingabe& eingabe, qint64 nummer)
{
    return schreibenZeilen(eingabe, zeilen(eingabe), nummer);
}

// Opens no transaction; its callers do, since a failure after the head is written would leave a
// booking with missing lines. Returns the number it was given, or 0 when a statement fails.
qint64 Journal::schreibenZeilen(const BuchungsEingabe& kopf, const QVector<Buchungszeile>& lines, qint64 nummer)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const QDate beleg = kopf.belegdatum.isValid() ? kopf.belegdatum : kopf.datum;
    QSqlQuery query = db->query();
    // The values go in by column order, so the list must match the table. The three zeros are
    // Storno, Storniert and StornoVon: a new booking is neither a reversal nor reversed.
    if (!db->exec(query, QStringLiteral("INSERT INTO eurVerbucht VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?)"),
                  {nummer, KontoText::iso(kopf.datum), KontoText::iso(beleg), kopf.belegnummer, kopf.text, kopf.herkunft,
                   kopf.kundeId, QDateTime::currentDateTime().toString(Qt::ISODate)}))
        return 0;
    for (const Buchungszeile& line : lines) {
        // Whether a line is a tax line is not stored; lesen works it out again from the key and
        // the account.
        if (!db->exec(query, QStringLiteral("INSERT INTO eurVerbuchtBuchungszeilen VALUES (NULL, ?, ?, ?, ?, ?, ?, ?)"),
                      {nummer, line.konto, line.gegenkonto, line.haben ? 1 : 0, line.betrag.cents(),
                       line.steuerschluessel, line.text}))
            return 0;
    }
    return nummer;
}

// For lines the caller has built or changed, as the closing does for private use. pruefen is not
// called; the lines must merely exist and balance, counting debits as plus and credits as minus.
qint64 Journal::buchenZeilen(const BuchungsEingabe& kopf, const QVector<Buchungszeile>& lines)
{
    KontoDB* db = m_accounts.bookkeeping();
    EuroType balance;
    for (const Buchungszeile& line : lines)
        balance += line.haben ? -line.betrag : line.betrag;
    if (!db || lines.isEmpty() || !balance.isZero())
        return 0;
    KontoDB::Transaction transaction(*db);
    const qint64 nummer = schreibenZeilen(kopf, lines, db->maxKey(QStringLiteral("eurVerbucht"), QStringLiteral("Buchungsnummer")) + 1);
    // The commit is reached only with a written booking; on a 0 the transaction ends without it.
    return nummer != 0 && transaction.commit() ? nummer : 0;
}

// The normal way to post, with the full check. fehler is filled on success too, then empty. A
// return of 0 with an empty fehler means that the database was missing or the write failed.
qint64 Journal::buchen(const BuchungsEingabe& eingabe, FeldFehler* fehler)
{
    const FeldFehler found = pruefen(eingabe);
    if (fehler)
        *fehler = found;
    KontoDB* db = m_accounts.bookkeeping();
    if (!found.isEmpty() || !db)
        return 0;
    KontoDB::Transaction transaction(*db);
    // The highest number is read after the transaction has begun, so reading and inserting belong
    // together.
    const qint64 nummer = schreiben(eingabe, db->maxKey(QStringLiteral("eurVerbucht"), QStringLiteral("Buchungsnummer")) + 1);
    return nummer != 0 && transaction.commit() ? nummer : 0;
}

// Posts without pruefen: lock date, closed year, inactive accounts, tax keys and balance are not
// looked at. The caller must therefore pass a balanced entry, such as those from
// BuchungsEingabe::einfach. Only accounts that the chart does not have are refused, before
// anything is written.
qint64 Journal::nachtragen(const BuchungsEingabe& eingabe)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const Kontenplan plan(*db);
    for (const BuchungsPosition& position : eingabe.positionen) {
        if (!plan.konto(position.konto))
            return 0;
    }
    KontoDB::Transaction transaction(*db);
    const qint64 nummer = schreiben(eingabe, db->maxKey(QStringLiteral("eurVerbucht"), QStringLiteral("Buchungsnummer")) + 1);
    return nummer != 0 && transaction.commit() ? nummer : 0;
}

bool Journal::istFestgeschrieben(const Buchung& buchung) const
{
    const QDate lock = m_accounts.getFestgeschriebenBis(nullptr);
    return lock.isValid() && buchung.datum <= lock;
}

// Returns the number the booking has afterwards: the same one if it was not locked, a new one if
// it was, or 0 on failure. Callers should go on with the returned number.
qint64 Journal::aendern(qint64 nummer, const BuchungsEingabe& eingabe, FeldFehler* fehler)
{
    const Buchung original = buchung(nummer);
    FeldFehler found;
    if (original.nummer == 0)
        found.insert(kPositionen, QStringLiteral("Die Buchung %1 gibt es nicht.").arg(nummer));
    else if (original.storno || original.storniert)
        found.insert(kPositionen, QStringLiteral("Eine stornierte Buchung oder ein Storno kann nicht geändert werden."));
    const bool locked = original.nummer != 0 && istFestgeschrieben(original);
    // Only the correction of a locked booking may carry a locked date. An unlocked booking is
    // checked in full, so it cannot be moved into the locked period.
    if (found.isEmpty())
        found = pruefen(eingabe, locked);
    if (fehler)
        *fehler = found;
    KontoDB* db = m_accounts.bookkeeping();
    if (!found.isEmpty() || !db)
        return 0;
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    qint64 result = 0;
    if (locked) {
        QString reason;
        // The locked booking stays in the journal and is cancelled by its reversal; the changed
        // entry follows as a booking of its own. The return leaves without a commit, so no new
        // booking appears without the reversal.
        if (!stornieren(nummer, &reason))
            return 0;
        result = schreiben(eingabe, db->maxKey(QStringLiteral("eurVerbucht"), QStringLiteral("Buchungsnummer")) + 1);
    } else if (db->exec(query, QStringLiteral("DELETE FROM eurVerbuchtBuchungszeilen WHERE Buchungsnummer = ?"), {nummer})
               && db->exec(query, QStringLiteral("DELETE FROM eurVerbucht WHERE Buchungsnummer = ?"), {nummer})) {
        // Written again under its old number, so turnovers and invoices that refer to it still
        // find it. An entry without a Herkunft takes over the one of the original.
        BuchungsEingabe kept = eingabe;
        if (kept.herkunft.isEmpty())
            kept.herkunft = original.herkunft;
        result = schreiben(kept, nummer);
    }
    return result != 0 && transaction.commit() ? result : 0;
}

// Cancels a booking by adding its mirror image and leaves the original's amounts as they are. The
// lock date is not tested, because this is the way to correct a locked booking; only a closed year
// prevents it. Reversals and bookings already reversed are refused, so a booking is cancelled once
// at most.
bool Journal::stornieren(qint64 nummer, QString* fehler)
{
    const Buchung original = buchung(nummer);
    QString reason;
    if (original.nummer == 0)
        reason = QStringLiteral("Die Buchung %1 gibt es nicht.").arg(nummer);
    else if (original.storno)
        reason = QStringLiteral("Ein Storno wird nicht storniert.");
    else if (original.storniert)
        reason = QStringLiteral("Die Buchung %1 ist bereits storniert.").arg(nummer);
    else if (m_accounts.getJahresabschluss() != 0)
        reason = QStringLiteral("Das Buchungsjahr %1 ist abgeschlossen.").arg(m_accounts.getSteuerjahr());
    KontoDB* db = m_accounts.bookkeeping();
    if (reason.isEmpty() && !db)
        reason = QStringLiteral("Die Kontendatenbank ist nicht verfügbar.");
    if (!reason.isEmpty()) {
        if (fehler)
            *fehler = reason;
        return false;
    }
    KontoDB::Transaction transaction(*db);
    const qint64 reversal = db->maxKey(QStringLiteral("eurVerbucht"), QStringLiteral("Buchungsnummer")) + 1;
    QSqlQuery query = db->query();
    // Three statements that belong together: the head is copied with the original's dates, Storno
    // 1 and the original's number in StornoVon; the lines are copied with 1 - Haben, which swaps
    // debit and credit while the amounts keep their sign; the original is then marked Storniert.
    // The && chain stops at the first failure, so the commit is not reached.
    bool done = db->exec(query, QStringLiteral("INSERT INTO eurVerbucht SELECT ?, Buchungsdatum, Belegdatum, Belegnummer, "
                                               "Buchungstext, 1, 0, Buchungsnummer, Herkunft, KundeID, ? FROM eurVerbucht "
                                               "WHERE Buchungsnummer = ?"),
                         {reversal, QDateTime::currentDateTime().toString(Qt::ISODate), nummer})
                && db->exec(query, QStringLiteral("INSERT INTO eurVerbuchtBuchungszeilen SELECT NULL, ?, Konto, Gegenkonto, "
                                                  "1 - Haben, Betrag, Steuerschluessel, Buchungstext FROM "
                                                  "eurVerbuchtBuchungszeilen WHERE Buchungsnummer = ? ORDER BY ID"),
                            {reversal, nummer})
                && db->exec(query, QStringLiteral("UPDATE eurVerbucht SET Storniert = 1 WHERE Buchungsnummer = ?"), {nummer});
    done = done && transaction.commit();
    if (!done && fehler)
        *fehler = QStringLiteral("Die Buchung konnte nicht storniert werden.");
    return done;
}

// Removes a booking for good, which is allowed only while it is unlocked, the year is open and it
// has no part in a reversal. Deleting one half of a reversed pair would leave the other half
// without its counterpart.
bool Journal::loeschen(qint64 nummer, QString* fehler)
{
    const Buchung original = buchung(nummer);
    QString reason;
    if (original.nummer == 0)
        reason = QStringLiteral("Die Buchung %1 gibt es nicht.").arg(nummer);
    else if (istFestgeschrieben(original))
        reason = QStringLiteral("Die Buchung %1 ist festgeschrieben; sie kann nur storniert werden.").arg(nummer);
    else if (original.storno || original.storniert)
        reason = QStringLiteral("Stornierte Buchungen und Stornos bleiben im Journal.");
    else if (m_accounts.getJahresabschluss() != 0)
        reason = QStringLiteral("Das Buchungsjahr %1 ist abgeschlossen.").arg(m_accounts.getSteuerjahr());
    KontoDB* db = m_accounts.bookkeeping();
    if (!reason.isEmpty() || !db) {
        if (fehler)
            *fehler = reason;
        return false;
    }
    // Covers the deletes and the two updates: if one fails, the chain returns false without a
    // commit, and no turnover or invoice is released from a booking that still exists.
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    // What referred to the booking (a turnover, an invoice) is open again.
    return db->exec(query, QStringLiteral("DELETE FROM eurVerbuchtBuchungszeilen WHERE Buchungsnummer = ?"), {nummer})
           && db->exec(query, QStringLiteral("DELETE FROM eurVerbucht WHERE Buchungsnummer = ?"), {nummer})
           && db->exec(query, QStringLiteral("UPDATE eurUmsatz SET Buchungsnummer = 0 WHERE Buchungsnummer = ?"), {nummer})
           && db->exec(query, QStringLiteral("UPDATE eurRechnung SET Buchungsnummer = 0 WHERE Buchungsnummer = ?"), {nummer})
           && transaction.commit();
}

namespace {

// Reads bookings with their lines; where is appended to the booking query.
QVector<Buchung> lesen(const KontoDB& db, const QString& where, const QVariantList& values)
{
    // Two queries, heads first and then lines, joined in memory. index maps a booking number to
    // its place in the vector and not to a pointer, which appending could make invalid.
    QVector<Buchung> bookings;
    QHash<qint64, int> index;
    QSqlQuery query = db.query();
    // where must bring its own WHERE and its placeholders must match values; an empty text reads
    // all bookings. The order is by date, then by number within a day.
    if (!db.exec(query, QStringLiteral("SELECT Buchungsnummer, Buchungsdatum, Belegdatum, Belegnummer, Buchungstext, Storno, "
                                       "Storniert, StornoVon, Herkunft, KundeID FROM eurVerbucht ")
                            + where + QStringLiteral(" ORDER BY Buchungsdatum, Buchungsnummer"),
                 values))
        return bookings;
    while (query.next()) {
        Buchung booking;
        booking.nummer = query.value(0).toLongLong();
        booking.datum = KontoText::fromIso(query.value(1).toString());
        booking.belegdatum = KontoText::fromIso(query.value(2).toString());
        booking.belegnummer = query.value(3).toString();
        booking.text = query.value(4).toString();
        booking.storno = query.value(5).toInt() != 0;
        booking.storniert = query.value(6).toInt() != 0;
        booking.stornoVon = query.value(7).toLongLong();
        booking.herkunft = query.value(8).toString();
        booking.kundeId = query.value(9).toLongLong();
        index.insert(booking.nummer, bookings.size());
        bookings.append(booking);
    }
    if (bookings.isEmpty())
        return bookings;
    const Kontenplan plan(db);
    QSqlQuery lines = db.query();
    // For a single booking only its own lines are read. For more, the whole line table is read
    // once and sorted out through index, which saves a query per booking; lines whose booking was
    // not selected are skipped below.
    const QString linesWhere = bookings.size() == 1 ? QStringLiteral(" WHERE Buchungsnummer = ?") : QString();
    const QVariantList lineValues = bookings.size() == 1 ? QVariantList{bookings.first().nummer} : QVariantList();
    if (!db.exec(lines, QStringLiteral("SELECT Buchungsnummer, Konto, Gegenkonto, Haben, Betrag, Steuerschluessel, "
                                       "Buchungstext FROM eurVerbuchtBuchungszeilen")
                            + linesWhere + QStringLiteral(" ORDER BY ID"),
                 lineValues))
        return bookings;
    while (lines.next()) {
        const auto found = index.constFind(lines.value(0).toLongLong());
        if (found == index.constEnd())
            continue;
        Buchungszeile line{lines.value(1).toUInt(), lines.value(2).toUInt(), lines.value(3).toInt() != 0,
                           EuroType::fromCents(lines.value(4).toLongLong()), lines.value(5).toInt(),
                           lines.value(6).toString(), false};
        const Kontenplan::Schluessel* key = plan.schluessel(line.steuerschluessel);
        // A line is a tax line when it stands on the very account its key names for tax. The test
        // for 0 keeps keys without a tax account from matching. eingabe depends on this flag to
        // fold the tax back.
        line.steuerzeile = key && key->steuerkonto != 0 && key->steuerkonto == line.konto;
        bookings[*found].zeilen.append(line);
    }
    return bookings;
}

} // namespace

QVector<Buchung> Journal::buchungen() const
{
    const KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    return db ? lesen(*db, QString(), {}) : QVector<Buchung>();
}

// A booking that is not found comes back as a default Buchung with nummer 0, which aendern,
// stornieren and loeschen test before anything else.
Buchung Journal::buchung(qint64 nummer) const
{
    const KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    const QVector<Buchung> found = db ? lesen(*db, QStringLiteral("WHERE Buchungsnummer = ?"), {nummer}) : QVector<Buchung>();
    return found.isEmpty() ? Buchung() : found.first();
}

// Counts the bookings that a lock up to datum would newly take in. The lower bound is exclusive
// because the lock day is already locked: with a lock at 31 March and datum 30 June, it counts 1
// April to 30 June. Without a lock, 1 January 1900 stands in as the lower bound.
int Journal::zahlBis(const QDate& datum) const
{
    const KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return 0;
    const QDate lock = m_accounts.getFestgeschriebenBis(nullptr);
    return db->value(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht WHERE Buchungsdatum > ? AND Buchungsdatum <= ?"),
                     {KontoText::iso(lock.isValid() ? lock : QDate(1900, 1, 1)), KontoText::iso(datum)})
        .toInt();
}
