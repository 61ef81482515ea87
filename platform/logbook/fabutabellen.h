#pragma once

#include "core/data/datentabelle.h"

#include <QDate>

class FabuDB;

// The logbook's tables as its windows show and edit them (fabudb.h).
// heute: the day the entries take as today; jahr: the case's year, in which
// a new entry's date falls (0: today's).
class FabuTabelle : public DatenTabelle
{
public:
    explicit FabuTabelle(FabuDB& db, const QDate& heute = QDate::currentDate(), int jahr = 0)
        : m_db(db), m_heute(heute), m_jahr(jahr)
    {
    }

    // The vehicles ("Kennzeichen") and drivers ("Name, Vorname") as choices.
    QVector<Auswahl> fahrzeugAuswahl() const;
    QVector<Auswahl> fahrerAuswahl(const QString& keiner = QString()) const;
    // The cost kinds ("Bezeichnung").
    QVector<Auswahl> kostenartAuswahl() const;

protected:
    // A new entry's date: today within the case's year, else the day of the
    // year's last entry of the table (the date column given), or the
    // year's first day.
    QDate neuesDatum(const QString& table, const QString& column) const;

    FabuDB& m_db;
    QDate m_heute;
    int m_jahr;
};

// "Fahrzeuge": a new vehicle keeps a protected logbook unless unticked;
// amounts are typed in euros and stored in cents; Leasing follows the kind
// of acquisition.
class FabuFahrzeugeTabelle : public FabuTabelle
{
public:
    using FabuTabelle::FabuTabelle;

    QString titel() const override;
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    // A vehicle with trips stays.
    QString loeschen(qint64 id) override;
};

// "Fahrer".
class FabuFahrerTabelle : public FabuTabelle
{
public:
    using FabuTabelle::FabuTabelle;

    QString titel() const override;
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    // A driver of trips or vehicles stays.
    QString loeschen(qint64 id) override;
};

// "Fahrten": the trips not deleted. A trip is refused at its field when it
// arrives before it departs, arrives below its departure's odometer or
// departs below its vehicle's start odometer. Erfassungsdatum is the day it
// was entered, LetzteAenderung the day of its last change; deleting a trip
// of a protected vehicle only marks it (geloescht 1). The places, partners
// and purposes known are offered; a route chosen gives its places and adds
// its distance to the departure's odometer.
class FabuFahrtenTabelle : public FabuTabelle
{
public:
    using FabuTabelle::FabuTabelle;

    QString titel() const override;
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
    Werte folgewerte(const QString& feld, const Werte& werte) const override;
};
