/*
 * Keeps the bookkeeping of a case as a record keeper on its Steuer object and moves the accounts
 * database in and out with the case file. The database is optional: the const getters do without
 * it, the setters create it on demand, and bookkeeping() also fills in the chart, year and VAT
 * setting. Writes reach markChanged through the database's change handler, so the case asks to be
 * saved. Posting, templates, cash book and evaluation are handed to helper objects built for the
 * single call.
 */
#include "accounts/konten/kontoglobal.h"

#include "accounts/booking/booking.h"
#include "accounts/booking/sks0001.h"
#include "accounts/eur/eurmodule.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/jahresabschluss.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kassenbuch.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontenrahmen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontparser.h"
#include "accounts/konten/vorlagen.h"
#include "base/log/vnlog.h"
#include "core/case/casefileconnection.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/casedatabasesource.h"
#include "core/global/globalinst.h"
#include "interview/fieldcheck.h"

#include <QSqlQuery>
#include <QVariant>

#include <climits>

#include <memory>

const char* const KontoGlobal::kBuchungen = "Kont_[M]\\Eur0000_";
const char* const KontoGlobal::kBuchung = "Eur0001_";

namespace {

const QString kKeeper = QStringLiteral("KontoGlobal");
const QString kKontKeeper = QStringLiteral("Kont_");
// The case property that keeps the day up to which bookings are locked.
const QString kLockedUntil = QStringLiteral("FestgeschriebenBis");
// Settings of the accounts database (kontodb.h).
const QString kChart = QStringLiteral("Kontenplan");
const QString kYear = QStringLiteral("Steuerjahr");
const QString kVatLiable = QStringLiteral("UstPflicht");
const QString kCashAccount = QStringLiteral("Kassenkonto");
const QString kClosing = QStringLiteral("Jahresabschluss");
// The cash account the bookings of the form list of older files are paid from.
constexpr unsigned kCash = 1000;

// The slot GetKontoGlobalExternal gave an object for last.
ProjektIndex& currentSlot()
{
    // Shared by the whole process: getKategorienListe has no slot argument and reads this one, so
    // a call of GetKontoGlobalExternal for another case also changes what that method lists.
    static ProjektIndex slot;
    return slot;
}

// The cast is unchecked, so nothing but a KontoGlobal may be added under kKeeper.
KontoGlobal* keptBy(const Steuer* steuer)
{
    return steuer ? static_cast<KontoGlobal*>(steuer->recordKeeper(kKeeper)) : nullptr;
}

KontoGlobal* keptOrMade(Steuer& steuer)
{
    if (KontoGlobal* kept = keptBy(&steuer))
        return kept;
    return static_cast<KontoGlobal*>(steuer.addRecordKeeper(kKeeper, std::make_unique<KontoGlobal>(&steuer)));
}

// The form's account field ("check=konto") takes only accounts of the chart.
const bool s_checksAccounts = [] {
    FieldCheck::installCheck(QStringLiteral("konto"), [](const QString& entry) {
        bool ok = false;
        const unsigned number = entry.toUInt(&ok);
        // An empty result accepts the entry. Text that is no unsigned number gets the same message
        // as an unknown account.
        return ok && Kontenrahmen::instance().hasKonto(number) ? QString()
                                                               : QStringLiteral("Dieses Konto gibt es im Kontenrahmen nicht.");
    });
    return true;
}();

} // namespace

// The accounts database travels with the case file: read into the working
// copy inside every load (and the form list of older files moved into the
// journal), written back inside every save.
class KontoGlobalLoad
{
public:
    // The database is read completely before the case's accounts are touched, so a failed read
    // returns false and leaves the present ones in place. After that the old database is dropped
    // even if the file holds no books.
    static bool read(CaseFileConnection& file, Steuer& steuer)
    {
        // Most cases keep no books: their load makes no working copy, which
        // would be dropped as empty (it costs the case's window a few
        // milliseconds).
        std::unique_ptr<KontoDB> db;
        if (CaseFileFormat::holdsRows(file, CaseFileFormat::accountsTables())) {
            db = std::make_unique<KontoDB>();
            if (!db->isValid() || !db->readFrom(file))
                return false;
        }
        KontoGlobal* accounts = keptOrMade(steuer);
        accounts->m_db.reset();
        if (db && !db->isEmpty()) {
            // Set only after readFrom, so that filling the copy does not mark the case as changed.
            // The captured pointer stays good because accounts owns the database that holds the
            // handler.
            db->setChangeHandler([accounts] { accounts->markChanged(); });
            accounts->m_db = std::move(db);
        }
        // Comes last because the migration posts into m_db, which must already be the one just
        // loaded.
        accounts->migrateFormList();
        return true;
    }

