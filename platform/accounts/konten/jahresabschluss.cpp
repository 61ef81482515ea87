/*
 * Closes a bookkeeping year as a chain of steps, which vorschau describes and ausfuehren carries
 * out, both in the order of kOrder. The two share the helpers that work out the bookings, so
 * preview and run start from the same figures. Finished steps are kept as bits in one setting,
 * stored in the same transaction as the step's own work. Journal writes the depreciation and
 * private-use bookings through calls that check neither the lock nor the closing of the year.
 * umschalten and zusammenfassung serve the simpler closing, which flips a single flag.
 */
#include "accounts/konten/jahresabschluss.h"

#include "accounts/konten/anlagen.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "core/text/stringhelper.h"

namespace {

const QString kDone = QStringLiteral("JahresabschlussSchritte");
const QString kHerkunft = QStringLiteral("abschluss");
constexpr unsigned kPrivat = 1800;
constexpr unsigned kKfzNutzung = 8921;
constexpr unsigned kRestbuchwert = 2310;
constexpr unsigned kVorauszahlungen = 1780;
constexpr int kUst19 = 3;

// The order is a rule, not a display matter: Journal::pruefenJahr refuses ordinary bookings once
// the lock date or the closed flag is set, so the steps that post come before the two that set
// them.
const Jahresabschluss::Schritt kOrder[] = {Jahresabschluss::Abschreibungen, Jahresabschluss::Privatnutzung,
                                           Jahresabschluss::Umsatzsteuer,   Jahresabschluss::Umsaetze,
                                           Jahresabschluss::Festschreiben,  Jahresabschluss::Abschliessen};

QString titel(Jahresabschluss::Schritt step)
{
    switch (step) {
    case Jahresabschluss::Abschreibungen: return QStringLiteral("Abschreibungen des Anlagevermögens");
    case Jahresabschluss::Privatnutzung: return QStringLiteral("Private Kfz-Nutzung");
    case Jahresabschluss::Umsatzsteuer: return QStringLiteral("Umsatzsteuer des Jahres");
    case Jahresabschluss::Umsaetze: return QStringLiteral("Bankumsätze gebucht");
    case Jahresabschluss::Festschreiben: return QStringLiteral("Buchungen festschreiben");
    case Jahresabschluss::Abschliessen: return QStringLiteral("Jahr abschließen");
    default: return QString();
    }
}

// Expects the shape BuchungsEingabe::einfach builds, the debit at index 0 and the credit at index
// 1; a booking with fewer positions must not be passed.
QString zeile(const BuchungsEingabe& booking, const Kontenplan& plan)
{
    const BuchungsPosition& debit = booking.positionen.at(0);
    const BuchungsPosition& credit = booking.positionen.at(1);
    return QStringLiteral("%1: %2 an %3, %4").arg(booking.text, plan.bezeichnung(debit.konto), plan.bezeichnung(credit.konto),
                                                  KontoText::betrag(debit.betrag));
}

} // namespace

// The result is a sum of step bits: 5 means that steps 1 and 4 are done. Without a database it is
// 0, so every step counts as open.
int Jahresabschluss::erledigteSchritte() const
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    return db ? db->settingInt(kDone) : 0;
}

// Only works the bookings out and writes nothing, which lets vorschau call it freely. One asset
// can give two bookings, its depreciation and its remaining book value; zero amounts are left out.
QVector<BuchungsEingabe> Jahresabschluss::abschreibungen() const
{
    QVector<BuchungsEingabe> bookings;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return bookings;
    const int year = m_accounts.getSteuerjahr();
    const QDate end(year, 12, 31);
    for (const Anlagen::Anlage& asset : Anlagen::anlagen(*db)) {
        const EuroType depreciation = asset.afa(year);
        if (!depreciation.isZero()) {
            // Debits the asset's depreciation account and credits the asset account. The key 0
            // keeps Journal::zeilen from splitting off tax.
            BuchungsEingabe booking = BuchungsEingabe::einfach(end, QString(), QStringLiteral("AfA %1").arg(asset.name),
                                                               asset.afaKonto, asset.konto, depreciation, 0);
            booking.herkunft = kHerkunft;
            bookings.append(booking);
        }
        const EuroType rest = asset.restbuchwert(year);
        if (!rest.isZero()) {
            // Dated on the day the asset left, not on 31 December like the depreciation.
            BuchungsEingabe booking = BuchungsEingabe::einfach(asset.abgang, QString(),
                                                               QStringLiteral("Restbuchwert %1").arg(asset.name),
                                                               kRestbuchwert, asset.konto, rest, 0);
            booking.herkunft = kHerkunft;
            bookings.append(booking);
        }
    }
    return bookings;
}

