#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The resource tables of the bookkeeping besides the chart of accounts
// (resources/accounts/*.tsv, each describing its format). Each is read once
// on first use; faults are logged and their lines skipped.

// The lines of the Anlage EÜR 2017 that the profit determination fills
// (euerzeilen.tsv), by key figure.
class EuerZeilen
{
public:
    enum class Abschnitt { Einnahmen, Ausgaben, NichtAbziehbar, Gewinn };
    struct Zeile
    {
        int kennzahl = 0;
        int zeile = 0;
        Abschnitt abschnitt = Abschnitt::Einnahmen;
        QString text;
    };

    static const EuerZeilen& instance();
    static EuerZeilen read(const QByteArray& text, QStringList* errors);

    const QVector<Zeile>& zeilen() const { return m_zeilen; }
    // Null for a key figure without a line.
    const Zeile* zeile(int kennzahl) const;

private:
    QVector<Zeile> m_zeilen;
};

// Where a bank turnover of a banking category is posted (kategorien.tsv).
class KategorieKonten
{
public:
    struct Ziel
    {
        unsigned konto = 0;
        int steuerschluessel = 0;
    };

    static const KategorieKonten& instance();
    static KategorieKonten read(const QByteArray& text, QStringList* errors);

    // The account of the category; account 0 when the table has none.
    Ziel ziel(const QString& categoryId) const { return m_ziele.value(categoryId); }

private:
    QHash<QString, Ziel> m_ziele;
};

// The standard booking templates of the charts (vorlagen.tsv).
class StandardVorlagen
{
public:
    struct Vorlage
    {
        QString name;
        unsigned konto = 0;
        unsigned gegenkonto = 0;
        int steuerschluessel = 0;
        QString text;
    };

    static const StandardVorlagen& instance();
    static StandardVorlagen read(const QByteArray& text, QStringList* errors);

    // The templates of the chart; empty for a chart without any.
    QVector<Vorlage> vorlagen(const QString& chart) const { return m_vorlagen.value(chart); }

private:
    QHash<QString, QVector<Vorlage>> m_vorlagen;
};
