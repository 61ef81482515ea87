#pragma once

#include "logbook/fabutabellen.h"

// The logbook's costs as its windows show and edit them (fabudb.h): amounts
// typed in euros and stored in cents, tax rates in whole percent.

// "Kostenarten": the cost kinds the costs are booked on, with the tax rate
// a cost of the kind starts with. A kind in use stays.
class FabuKostenartenTabelle : public FabuTabelle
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
};

// "Kosten": the costs of the vehicles; choosing a kind takes over its tax
// rate.
class FabuKostenTabelle : public FabuTabelle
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

// "Tanken": the refuellings; the quantity in hundredths of the fuel's unit
// (typed "45,12"); choosing a vehicle takes over its first fuel.
class FabuTankenTabelle : public FabuTabelle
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

// "Regelmäßige Kosten": costs due every few months (faburegelmaessig.h
// enters them).
class FabuRegelmaessigTabelle : public FabuTabelle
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

    // The intervals offered, in months.
    static QVector<Auswahl> intervalle();
};
