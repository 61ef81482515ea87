#pragma once

#include "accounts/konten/kontentabelle.h"

// The master data of the bookkeeping as tables (kontentabelle.h).

// "Stammdaten: Konten": which accounts are offered for bookings and their
// opening balances of the booking year.
class KontenTabelleKonten : public KontenTabelle
{
public:
    // Every account, the money and asset accounts, or the money accounts
    // (cash and bank) alone.
    enum Umfang { Alle, Bestand, Geld };
    explicit KontenTabelleKonten(KontoGlobal& accounts, Umfang umfang = Alle) : KontenTabelle(accounts), m_umfang(umfang) {}
    QString titel() const override { return QStringLiteral("Konten"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
    bool neuErlaubt() const override { return false; }

private:
    Umfang m_umfang;
};

// "Stammdaten: Kontenrahmen": the chart with the user's own accounts, which
// he adds, changes and removes while nothing is booked on them.
class KontenrahmenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Kontenrahmen"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
};

// "Stammdaten: Steuersätze": the tax keys; a key nothing is booked with may
// change its name and rate.
class SteuersaetzeTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Steuersätze"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    bool neuErlaubt() const override { return false; }
};

// "Stammdaten: Anlagevermögen": fixed assets with their linear depreciation.
class AnlagenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Anlagevermögen"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
};

// "Stammdaten: Fahrzeuge": vehicles with their list price and private use.
class FahrzeugeTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Fahrzeuge"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
};

// The customers of the invoices.
class KundenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Kunden"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
};

// The choices of account fields: the accounts of the kinds (empty: every
// active account), "1200 Bank".
QVector<KontenTabelle::Auswahl> kontoAuswahl(KontoGlobal& accounts, QList<int> arten = {});
QVector<KontenTabelle::Auswahl> schluesselAuswahl(KontoGlobal& accounts);
