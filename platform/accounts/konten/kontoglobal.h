#pragma once

#include "core/case/caserecords.h"
#include "core/case/projektindex.h"
#include "core/data/eurotype.h"

#include <QDate>
#include <QString>
#include <memory>
#include <QStringList>
#include <QVector>

// One account of a category with the sum of the case's bookings on it:
// expenses positive, income negative, so that the profit is minus the sum
// of all accounts.
struct Konto
{
    unsigned nummer = 0;
    QString name;
    EuroType betrag;
};

struct KategorieMitKonten
{
    unsigned nummer = 0;
    QString name;
    QVector<Konto> konten;
};

// The accounts of the case in one slot: the chart of accounts
// (kontenrahmen.h) with the case's bookings summed per account. Bookings are
// the list "Kont_[M]\Eur0000_\Eur0001_{n}" of the form "Einnahmen und
// Ausgaben" (resources/forms/45_betrieb.forms): date, account, text, amount
// as on the receipt (a refund negative). A booking on an account outside
// the chart (only a changed case file holds one: the form refuses it) is
// left out and logged.
class KontoGlobal : public CaseRecordKeeper
{
public:
    static const char* const kBuchungen;     // the list's record
    static const char* const kBuchung;       // the entries' name

    explicit KontoGlobal(ProjektIndex slot) : m_slot(slot) {}
    ~KontoGlobal() override;
    ProjektIndex slot() const { return m_slot; }

    // Makes the accounts object of the case in the slot (a test's fake in
    // place of the one GetKontoGlobalExternal would make); null without a
    // case.
    static KontoGlobal* install(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts);

    // The bookings are locked up to and including this day (an invalid date:
    // none are). Kept with the case as its property "FestgeschriebenBis";
    // setting an earlier day than the one kept changes nothing, since a
    // lock cannot be undone. found (may be null): whether a day is kept.
    QDate getFestgeschriebenBis(bool* found) const;
    void setFestgeschriebenBis(const QDate& date);

    // Posts the recurring bookings and reminders that are due; the number
    // of bookings made. The recurring bookings are not built yet: 0, logged.
    virtual int regelmaessigBuchen(int kind, int flags);
    // The year-end closing of the old bookkeeping (before 2010), switched on
    // or off; not built yet: false after telling the user.
    virtual bool toggleJahresabschluss();

    // The settings of the case's bookkeeping (profit determination and cash
    // book): its cash account (0: none), the name of its chart of accounts
    // (empty while the bookkeeping is not set up), whether the year-end
    // closing is made (0: not), whether the case is liable to VAT, its tax
    // year. The bookkeeping sets them; the object belongs to the case (as
    // one of its record keepers, writing no rows yet), so another case, or
    // the same case loaded anew, starts unset, in the case's tax year.
    int getKassenkonto() const { return m_cashAccount; }
    QString getKontenplanName() const { return m_chartName; }
    int getJahresabschluss() const { return m_yearEndClosing; }
    bool getUstPflicht() const { return m_vatLiable; }
    int getSteuerjahr() const { return m_taxYear; }
    void setKassenkonto(int account) { m_cashAccount = account; }
    void setKontenplanName(const QString& name) { m_chartName = name; }
    void setJahresabschluss(int state) { m_yearEndClosing = state; }
    void setUstPflicht(bool liable) { m_vatLiable = liable; }
    void setSteuerjahr(int year) { m_taxYear = year; }

    // Every category of the chart in its order, each with every account
    // and its sum (0 without bookings); empty when the slot holds no case.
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

    // Lets the user edit the balances carried forward from the year before
    // (1: of the accounts with a balance). Not built yet: the user is told,
    // nothing changes.
    void saldoVortraegeNachtragen(int kind);
    // Forgets the bookkeeping's settings (a new case starts unset).
    void Clear();
    // The database of bookings imported from other programs; this library
    // keeps imported bookings in the case itself, so there is none (empty).
    static QString getImportDatenbankNameProg() { return QString(); }

    bool writeRecords(CaseRecordTables*) const override { return true; }

private:
    ProjektIndex m_slot;
    int m_cashAccount = 0;
    QString m_chartName;
    int m_yearEndClosing = 0;
    bool m_vatLiable = false;
    int m_taxYear = 0;
};

// The accounts record group of a case (Steuer::Kont(), defined here): the
// takeover of the profit determination's values into the VAT and trade-tax
// forms.
class Kont_ : public CaseRecordKeeper
{
public:
    // Takes the values of the profit determination into the form of the
    // command id; the number of values taken over (negative on failure).
    // The takeover is not built yet: 0, logged.
    virtual int UebernahmeUstGst(int id, int kind, bool embedded);

    bool writeRecords(CaseRecordTables*) const override { return true; }
};

// The accounts object of a case slot, made on first use and kept by the case;
// it becomes the one the static KontoGlobal calls read. Null for an invalid
// slot or one without a case. The flag is not read; the object only reads the
// case.
KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool create);
// The same object, asked for by the case's own bookkeeping.
KontoGlobal* GetKontoGlobal(ProjektIndex index, bool create);