// Gives the share without VAT, as debit kPrivat and credit kKfzNutzung. The VAT is added by
// schrittAusfuehren, so the amounts in the preview do not contain it.
QVector<BuchungsEingabe> Jahresabschluss::privatnutzung() const
{
    QVector<BuchungsEingabe> bookings;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return bookings;
    const QDate end(m_accounts.getSteuerjahr(), 12, 31);
    for (const Anlagen::Fahrzeug& vehicle : Anlagen::fahrzeuge(*db)) {
        const EuroType share = vehicle.privatanteil();
        if (share.isZero())
            continue;
        BuchungsEingabe booking = BuchungsEingabe::einfach(end, QString(),
                                                           QStringLiteral("Private Nutzung %1").arg(vehicle.name),
                                                           kPrivat, kKfzNutzung, share, 0);
        booking.herkunft = kHerkunft;
        bookings.append(booking);
    }
    return bookings;
}

QString Jahresabschluss::umsatzsteuerSaldo() const
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db || !m_accounts.getUstPflicht())
        return QStringLiteral("Die Buchhaltung ist nicht umsatzsteuerpflichtig.");
    const int year = m_accounts.getSteuerjahr();
    const Auswertung evaluation(*db, year);
    // The balance as the VAT return computes it, on its whole-euro bases.
    TaxCalc::VatInput input = FormUebernahme::umsatzsteuerwerte(evaluation.kennzahlen(Zeitraum::jahr(year)));
    // umsatzsteuerwerte leaves the advance payments unset; without this line computeVat would not
    // take them off the balance.
    input.advancePayments = evaluation.salden().value(kVorauszahlungen).cents();
    const TaxCalc::VatResult vat = TaxCalc::computeVat(input);
    const EuroType remaining = EuroType::fromCents(vat.remaining);
    const EuroType paid = EuroType::fromCents(input.advancePayments);
    const EuroType balance = EuroType::fromCents(vat.balance);
    return QStringLiteral("Umsatzsteuer abzüglich Vorsteuer %1, Vorauszahlungen %2: %3 %4")
        .arg(KontoText::betrag(remaining), KontoText::betrag(paid),
             balance.isNegative() ? QStringLiteral("Erstattung") : QStringLiteral("Nachzahlung"),
             KontoText::betrag(balance.abs()));
}

// A turnover with booking number 0 has not been posted, and Journal::loeschen sets it back to
// that. Both ends of the year are included.
int Jahresabschluss::offeneUmsaetze() const
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    const int year = m_accounts.getSteuerjahr();
    return db ? db->value(QStringLiteral("SELECT COUNT(*) FROM eurUmsatz WHERE Buchungsnummer = 0 AND Datum >= ? AND "
                                         "Datum <= ?"),
                          {KontoText::iso(QDate(year, 1, 1)), KontoText::iso(QDate(year, 12, 31))})
                    .toInt()
              : 0;
}

QVector<Jahresabschluss::Vorschau> Jahresabschluss::vorschau(int schritte) const
{
    QVector<Vorschau> steps;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return steps;
    const Kontenplan plan(*db);
    const int done = erledigteSchritte();
    const int year = m_accounts.getSteuerjahr();
    for (Schritt step : kOrder) {
        if (!(schritte & step))
            continue;
        // A finished step is still listed with its lines worked out afresh; only the flag tells it
        // apart from an open one.
        Vorschau entry{step, titel(step), {}, (done & step) != 0};
        switch (step) {
        case Abschreibungen:
            for (const BuchungsEingabe& booking : abschreibungen())
                entry.zeilen.append(zeile(booking, plan));
            break;
        case Privatnutzung:
            for (const BuchungsEingabe& booking : privatnutzung())
                entry.zeilen.append(zeile(booking, plan));
            break;
        case Umsatzsteuer: entry.zeilen.append(umsatzsteuerSaldo()); break;
        case Umsaetze: {
            const int open = offeneUmsaetze();
            entry.zeilen.append(open == 0 ? QStringLiteral("Alle Bankumsätze sind gebucht.")
                                          : QStringLiteral("%1 Bankumsätze werden noch gebucht.").arg(StringHelper::getNumWithFlags(open, StringHelper::GermanForm)));
            break;
        }
        case Festschreiben:
            entry.zeilen.append(QStringLiteral("Alle Buchungen bis zum 31.12.%1 werden festgeschrieben.").arg(year));
            break;
        case Abschliessen:
            entry.zeilen.append(QStringLiteral("Danach wird nicht mehr in das Jahr %1 gebucht.").arg(year));
            break;
        default: break;
        }
        // Catches the two steps that list bookings when there are none; the other steps have added
        // a line by now.
        if (entry.zeilen.isEmpty())
            entry.zeilen.append(QStringLiteral("Nichts zu buchen."));
        steps.append(entry);
    }
    return steps;
}

