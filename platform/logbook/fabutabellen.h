#pragma once

#include "core/data/datentabelle.h"

#include <QDate>

class FabuDB;

// The logbook's tables as its windows show and edit them (fabudb.h). One
// class serves every table; what a table shows, reads, stores and refuses is
// its row, Art. heute: the day the entries take as today; jahr: the case's
// year, in which a new entry's date falls (0: today's). Amounts are typed in
// euros and stored in cents, tax rates in whole percent.
class FabuTabelle : public DatenTabelle
{
public:
    struct Art;

    // "Fahrzeuge": a new vehicle keeps a protected logbook unless unticked;
    // Leasing follows the kind of acquisition; a vehicle with trips stays.
    static const Art Fahrzeuge;
    // "Fahrer": a driver of trips or vehicles stays.
    static const Art Fahrer;
    // "Fahrten": the trips not deleted. A trip is refused at its field when
    // it arrives before it departs, arrives below its departure's odometer
    // or departs below its vehicle's start odometer. Erfassungsdatum is the
    // day it was entered, LetzteAenderung the day of its last change;
    // deleting a trip of a protected vehicle only marks it (geloescht 1).
    // The places, partners and purposes known are offered; a route chosen
    // gives its places and adds its distance to the departure's odometer.
    static const Art Fahrten;
    // "Kostenarten" (fabukosten.cpp): the cost kinds the costs are booked
    // on, with the tax rate a cost of the kind starts with. A kind in use
    // stays.
    static const Art Kostenarten;
    // "Kosten": the costs of the vehicles; choosing a kind takes over its
    // tax rate.
    static const Art Kosten;
    // "Tanken": the refuellings; the quantity in hundredths of the fuel's
    // unit (typed "45,12"); choosing a vehicle takes over its first fuel.
    static const Art Tanken;
    // "Regelmäßige Kosten": costs due every few months (faburegelmaessig.h
    // enters them).
    static const Art Regelmaessig;

    FabuTabelle(const Art& art, FabuDB& db, const QDate& heute = QDate::currentDate(), int jahr = 0)
        : m_art(art), m_db(db), m_heute(heute), m_jahr(jahr)
    {
    }

    QString titel() const override;
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
    Werte folgewerte(const QString& feld, const Werte& werte) const override;

    // The vehicles ("Kennzeichen") and drivers ("Name, Vorname") as choices.
    QVector<Auswahl> fahrzeugAuswahl() const;
    QVector<Auswahl> fahrerAuswahl(const QString& keiner = QString()) const;
    // The cost kinds ("Bezeichnung").
    QVector<Auswahl> kostenartAuswahl() const;
    // The intervals of recurring costs offered, in months.
    static QVector<Auswahl> intervalle();

    // A new entry's date: today within the case's year, else the day of the
    // year's last entry of the table (the date column given), or the
    // year's first day.
    QDate neuesDatum(const QString& table, const QString& column) const;

    FabuDB& db() const { return m_db; }
    QDate heute() const { return m_heute; }

private:
    const Art& m_art;
    FabuDB& m_db;
    QDate m_heute;
    int m_jahr;
};

// One table's row: its title and columns, and what it does for each
// operation of the window. folgewerte may be null (no field follows another).
struct FabuTabelle::Art
{
    QString titel;
    QVector<Spalte> spalten;
    QVector<Zeile> (*zeilen)(const FabuTabelle& tabelle);
    QVector<Feld> (*felder)(const FabuTabelle& tabelle);
    Werte (*lesen)(const FabuTabelle& tabelle, qint64 id);
    FeldFehler (*speichern)(const FabuTabelle& tabelle, qint64& id, const Werte& werte);
    QString (*loeschen)(const FabuTabelle& tabelle, qint64 id);
    Werte (*folgewerte)(const FabuTabelle& tabelle, const QString& feld, const Werte& werte);
};
