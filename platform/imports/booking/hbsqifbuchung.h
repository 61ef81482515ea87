#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One imported bank booking, as the import readers give it and the import
// tree keeps it. The account type is the import type it came by
// (imports/booking/importtypes.h); currency type 0 is the euro, the only
// currency the imports take.
class HbsQifBuchung
{
public:
    static constexpr int kEuro = 0;

    HbsQifBuchung() = default;
    HbsQifBuchung(int accountType, int currencyType) { init(accountType, currencyType); }

    void init(int accountType, int currencyType)
    {
        m_accountType = accountType;
        m_currencyType = currencyType;
    }
    // name: counterpart or the booking's title; memo: purpose; category: the
    // category as the source names it (a tax category id where it has one);
    // account: the own account (IBAN or a name); reference: the source's own
    // key of the booking, when it has one; number: cheque or entry number.
    void setData(const QString& name, const QDate& date, const EuroType& amount, const QString& memo,
                 const QString& category, const QString& account, const QString& reference, int number);

    int accountType() const { return m_accountType; }
    int currencyType() const { return m_currencyType; }
    const QString& name() const { return m_name; }
    const QDate& date() const { return m_date; }
    const EuroType& amount() const { return m_amount; }
    const QString& memo() const { return m_memo; }
    const QString& category() const { return m_category; }
    const QString& account() const { return m_account; }
    const QString& reference() const { return m_reference; }
    int number() const { return m_number; }
    // The input form the user assigned the booking to (a data path); empty
    // while unassigned.
    const QString& form() const { return m_form; }
    void setForm(const QString& datapath) { m_form = datapath; }
    void setCategory(const QString& category) { m_category = category; }
    // Which of the equal bookings of one file this is (1: the first): two
    // equal purchases on one day stay two bookings, and the same file read
    // again gives the same identities.
    int occurrence() const { return m_occurrence; }
    void setOccurrence(int occurrence) { m_occurrence = occurrence; }

    // A date, an amount and the euro.
    bool isValid() const { return m_date.isValid() && !m_amount.isNull() && m_currencyType == kEuro; }
    // The same booking of the same account (the assignment does not count):
    // what a second import of the same data gives again.
    QString identity() const;
    // The identity as a short key (hexadecimal SHA-1) for the stores that
    // keep the booking: the case's bookings, the turnovers.
    QString key() const;
    // The identity's SHA-1 as bytes: the key in memory, where many bookings
    // are held.
    QByteArray digest() const;

private:
    // Hands each text the identity joins with the unit separator to part,
    // in order, without a list or a string made for each.
    template <typename Part>
    void forEachIdentityPart(Part&& part) const;

    int m_accountType = 0;
    int m_currencyType = kEuro;
    QString m_name;
    QDate m_date;
    EuroType m_amount = EuroType::null;
    QString m_memo;
    QString m_category;
    QString m_account;
    QString m_reference;
    int m_number = 0;
    int m_occurrence = 1;
    QString m_form;
};

using HbsQifBuchungListe = QList<HbsQifBuchung>;

// Numbers the bookings of one file that are otherwise equal 1, 2, … in
// file order (HbsQifBuchung::occurrence).
void numberEqualBookings(HbsQifBuchungListe& bookings);
