#pragma once

#include "core/case/caserecords.h"
#include "core/case/projektindex.h"
#include "core/data/eurotype.h"
#include "core/text/ulqstype.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class DatenBase;
class KontoDB;
class Steuer;

// One account of a category with the sum of the case's bookings on it in
// the booking year (debit less credit): expenses positive, income negative,
// so that the profit is minus the sum of all income and expense accounts.
struct Konto
{
    unsigned nummer = 0;
    QString name;
    EuroType betrag;
};

// One key figure of the VAT returns with its amount (a base, or a tax).
struct vnUStKennziffer
{
    int kennziffer = 0;
    EuroType betrag;
};

struct KategorieMitKonten
{
    unsigned nummer = 0;
    QString name;
    QVector<Konto> konten;
};

// The bookkeeping of the case in one slot: its accounts database (kontodb.h)
// and what works on it. The object belongs to the case (one of its record
// keepers), made on first use; the database is made when the bookkeeping is
// first asked for, set up with the program's chart of accounts
// (kontenrahmen.h), and kept in the case file. Each operation of the
// bookkeeping is a class of its own that takes this object (journal.h,
// stammdaten.h, vorlagen.h, rechnungen.h, kassenbuch.h, jahresabschluss.h,
// auswertung.h, umsatzuebernahme.h); the operations the program calls by
// name forward to them.
class KontoGlobal : public CaseRecordKeeper
{
public:
    // The form list of older files ("Kont_[M]\Eur0000_\Eur0001_{n}": date,
    // account, text, amount as on the receipt), which a load moves into the
    // journal.
    static const char* const kBuchungen;
    static const char* const kBuchung;

    explicit KontoGlobal(Steuer* steuer);
    explicit KontoGlobal(ProjektIndex slot);
    ~KontoGlobal() override;
    ProjektIndex slot() const;
    Steuer* steuer() const { return m_steuer; }

    // The module's entry point: the accounts database travels with the
    // case file (a table hook of the case store), the bookings record
    // (Sks0001_) and the booking types are known. Later calls change
    // nothing.
    static void registerModule();

    // The cash book (Kassenbuch) or the invoices changed: the scripts'
    // isKassenbuchRechnungsbuchChanged answers "1" until a case is loaded or
    // made (GlobalInst).
    static void markKassenbuchRechnungsbuchChanged();

    // Makes the accounts object of the case in the slot (a test's fake in
    // place of the one GetKontoGlobalExternal would make); null without a
    // case.
    static KontoGlobal* install(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts);

    // The accounts database, made (empty) on first use; null only when
    // SQLite cannot make one.
    KontoDB* GetDBConnectKonto_Ptr();
    KontoDB* GetDBConnect_Ptr() { return GetDBConnectKonto_Ptr(); }
    // The bank connections of the database (eurBankverbindung) as id and
    // name, in the order of their ids; with a name only those of that name.
    static QList<ulqsType> fillBankverbindungliste(KontoDB* db, const QString& name);
    // The database set up for bookings: the chart of accounts and the tax
    // keys copied from the program's chart, the booking year the case's.
    // Null when SQLite cannot make one.
    KontoDB* bookkeeping();
    // Whether the case holds a database (a case without bookkeeping has none).
    bool hasDatabase() const { return m_db != nullptr; }

    // The bookings are locked up to and including this day (an invalid date:
    // none are). Kept with the case as its property "FestgeschriebenBis";
    // setting an earlier day than the one kept changes nothing, since a
    // lock cannot be undone. found (may be null): whether a day is kept.
    QDate getFestgeschriebenBis(bool* found) const;
    void setFestgeschriebenBis(const QDate& date);
    // Whether the bookings may be locked up to the day: a day of the booking
    // year after the current lock.
    bool isFestschreibungMoeglich(const QDate& date) const;

    // The recurring bookings and reminders (vorlagen.h): kind 0 after a load
    // posts nothing and names what is due in one hint; kind 1 fills the
    // reminder list and answers the new reminders; kind 2 lists the
    // templates due up to today, posts the ticked ones and answers their
    // number. flags 1: the user asked (windows may show).
    virtual int regelmaessigBuchen(int kind, int flags);
    // The year-end closing of the old bookkeeping (before 2010), switched on
    // or off; reopening is refused while the year is locked. True when it
    // changed.
    virtual bool toggleJahresabschluss();

    // The settings of the case's bookkeeping (profit determination and cash
    // book): its cash account (0: none), the name of its chart of accounts
    // (empty while the bookkeeping is not set up), whether the year-end
    // closing is made (0: not), whether the case is liable to VAT, its tax
    // year (the case's until the bookkeeping says otherwise). The getters
    // make no database.
    int getKassenkonto() const;
    QString getKontenplanName() const;
    int getJahresabschluss() const;
    bool getUstPflicht() const;
    int getSteuerjahr() const;
    void setKassenkonto(int account);
    void setKontenplanName(const QString& name);
    void setJahresabschluss(int state);
    void setUstPflicht(bool liable);
    void setSteuerjahr(int year);