    // Looks the keeper up without making one; a case without keeper or database hands a null
    // pointer to snapshotFor.
    static bool copy(const Steuer& steuer, CaseFileFormat::TableWriter* write)
    {
        const KontoGlobal* accounts = keptBy(&steuer);
        return CaseWorkingCopy::snapshotFor(accounts ? accounts->m_db.get() : nullptr, write);
    }
};

namespace {

void registerTables()
{
    // Called both during static initialisation and from registerModule; the static keeps the hook
    // from being added twice, which would load and save the tables twice.
    static const bool registered = [] {
        CaseStore::addTableHook({&KontoGlobalLoad::read, &KontoGlobalLoad::copy});
        return true;
    }();
    Q_UNUSED(registered)
}

// The accounts database travels with every case file, also before the
// first mode switch (start parameters, test runs).
const bool s_tablesTravel = (registerTables(), true);

} // namespace

void KontoGlobal::registerModule()
{
    registerTables();
    Sks0001_::registerRecordClass();
    KVO::registerBookingMetaTypes();
}

KontoGlobal::KontoGlobal(Steuer* steuer) : m_steuer(steuer)
{
    Q_UNUSED(s_tablesTravel)
    Q_UNUSED(s_checksAccounts)
}

KontoGlobal::KontoGlobal(ProjektIndex slot) : KontoGlobal(GetSteuerPtr(slot)) {}

KontoGlobal::~KontoGlobal() = default;

ProjektIndex KontoGlobal::slot() const
{
    return m_steuer ? m_steuer->GetProjektIndex() : ProjektIndex();
}

// Without a case in the slot the result is null and the accounts passed in are destroyed.
KontoGlobal* KontoGlobal::install(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return nullptr;
    return static_cast<KontoGlobal*>(steuer->addRecordKeeper(kKeeper, std::move(accounts)));
}

void KontoGlobal::markKassenbuchRechnungsbuchChanged()
{
    GetGlobal()->setKassenbuchRechnungsbuchChanged(true);
}

void KontoGlobal::markChanged()
{
    if (m_steuer)
        m_steuer->SetSichernNoetig();
}

namespace {

// Database slot 5 is the open case's accounts database.
const bool kAccountsSlot = [] {
    setCaseDatabaseSource(5, []() -> QSqlDatabase* {
        // Looked up at each call, so the handle follows a switch of the active case. The lookup
        // also sets currentSlot, and GetDBConnectKonto_Ptr creates an empty database if the case
        // has none.
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        KontoDB* db = accounts ? accounts->GetDBConnectKonto_Ptr() : nullptr;
        return db ? db->databaseHandle() : nullptr;
    });
    return true;
}();

} // namespace

// An empty name lists all connections, any other must equal the Bezeichnung. A null database or a
// failed query gives an empty list, just like a case without connections.
QList<ulqsType> KontoGlobal::fillBankverbindungliste(KontoDB* db, const QString& name)
{
    QList<ulqsType> connections;
    if (!db)
        return connections;
    QSqlQuery query = db->query();
    const bool all = name.isEmpty();
    if (!db->exec(query,
                  all ? QStringLiteral("SELECT BankverbindungID, Bezeichnung FROM eurBankverbindung ORDER BY BankverbindungID")
                      : QStringLiteral("SELECT BankverbindungID, Bezeichnung FROM eurBankverbindung WHERE Bezeichnung = ? "
                                       "ORDER BY BankverbindungID"),
                  all ? QVariantList() : QVariantList{name}))
        return connections;
    while (query.next())
        connections.append({query.value(0).toUInt(), query.value(1).toString()});
    return connections;
}

// Creates the database on first need but does not set up the books; bookkeeping() does that. If
// the new database is not valid, nothing is kept and the next call tries again.
KontoDB* KontoGlobal::GetDBConnectKonto_Ptr()
{
    if (!m_db) {
        auto db = std::make_unique<KontoDB>();
        if (!db->isValid())
            return nullptr;
        db->setChangeHandler([this] { markChanged(); });
        m_db = std::move(db);
    }
    return m_db.get();
}

