#pragma once

#include "core/case/caserecords.h"
#include "core/case/projektindex.h"
#include "core/data/eurotype.h"

#include <QDate>
#include <QString>
#include <memory>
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

    // The categories of the accounts object GetKontoGlobalExternal gave last
    // (the case the caller works on); cleared and left empty when there is
    // none.
    static void getKategorienListe(QVector<KategorieMitKonten>& kategorien);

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

// The accounts object of a case slot, made on first use and kept by the
// case; it becomes the one the static KontoGlobal calls read. Null for an invalid slot or one without
// a case. The flag is kept for callers; the object only reads the case.
KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool create);
// The same object, asked for by the case's own bookkeeping.
KontoGlobal* GetKontoGlobal(ProjektIndex index, bool create);
