#pragma once

#include <QString>
#include <QVector>

class KontoGlobal;

// The kinds of invoice the business writes (eurRechnungsart): each gives an
// invoice of its kind the revenue account, the tax key and the payment term.
class Rechnungsarten
{
public:
    struct Rechnungsart
    {
        qint64 id = 0;
        QString bezeichnung;
        unsigned konto = 0;
        int steuerschluessel = 0;
        int zahlungsziel = 0;  // days
    };

    explicit Rechnungsarten(KontoGlobal& accounts) : m_accounts(accounts) {}

    // By name; none without bookkeeping.
    QVector<Rechnungsart> alle() const;
    // Adds the kinds (their ids are given here) in one transaction: all or,
    // with the reason, none.
    bool anlegen(const QVector<Rechnungsart>& arten, QString* fehler);

private:
    KontoGlobal& m_accounts;
};