// The setting kChart marks the books as set up, so a second call returns at once. The steps before
// it fill only what is missing: a year stored earlier through setSteuerjahr, say 2016, survives
// the set-up.
KontoDB* KontoGlobal::bookkeeping()
{
    KontoDB* db = GetDBConnectKonto_Ptr();
    if (!db || !db->setting(kChart).isEmpty())
        return db;
    // The set-up copies the program's chart: no change of the user's, so a
    // case only looked at stays unchanged.
    db->setChangeHandler({});
    const Kontenrahmen& chart = Kontenrahmen::instance();
    if (db->value(QStringLiteral("SELECT COUNT(*) FROM eurKontenplan")).toInt() == 0)
        Kontenplan::einrichten(*db, chart);
    // Without a case the year is stored as 0, which getSteuerjahr treats as not set.
    if (db->setting(kYear).isEmpty())
        db->setSetting(kYear, QString::number(m_steuer ? m_steuer->taxYear() : 0));
    if (db->setting(kVatLiable).isEmpty())
        db->setSetting(kVatLiable, QStringLiteral("1"));
    // Written last, since a chart name makes later calls skip the whole set-up.
    db->setSetting(kChart, chart.name());
    // Without the handler back in place, later bookings would not mark the case for saving.
    db->setChangeHandler([this] { markChanged(); });
    return db;
}

// A missing property and one that gives no valid date both return an invalid date, with found set
// to false.
QDate KontoGlobal::getFestgeschriebenBis(bool* found) const
{
    const DatenTyp kept = m_steuer ? m_steuer->property(kLockedUntil) : DatenTyp();
    const QDate date = kept.isEmptyValue() ? QDate() : kept.toDate();
    if (found)
        *found = date.isValid();
    return date;
}

// The lock only moves forward: with bookings locked until 31 March, 28 February is ignored and 30
// April is taken.
void KontoGlobal::setFestgeschriebenBis(const QDate& date)
{
    if (!m_steuer || !date.isValid())
        return;
    const QDate current = getFestgeschriebenBis(nullptr);
    if (current.isValid() && date <= current)
        return;
    m_steuer->setProperty(kLockedUntil, DatenTyp(date));
    // The lock date is a property of the case and not a row of the accounts database, so no change
    // handler reports it.
    m_steuer->SetSichernNoetig();
}

// Also demands the booking year, which setFestgeschriebenBis does not check. For 2017, locked
// until 2017-03-31, the day 2017-04-30 is possible, while 2017-03-31 and 2018-01-31 are not.
bool KontoGlobal::isFestschreibungMoeglich(const QDate& date) const
{
    const QDate current = getFestgeschriebenBis(nullptr);
    return date.isValid() && date.year() == getSteuerjahr() && (!current.isValid() || date > current);
}

int KontoGlobal::regelmaessigBuchen(int kind, int flags)
{
    return Vorlagen(*this).regelmaessigBuchen(kind, flags != 0);
}

bool KontoGlobal::toggleJahresabschluss()
{
    return Jahresabschluss(*this).umschalten();
}

// Like the other const getters this reads m_db directly, so asking never creates a database;
// without one the answer is 0.
int KontoGlobal::getKassenkonto() const
{
    return m_db ? m_db->settingInt(kCashAccount) : 0;
}

QString KontoGlobal::getKontenplanName() const
{
    return m_db ? m_db->setting(kChart) : QString();
}

int KontoGlobal::getJahresabschluss() const
{
    return m_db ? m_db->settingInt(kClosing) : 0;
}

// False without a database, although the set-up stores "1"; the answer can therefore change once
// bookkeeping() has run.
bool KontoGlobal::getUstPflicht() const
{
    return m_db && m_db->settingInt(kVatLiable) != 0;
}

// A stored 0 or a missing year falls back to the tax year of the case, and to 0 without a case.
int KontoGlobal::getSteuerjahr() const
{
    const int kept = m_db ? m_db->settingInt(kYear) : 0;
    return kept != 0 ? kept : (m_steuer ? m_steuer->taxYear() : 0);
}

void KontoGlobal::setKassenkonto(int account)
{
    if (KontoDB* db = GetDBConnectKonto_Ptr())
        db->setSetting(kCashAccount, QString::number(account));
}