// Carries out one step without looking at the done bits, which is the task of ausfuehren. fehler
// is written without a test, so it must not be null. On false, the bookings made so far in this
// step are still in the caller's uncommitted transaction.
bool Jahresabschluss::schrittAusfuehren(Schritt step, QString* fehler)
{
    const int year = m_accounts.getSteuerjahr();
    Journal journal(m_accounts);
    switch (step) {
    case Abschreibungen:
        for (const BuchungsEingabe& booking : abschreibungen()) {
            // nachtragen returns the new booking number, so 0 means the booking was not written.
            if (journal.nachtragen(booking) == 0) {
                *fehler = QStringLiteral("%1 konnte nicht gebucht werden.").arg(booking.text);
                return false;
            }
        }
        return true;
    case Privatnutzung:
        for (BuchungsEingabe booking : privatnutzung()) {
            QVector<Buchungszeile> lines = journal.zeilen(booking);
            // The VAT on 80 % of the share (the part of the costs with input tax).
            if (m_accounts.getUstPflicht()) {
                // 80 % of the share at 19 %, rounded to the cent: for 300.00 this is (30000 * 80 *
                // 19 + 5000) / 10000 = 4560 cents, so 45.60.
                const qint64 tax = (booking.positionen.at(0).betrag.cents() * 80 * 19 + 5000) / 10000;
                // The entry has key 0, so lines holds one line per position and lines[0] is the
                // debit. Raising it by the tax and appending the same tax on the credit side keeps
                // both sides equal: 345.60 against 300.00 + 45.60. buchenZeilen would refuse
                // anything else.
                lines[0].betrag += EuroType::fromCents(tax);
                lines.append({1776, kPrivat, true, EuroType::fromCents(tax), kUst19, booking.text, true});
            }
            if (journal.buchenZeilen(booking, lines) == 0) {
                *fehler = QStringLiteral("%1 konnte nicht gebucht werden.").arg(booking.text);
                return false;
            }
        }
        return true;
    // Nothing is posted, but true lets ausfuehren mark the step as done.
    case Umsatzsteuer: return true;
    case Umsaetze:
        if (offeneUmsaetze() > 0)
            Umsatzuebernahme(m_accounts).buchen();
        // Counts again after the attempt, so what is still unposted decides and not what buchen
        // returned.
        if (offeneUmsaetze() > 0) {
            *fehler = QStringLiteral("%1 Bankumsätze konnten nicht gebucht werden; bitte buchen Sie sie im Journal.")
                          .arg(StringHelper::getNumWithFlags(offeneUmsaetze(), StringHelper::GermanForm));
            return false;
        }
        return true;
    case Festschreiben: m_accounts.setFestgeschriebenBis(QDate(year, 12, 31)); return true;
    case Abschliessen: m_accounts.setJahresabschluss(1); return true;
    default: return true;
    }
}

// Stops at the first step that fails. Steps asked for but already done are passed over: with 63
// asked and 5 stored, steps 2, 8, 16 and 32 run.
bool Jahresabschluss::ausfuehren(int schritte, QString* fehler)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return false;
    for (Schritt step : kOrder) {
        // Read anew in each pass because the pass before may have added its bit; an older value
        // would drop that bit when the setting is written below.
        const int done = erledigteSchritte();
        if (!(schritte & step) || (done & step))
            continue;
        QString reason;
        // One transaction per step, so a later failure does not undo the steps already committed.
        // The return on failure skips both the setting and the commit, and the step stays open for
        // the next run.
        KontoDB::Transaction transaction(*db);
        if (!schrittAusfuehren(step, &reason)) {
            if (fehler)
                *fehler = QStringLiteral("%1: %2").arg(titel(step), reason);
            return false;
        }
        db->setSetting(kDone, QString::number(done | step));
        transaction.commit();
    }
    return true;
}

bool Jahresabschluss::umschalten()
{
    if (!m_accounts.bookkeeping())
        return false;
    if (m_accounts.getJahresabschluss() == 0) {
        m_accounts.setJahresabschluss(1);
        return true;
    }
    // A valid lock date blocks reopening, whichever day it names. The flag stays set, and false
    // tells the caller that nothing changed.
    if (m_accounts.getFestgeschriebenBis(nullptr).isValid()) {
        KontoMeldung::hinweis(QStringLiteral("Der Jahresabschluss kann nicht zurückgenommen werden, solange Buchungen "
                                             "festgeschrieben sind."));
        return false;
    }
    m_accounts.setJahresabschluss(0);
    return true;
}

QString Jahresabschluss::zusammenfassung() const
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return QStringLiteral("<p>Die Buchhaltung enthält noch keine Buchungen.</p>");
    const Auswertung::Euer result = Auswertung(*db, m_accounts.getSteuerjahr()).euer();
    // Only chooses the question at the end, whether to reopen or to close; the sums are computed
    // the same way for both.
    const bool closed = m_accounts.getJahresabschluss() != 0;
    return QStringLiteral("<p>Betriebseinnahmen: %1<br>Betriebsausgaben: %2<br>Gewinn: %3</p><p>%4</p>")
        .arg(KontoText::betrag(result.einnahmen), KontoText::betrag(result.ausgaben), KontoText::betrag(result.gewinn),
             closed ? QStringLiteral("Soll der Jahresabschluss zurückgenommen werden?")
                    : QStringLiteral("Soll das Jahr abgeschlossen werden?"));
}
