#pragma once

#include "core/data/eurotype.h"
#include "taxcalc/business/vatreturn.h"

#include <QMap>
#include <QString>

class Steuer;

// Takes the values of the profit determination into the forms of the case
// (Kont_::UebernahmeUstGst), by command id:
//   1223 the Anlage EÜR ("KONT_EUER[M]\EUR0001", record Kont_[M]\Euer0001_):
//        one field per key figure (euer_<kz>), the sums and the profit
//   1221 the VAT return (Ust_[M]): ust_Umsatz19, ust_Umsatz7 (whole euros),
//        ust_Vorsteuer, ust_Vorauszahlungen
//   1222 the trade-tax return (Gst_[M]): gst_Gewinn
//   1220, 1225 the advance VAT return ("VA[M]\VA0001", Va_[M]\Va0001_): the
//        period va_Zeitraum (the one set, else the last one begun, by the
//        bookkeeping's "VAZeitraum") and the key figures 81, 86, 41, 21, 45
//        (whole euros) and 66; the return computes Kz 83 from them
//   1219 the EC sales list ("VA[M]\ZM0001", Va_[M]\Zm0001_): the period and
//        one entry per VAT id (zm_UStIdNr, zm_Art "L" or "S", zm_Betrag)
// The count is the number of values written with content; -1 when the case
// has no bookkeeping or the id names no form. The case's computed fields
// are brought up to date after a takeover (DatenBase::UpdateAll).
class FormUebernahme
{
public:
    explicit FormUebernahme(Steuer* steuer) : m_steuer(steuer) {}

    int uebernehmen(int id, bool embedded);
    // The MOSS turnovers of the quarter into the list of "VA[M]\VA0050"
    // (Va_[M]\Va0050_): per country its rate, turnover and tax; the number
    // of countries written.
    int moss(int quarter);
    // An assessment base as the returns take it: whole euros, the cents cut
    // (towards zero).
    static qint64 volleEuro(qint64 cents) { return cents / 100; }
    // The VAT return's figures from the bookkeeping's key figures of a
    // period (Auswertung::kennzahlen): the bases of 81 and 86 in whole
    // euros, the input tax 66 to the cent. Whoever shows the return's tax
    // computes it on these with TaxCalc::computeVat, as the return does.
    static TaxCalc::VatInput umsatzsteuerwerte(const QMap<int, EuroType>& kennzahlen);

private:
    int euer();
    int umsatzsteuer();
    int gewerbesteuer();
    int voranmeldung();
    int zusammenfassendeMeldung();
    bool setze(const QString& path, qint64 cents, bool wholeEuros, int* count);

    Steuer* m_steuer;
};