// A name that is not empty also counts as the mark of finished set-up, so bookkeeping() then no
// longer copies the chart into the database.
void KontoGlobal::setKontenplanName(const QString& name)
{
    if (KontoDB* db = GetDBConnectKonto_Ptr())
        db->setSetting(kChart, name);
}

void KontoGlobal::setJahresabschluss(int state)
{
    if (KontoDB* db = GetDBConnectKonto_Ptr())
        db->setSetting(kClosing, QString::number(state));
}

void KontoGlobal::setUstPflicht(bool liable)
{
    if (KontoDB* db = GetDBConnectKonto_Ptr())
        db->setSetting(kVatLiable, liable ? QStringLiteral("1") : QStringLiteral("0"));
}

void KontoGlobal::setSteuerjahr(int year)
{
    if (KontoDB* db = GetDBConnectKonto_Ptr())
        db->setSetting(kYear, QString::number(year));
}

// With a database the accounts and balances come from the case, so accounts the user added are
// included; without one the program's chart is listed with default amounts. The categories come
// from the chart either way, and one without accounts still appears with an empty list.
QVector<KategorieMitKonten> KontoGlobal::kategorienListe() const
{
    QVector<KategorieMitKonten> list;
    if (!m_steuer)
        return list;
    const Kontenrahmen& chart = Kontenrahmen::instance();
    const QHash<unsigned, EuroType> sums = m_db ? Auswertung(*m_db, getSteuerjahr()).salden() : QHash<unsigned, EuroType>();
    const QVector<Kontenplan::KontoEintrag> accounts = m_db ? Kontenplan(*m_db).konten() : QVector<Kontenplan::KontoEintrag>();
    for (const Kontenrahmen::Kategorie& category : chart.kategorien()) {
        KategorieMitKonten entry{category.nummer, category.name, {}};
        if (m_db) {
            for (const Kontenplan::KontoEintrag& account : accounts) {
                if (account.kategorie == category.nummer)
                    entry.konten.append({account.nummer, account.name, sums.value(account.nummer)});
            }
        } else {
            for (const Kontenrahmen::KontoDef& account : category.konten)
                entry.konten.append({account.nummer, account.name, EuroType()});
        }
        list.append(entry);
    }
    return list;
}

// Uses the case GetKontoGlobalExternal was last asked for. The list is cleared first, so it ends
// up empty if there is no such case or it has no accounts object.
void KontoGlobal::getKategorienListe(QVector<KategorieMitKonten>& kategorien)
{
    kategorien.clear();
    if (const KontoGlobal* current = keptBy(GetSteuerPtr(currentSlot())))
        kategorien = current->kategorienListe();
}

void KontoGlobal::saldoVortraegeNachtragen(int kind)
{
    if (getJahresabschluss() != 0) {
        KontoMeldung::hinweis(QStringLiteral("Das Buchungsjahr %1 ist abgeschlossen; die Saldovorträge bleiben, "
                                             "wie sie sind.")
                                  .arg(getSteuerjahr()));
        return;
    }
    // Sets up the books first, so the editor finds a chart of accounts.
    if (bookkeeping())
        EurModule::current().editOpeningBalances(*this, kind);
}

int KontoGlobal::refillBuchungsvorlagen()
{
    return Vorlagen(*this).standardvorlagenAnfuegen();
}

int KontoGlobal::deleteBuchungsvorlagen()
{
    return Vorlagen(*this).alleLoeschen() ? 1 : 0;
}

void KontoGlobal::kontParser(const QString& query, bool macro, QString& result, int& type)
{
    KontParser(*this).antwort(query, macro, result, type);
}

int KontoGlobal::exportKasse()
{
    return Kassenbuch(*this).exportieren(Kassenbuch::MitStammdaten);
}

int KontoGlobal::importKasse()
{
    return Kassenbuch(*this).importieren(Kassenbuch::Stammdaten);
}

int KontoGlobal::exportKassenbuchungen()
{
    return Kassenbuch(*this).exportieren(Kassenbuch::Buchungen);
}

int KontoGlobal::importKassenbuchungen()
{
    return Kassenbuch(*this).importieren(Kassenbuch::Buchungen);
}

int KontoGlobal::kassenabschluss()
{
    return Kassenbuch(*this).abschluss();
}

