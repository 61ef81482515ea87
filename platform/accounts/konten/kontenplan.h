#pragma once

#include "accounts/konten/kontenrahmen.h"

#include <QHash>
#include <QString>
#include <QVector>

class KontoDB;

// The chart of accounts and the tax keys of one bookkeeping as its
// database holds them (eurKontenplan, eurSteuerschluessel), read when made.
class Kontenplan
{
public:
    struct KontoEintrag
    {
        unsigned nummer = 0;
        QString name;
        Kontenrahmen::Art art = Kontenrahmen::Art::Bestand;
        unsigned kategorie = 0;
        int kennzahl = 0;
        int steuerschluessel = 0;
        bool aktiv = true;
        bool eigen = false;
    };
    struct Schluessel
    {
        int nummer = 0;
        QString name;
        int satz = 0;  // hundredths of a percent
        Kontenrahmen::SteuerArt art = Kontenrahmen::SteuerArt::Ohne;
        unsigned steuerkonto = 0;
        int kennzahl = 0;
        int kennzahlSteuer = 0;
    };

    explicit Kontenplan(const KontoDB& db);

    // Accounts by number; null for one the chart does not hold.
    const KontoEintrag* konto(unsigned nummer) const;
    const QVector<KontoEintrag>& konten() const { return m_konten; }
    // Tax keys; key 999999 is key 0. Null for an unknown key.
    const Schluessel* schluessel(int nummer) const;
    const QVector<Schluessel>& alleSchluessel() const { return m_schluessel; }
    // Income or expenses: the accounts a tax key may go with.
    static bool istErfolgskonto(const KontoEintrag& konto) { return konto.art != Kontenrahmen::Art::Bestand; }
    // Whether a booking on an account of the kind may take the key: output
    // tax and tax-free keys go with income, input tax with expenses.
    static bool schluesselPasst(const Schluessel& key, Kontenrahmen::Art art);
    // Whether any booking line names the account or the key.
    static bool kontoBebucht(const KontoDB& db, unsigned nummer);
    static bool schluesselBebucht(const KontoDB& db, int nummer);
    // "1200 Bank"; the bare number for an unknown account.
    QString bezeichnung(unsigned nummer) const;

    // Copies the program's chart into an empty database.
    static bool einrichten(KontoDB& db, const Kontenrahmen& chart);

private:
    QVector<KontoEintrag> m_konten;
    QHash<unsigned, int> m_kontoIndex;
    QVector<Schluessel> m_schluessel;
};