    // Every category of the chart in its order, each with every account
    // and its sum in the booking year (0 without bookings); empty when the
    // slot holds no case. Accounts of the user's own come with their
    // category.
    QVector<KategorieMitKonten> kategorienListe() const;

    // Lists for the profit determination's pages, one "<number> <name>" a
    // line, appended to the list. A filter other than 0 keeps the category
    // of that number only; onlyActive keeps what has bookings (a sum other
    // than 0). fillAccounts takes the accounts whose numbers lie between von
    // and bis (an empty bound is open).
    void fillAccountClasses(QStringList* list, int filter, bool onlyActive) const;
    void fillAccounts(QStringList* list, const QString& von, const QString& bis, int filter, bool onlyActive) const;
    // Finds an account whose number ("nummer") or name (any other where)
    // starts with ("beginnt") or contains (any other method) the text,
    // without regard to case; with nextMatch the first one after the number
    // given. The number found, or 0 when none matches.
    void searchForAccount(ulong& kontonummer, const QString& text, const QString& where, const QString& method,
                          bool nextMatch) const;

    // The categories of the accounts object GetKontoGlobalExternal gave last
    // (the case the caller works on); cleared and left empty when there is
    // none.
    static void getKategorienListe(QVector<KategorieMitKonten>& kategorien);

    // Lets the user edit the balances carried forward from the year before:
    // 0 of the cash and bank accounts, 1 of every account. Refused after the
    // year-end closing.
    void saldoVortraegeNachtragen(int kind);
    // The standard booking templates of the chart appended to the templates:
    // their number, 0 when none could be added, -1 when the chart has none.
    int refillBuchungsvorlagen();
    // Deletes every booking template; nonzero when done.
    int deleteBuchungsvorlagen();

    // The evaluation the next printout of the profit determination shows
    // (the print variant's flags, auswertung.h); -1 resets it.
    void SetFormular(int variant) { m_formular = variant; }
    int formular() const { return m_formular; }

    // Answers the queries of the script function getKont and the macro
    // $GETKONT (kontparser.h): the answer text and its script type.
    void kontParser(const QString& query, bool macro, QString& result, int& type);

    // The cash book ("Kasse" menu, kassenbuch.h), each asking the user
    // itself; 1 done, 0 not.
    int exportKasse();
    int importKasse();
    int exportKassenbuchungen();
    int importKassenbuchungen();
    int kassenabschluss();
    int kasseFreigeben();

    // Checks the bookings of the journal table (only "eurVerbucht" is
    // known; another name is an error line and false): each booking has
    // lines, its debit and credit balance, and every account and contra
    // account (0: none) it names is one of the chart. Each fault is an error
    // line beginning with text; true when there was none (kontotests.cpp).
    bool verifyBuchungen(const QString& text, const QString& table);

    // Forgets the bookkeeping (a new case starts unset).
    void Clear();
    // The database of bookings imported from other programs; this library
    // keeps imported bookings in the case itself, so there is none (empty).
    static QString getImportDatenbankNameProg() { return QString(); }

    // The accounts database is written by the case store's table hook.
    bool writeRecords(CaseRecordTables*) const override { return true; }

private:
    friend class KontoGlobalLoad;

    // Moves the entries of the form list of older files into the journal.
    void migrateFormList();
    void markChanged();

    Steuer* m_steuer;
    std::unique_ptr<KontoDB> m_db;
    int m_formular = -1;
};

// The accounts record group of a case (Steuer::Kont(), defined here): the
// master data of the business and the takeover of the profit
// determination's values into the forms.
class Kont_ : public CaseRecordKeeper
{
public:
    explicit Kont_(Steuer* steuer) : m_steuer(steuer) {}

    // Takes the values of the profit determination into the form of the
    // command id (formuebernahme.h); the number of values taken over
    // (negative on failure).
    virtual int UebernahmeUstGst(int id, int kind, bool embedded);
    // The master record of the business ("Kont_[M]\Stamm001_", entry 0 the
    // operation's data "Kont_[M]\Stamm001_[0]"); null while nobody entered
    // any.
    DatenBase* GetStamm001_Ptr(int entry) const;
    // Checks the profit of the Anlage EÜR's lines against the profit of the
    // postings on the income and expense accounts (less what the lines keep
    // out of the profit as not deductible): a difference is an error line.
    // True when they agree; false (after a warning) without bookkeeping.
    bool testCompGewinn() const;

    // The key figures of the VAT of the case in the slot for the month
    // (1..12) or quarter (1..4) of its booking year, or the whole year when
    // both are 0, by key figure (auswertung.h). The flags are not
    // read. False when the slot has no bookkeeping.
    static bool GetUmsaetzeFuer(ProjektIndex slot, QMap<unsigned, vnUStKennziffer>& figures, int month, int quarter,
                                int flags);

    bool writeRecords(CaseRecordTables*) const override { return true; }

private:
    Steuer* m_steuer;
};

// The accounts object of a case slot, made on first use and kept by the case;
// it becomes the one the static KontoGlobal calls read. Null for an invalid
// slot or one without a case. The flag is not read; the object only reads the
// case.
KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool create);
// The same object, asked for by the case's own bookkeeping.
KontoGlobal* GetKontoGlobal(ProjektIndex index, bool create);