int KontoGlobal::kasseFreigeben()
{
    return Kassenbuch(*this).freigeben();
}

// Drops the books in memory without writing them back or marking the case as changed. The next
// GetDBConnectKonto_Ptr starts with an empty database.
void KontoGlobal::Clear()
{
    m_db.reset();
    m_formular = -1;
}

// Turns the entries of the old form list into journal bookings against the cash account. Entries
// are numbered from 1; the amount's sign and the kind of account decide the direction.
void KontoGlobal::migrateFormList()
{
    DatenBase* list = m_steuer ? m_steuer->GetDB(QLatin1String(kBuchungen)) : nullptr;
    if (!list)
        return;
    const QString entryName = QLatin1String(kBuchung);
    const int count = list->listEntryCount(entryName);
    // Without entries the books are not set up, so an empty form list leaves the case without a
    // database.
    KontoDB* db = count > 0 ? bookkeeping() : nullptr;
    if (db) {
        const Kontenplan plan(*db);
        Journal journal(*this);
        const int year = getSteuerjahr();
        // One transaction spans the whole list and is committed after the last entry.
        KontoDB::Transaction transaction(*db);
        for (int number = 1; number <= count; ++number) {
            const DatenBase* entry = list->listEntry(entryName, number);
            if (!entry)
                continue;
            const unsigned account = entry->getValue(QStringLiteral("eur1_Konto")).toUnsigned();
            const EuroType amount(entry->getValue(QStringLiteral("eur1_Betrag")).toDouble());
            const Kontenplan::KontoEintrag* known = plan.konto(account);
            // An entry without an amount is passed over silently. An account missing from the
            // chart is logged, unless the number is 0, as in an entry not filled in.
            if (!known || amount.isZero()) {
                if (!known && account != 0)
                    vn_logWarning(QStringLiteral("Buchung %1 auf einem Konto außerhalb des Kontenrahmens bleibt unberücksichtigt")
                                      .arg(number));
                continue;
            }
            const QDate date = entry->getValue(QStringLiteral("eur1_Datum")).toDate();
            // Income comes into the cash, expenses go out of it; a refund
            // (negative) the other way.
            const bool income = known->art == Kontenrahmen::Art::Einnahmen;
            // Income of 100 gives true != false, so cash 1000 is the first account; a refund of
            // income, -20, gives true != true and swaps the two. An expense of 50 gives false !=
            // false, so the expense account comes first. The amount itself is passed without its
            // sign.
            const bool intoCash = income != amount.isNegative();
            BuchungsEingabe booking = BuchungsEingabe::einfach(
                date.isValid() ? date : QDate(year, 12, 31), QString(),
                entry->getValue(QStringLiteral("eur1_Text")).toQString(), intoCash ? kCash : account,
                intoCash ? account : kCash, amount.abs(), 0);
            booking.herkunft = QStringLiteral("liste");
            journal.nachtragen(booking);
        }
        transaction.commit();
    }
    // With the list emptied, a later run finds no entries and cannot post them a second time.
    list->ClearAll();
    list->release();
}

int Kont_::UebernahmeUstGst(int id, int kind, bool embedded)
{
    Q_UNUSED(kind)
    return FormUebernahme(m_steuer).uebernehmen(id, embedded);
}

DatenBase* Kont_::GetStamm001_Ptr(int entry) const
{
    if (!m_steuer)
        return nullptr;
    return m_steuer->GetDB(entry == 0 ? QStringLiteral("Kont_[M]\\Stamm001_[0]") : QStringLiteral("Kont_[M]\\Stamm001_"));
}

// Returns false if the case has no books, while true with an empty map means books without figures
// for the period. The map is cleared in both cases.
bool Kont_::GetUmsaetzeFuer(ProjektIndex slot, QMap<unsigned, vnUStKennziffer>& figures, int month, int quarter,
                            int flags)
{
    Q_UNUSED(flags)
    figures.clear();
    KontoGlobal* accounts = GetKontoGlobal(slot, false);
    // hasDatabase is asked first because GetDBConnectKonto_Ptr would create a database just for
    // this query.
    KontoDB* db = accounts && accounts->hasDatabase() ? accounts->GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return false;
    const Auswertung evaluation(*db, accounts->getSteuerjahr());
    const Zeitraum period = Zeitraum::periode(accounts->getSteuerjahr(), month, quarter);
    const QMap<int, EuroType> found = evaluation.kennzahlen(period);
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        figures.insert(unsigned(it.key()), {it.key(), it.value()});
    return true;
}

