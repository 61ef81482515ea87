#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The chart of accounts of the cash-basis profit determination with its tax
// keys, read from ":/accounts/kontenrahmen.tsv" (resources/accounts/
// kontenrahmen.tsv, which describes the format). A new bookkeeping copies it
// into its accounts database, where the user may add accounts of his own.
class Kontenrahmen
{
public:
    // What a booking on an account of the category is: income, expenses, or
    // neither (money, private, fixed assets).
    enum class Art { Bestand = 0, Einnahmen = 1, Ausgaben = 2 };
    // What a tax key books: no tax, output tax, input tax, or a tax-free or
    // not taxable turnover.
    enum class SteuerArt { Ohne = 0, Umsatzsteuer = 1, Vorsteuer = 2, Frei = 3 };

    struct KontoDef
    {
        unsigned nummer = 0;
        QString name;
        // Key figure of the Anlage EÜR (euerzeilen.h); 0 for a Bestand account.
        int kennzahl = 0;
        // The tax key a booking on it takes by default.
        int steuerschluessel = 0;
    };
    struct Kategorie
    {
        unsigned nummer = 0;
        QString name;
        Art art = Art::Bestand;
        QVector<KontoDef> konten;
    };
    struct Steuerschluessel
    {
        int nummer = 0;
        QString name;
        SteuerArt art = SteuerArt::Ohne;
        int satzProzent = 0;
        // The account the tax goes to (0: none).
        unsigned steuerkonto = 0;
        // Key figures of the advance VAT return for the base and the tax.
        int kennzahl = 0;
        int kennzahlSteuer = 0;
    };

    // The program's chart (read once; its faults are logged).
    static const Kontenrahmen& instance();
    // A chart from its text; each fault is reported as "<line>: <text>" and
    // its line skipped.
    static Kontenrahmen read(const QByteArray& text, QStringList* errors);

    QString name() const { return m_name; }
    const QVector<Kategorie>& kategorien() const { return m_kategorien; }
    const QVector<Steuerschluessel>& steuerschluessel() const { return m_schluessel; }
    // The category of an account; null for an account not in the chart.
    const Kategorie* kategorieOf(unsigned konto) const;
    const KontoDef* konto(unsigned nummer) const;
    bool hasKonto(unsigned konto) const { return m_kategorieOfKonto.contains(konto); }

private:
    QString m_name;
    QVector<Kategorie> m_kategorien;
    QVector<Steuerschluessel> m_schluessel;
    QHash<unsigned, int> m_kategorieOfKonto;  // account -> index in m_kategorien
};
