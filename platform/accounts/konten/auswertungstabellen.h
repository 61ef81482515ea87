#pragma once

#include "accounts/konten/kontentabelle.h"

// The evaluations of the bookkeeping as tables to read and print
// (kontentabelle.h, auswertung.h). Those with periods offer the year, its
// quarters and months as choices.

// "Auswertung: Summen und Salden".
class SummenSaldenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Summen und Salden"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Auswahl> filter() const override;
};

// "Auswertung: Kontenblätter": the lines of one account (the choice; every
// account with bookings or an opening balance when none is chosen).
class KontenblattTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Kontenblätter"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Auswahl> filter() const override;
};

// "Auswertung: Einnahmen-Überschuss-Rechnung": the lines of the Anlage EÜR
// with their amounts, the sums and the profit.
class EuerTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Einnahmen-Überschuss-Rechnung"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
};

// "Auswertung: Umsatzsteuer": the key figures of a period as the VAT return
// carries them (FormUebernahme::umsatzsteuerwerte), the booked sums beside.
class UmsatzsteuerTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Umsatzsteuer"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Auswahl> filter() const override;
};

// "Auswertung: Anlagenverzeichnis".
class AnlagenverzeichnisTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Anlagenverzeichnis"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
};

// The totals and balances list as the data-access export writes it:
// records "KontoNummer;KontenName;AnfangssaldoSoll;AnfangssaldoHaben;
// BuchungsSummeSoll;BuchungsSummeHaben;SaldoSoll;SaldoHaben", the account's
// name between double quotes as booked (csvQuoted: the auditor's software
// reads it, no spreadsheet), amounts with a decimal comma, each record
// ended by a line feed.
class Saldenliste2
{
public:
    explicit Saldenliste2(KontoGlobal& accounts) : m_accounts(accounts) {}
    // Replaces data with the records; 1 when there was at least one.
    int Print2CSV(QString& data) const;

private:
    KontoGlobal& m_accounts;
};
