#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The chart of accounts of the cash-basis profit determination: categories,
// each with its accounts. Read from ":/accounts/kontenrahmen.tsv"
// (resources/accounts/kontenrahmen.tsv, which describes the format).
// Categories 4000 to 4999 hold income, 5000 to 5999 expenses.
class Kontenrahmen
{
public:
    struct KontoDef
    {
        unsigned nummer = 0;
        QString name;
    };
    struct Kategorie
    {
        unsigned nummer = 0;
        QString name;
        // Income (its bookings raise the profit) or expenses.
        bool einnahmen = false;
        QVector<KontoDef> konten;
    };

    // The program's chart (read once; its faults are logged).
    static const Kontenrahmen& instance();
    // A chart from its text; each fault is reported as "<line>: <text>" and
    // its line skipped.
    static Kontenrahmen read(const QByteArray& text, QStringList* errors);

    const QVector<Kategorie>& kategorien() const { return m_kategorien; }
    // The category of an account; null for an account not in the chart.
    const Kategorie* kategorieOf(unsigned konto) const;
    bool hasKonto(unsigned konto) const { return m_kategorieOfKonto.contains(konto); }

private:
    QVector<Kategorie> m_kategorien;
    QHash<unsigned, int> m_kategorieOfKonto;  // account -> index in m_kategorien
};
