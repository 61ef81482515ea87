#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QString>
#include <QVector>

class KontoGlobal;

// The invoices the business wrote (eurRechnung) and their posting: a paid
// invoice is booked at its payment date, from its payment account to its
// revenue account with its tax key; open ones past their due date become
// reminders (vorlagen.h).
class Rechnungen
{
public:
    struct Rechnung
    {
        qint64 id = 0;
        QString nummer;
        qint64 kundeId = 0;
        QString kunde;
        QDate datum;
        QDate faellig;
        EuroType betrag;
        unsigned konto = 0;
        int steuerschluessel = 0;
        QString text;
        QDate bezahlt;
        unsigned zahlungskonto = 0;
        qint64 buchung = 0;
    };

    // The most invoices one run of the posting wizard offers.
    static constexpr int kProLauf = 50;

    explicit Rechnungen(KontoGlobal& accounts) : m_accounts(accounts) {}

    QVector<Rechnung> alle() const;
    Rechnung rechnung(qint64 id) const;
    // Paid and not posted yet, by payment date.
    QVector<Rechnung> zuVerbuchen() const;
    // Adds the invoices (their ids are given here) in one transaction: all
    // or, with the reason, none. An invoice without customer id gets the
    // customer of its name, made when there is none; a number the
    // bookkeeping holds already is refused.
    bool anlegen(const QVector<Rechnung>& list, QString* fehler);
    // Books a paid invoice at its payment date; false with the reason.
    bool verbuchen(qint64 id, QString* fehler);
    // What the details box of an open invoice shows (HTML, values escaped);
    // "Rechnung nicht gefunden" for an unknown or paid one.
    QString details(qint64 id) const;

private:
    QVector<Rechnung> lesen(const QString& where, const QVariantList& values) const;

    KontoGlobal& m_accounts;
};