// Made on the first call and kept under its own key, apart from the KontoGlobal of the same case.
Kont_* Steuer::Kont()
{
    if (auto* keeper = static_cast<Kont_*>(recordKeeper(kKontKeeper)))
        return keeper;
    return static_cast<Kont_*>(addRecordKeeper(kKontKeeper, std::make_unique<Kont_>(this)));
}

// The second argument is ignored: the accounts object is made whenever the slot has a case.
// currentSlot is reset first, so a failed lookup does not leave the previous case selected.
KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool)
{
    currentSlot() = ProjektIndex();
    Steuer* steuer = GetSteuerPtr(index);
    if (!steuer)
        return nullptr;
    currentSlot() = index;
    return keptOrMade(*steuer);
}

KontoGlobal* GetKontoGlobal(ProjektIndex index, bool create)
{
    return GetKontoGlobalExternal(index, create);
}

namespace {

// Goes by balances: an account whose bookings cancel out to zero counts as having none.
bool hasBookings(const KategorieMitKonten& category)
{
    for (const Konto& account : category.konten) {
        if (!account.betrag.isNull() && !account.betrag.isZero())
            return true;
    }
    return false;
}

QString listEntry(unsigned number, const QString& name)
{
    // The name is put in last, so a percent sign with a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2").arg(number).arg(name);
}

} // namespace

// Appends to the list without clearing it. Filter 0 takes every category, any other value the one
// with that number.
void KontoGlobal::fillAccountClasses(QStringList* list, int filter, bool onlyActive) const
{
    if (!list)
        return;
    for (const KategorieMitKonten& category : kategorienListe()) {
        if ((filter != 0 && category.nummer != unsigned(filter)) || (onlyActive && !hasBookings(category)))
            continue;
        list->append(listEntry(category.nummer, category.name));
    }
}

// Both bounds are inclusive and a blank one is open: "1000" to "1200" lists both of these accounts
// if they exist. A bound that is no number reads as 0.
void KontoGlobal::fillAccounts(QStringList* list, const QString& von, const QString& bis, int filter,
                               bool onlyActive) const
{
    if (!list)
        return;
    const unsigned from = von.trimmed().isEmpty() ? 0 : von.trimmed().toUInt();
    const unsigned to = bis.trimmed().isEmpty() ? UINT_MAX : bis.trimmed().toUInt();
    for (const KategorieMitKonten& category : kategorienListe()) {
        if (filter != 0 && category.nummer != unsigned(filter))
            continue;
        for (const Konto& account : category.konten) {
            const bool booked = !account.betrag.isNull() && !account.betrag.isZero();
            if (account.nummer >= from && account.nummer <= to && (!onlyActive || booked))
                list->append(listEntry(account.nummer, account.name));
        }
    }
}

// Finds the smallest matching number, or 0 if there is none. With nextMatch the search goes on
// above the number passed in: from 1200, with matches 1000, 1400 and 1800, it gives 1400. Any
// where but "nummer" searches the names, and any method but "beginnt" matches inside the field.
void KontoGlobal::searchForAccount(ulong& kontonummer, const QString& text, const QString& where,
                                   const QString& method, bool nextMatch) const
{
    // Saved before kontonummer is reset, since the same variable carries the start and the result.
    const ulong after = nextMatch ? kontonummer : 0;
    const bool byNumber = where.compare(QLatin1String("nummer"), Qt::CaseInsensitive) == 0;
    const bool fromStart = method.compare(QLatin1String("beginnt"), Qt::CaseInsensitive) == 0;
    kontonummer = 0;
    for (const KategorieMitKonten& category : kategorienListe()) {
        for (const Konto& account : category.konten) {
            if (nextMatch && account.nummer <= after)
                continue;
            const QString field = byNumber ? QString::number(account.nummer) : account.name;
            const bool match = fromStart ? field.startsWith(text, Qt::CaseInsensitive)
                                         : field.contains(text, Qt::CaseInsensitive);
            // The accounts are grouped by category and need not come in number order, so the loop
            // looks at them all and keeps the lowest match.
            if (match && (kontonummer == 0 || account.nummer < kontonummer))
                kontonummer = account.nummer;
        }
    }
}

