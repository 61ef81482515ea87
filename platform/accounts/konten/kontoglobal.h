#pragma once

#include "core/case/projektindex.h"
#include "core/data/eurotype.h"

#include <QString>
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
class KontoGlobal
{
public:
    static const char* const kBuchungen;     // the list's record
    static const char* const kBuchung;       // the entries' name

    explicit KontoGlobal(ProjektIndex slot) : m_slot(slot) {}
    ProjektIndex slot() const { return m_slot; }

    // Every category of the chart in its order, each with every account
    // and its sum (0 without bookings); empty when the slot holds no case.
    QVector<KategorieMitKonten> kategorienListe() const;

    // The categories of the accounts object GetKontoGlobalExternal gave last
    // (the case the caller works on); cleared and left empty when there is
    // none.
    static void getKategorienListe(QVector<KategorieMitKonten>& kategorien);

private:
    ProjektIndex m_slot;
};

// The accounts object of a case slot, made on first use and kept for the
// run; it becomes the one the static KontoGlobal calls read. Null for an
// invalid slot or one without a case. The flag is kept for callers; the
// object only reads the case.
KontoGlobal* GetKontoGlobalExternal(ProjektIndex index, bool create);
