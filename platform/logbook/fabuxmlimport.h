#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class FabuDB;

// The export of a mobile logbook app, as this program reads it: one XML file
// (UTF-8) of vehicles, drivers, trips and receipts, for example
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <MobilesFahrtenbuch version="1">
//     <Fahrzeug kennzeichen="B-FN 2017" marke="Kombi" art="0" kilometerstand="15000"/>
//     <Fahrer vorname="Max" name="Muster"/>
//     <Fahrt kennzeichen="B-FN 2017" fahrer="Max Muster" art="4"
//            abfahrt="2017-03-01T07:30" ankunft="2017-03-01T08:00"
//            kmAbfahrt="15000" kmAnkunft="15020" start="Wohnung" ziel="Büro"
//            ueber="" partner="" zweck=""/>
//     <Beleg kennzeichen="B-FN 2017" datum="2017-03-02" kostenart="Kraftstoff"
//            betrag="55.20" steuersatz="19" belegnummer="T-1" text="Tanken"/>
//   </MobilesFahrtenbuch>
//
// Vehicles are found by their plate, drivers by "first name last name";
// unknown ones are added. Kinds (art) index the logbook's kind tables; one
// outside its table is entry 0. A trip names a vehicle of the file or of the
// logbook, arrives after it departs and not below its odometer at departure,
// and lies in the tax year; a receipt has a date of the year and an amount
// (decimal point). version is 1; a later one is refused. A file is taken
// whole or not at all: a bad entry refuses it, named with its line.
class FabuXmlImport
{
public:
    // Files above this size are refused unread: far more than the trips of
    // years take.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

    struct Fahrzeug
    {
        QString kennzeichen, marke;
        int art = 0;
        qint64 kilometerstand = 0;
        bool vorhanden = false;  // the logbook has it already
    };
    struct Fahrer
    {
        QString vorname, name;
        bool vorhanden = false;
        QString text() const { return (vorname + QLatin1Char(' ') + name).trimmed(); }
    };
    struct Fahrt
    {
        int line = 0;
        QString kennzeichen, fahrer, start, ziel, ueber, partner, zweck;
        int art = 0;
        QDate datumAb, datumAn;
        QString zeitAb, zeitAn;
        qint64 kmAb = 0, kmAn = 0;
        qint64 vorhandeneId = 0;  // the trip the logbook has already (same vehicle and departure)
    };
    struct Beleg
    {
        QString kennzeichen, kostenart, belegnummer, text;
        QDate datum;
        qint64 cent = 0;
        int steuersatz = 0;
    };

    // Reads the file against the logbook (which vehicles, drivers and trips
    // it has). fehler: why the file cannot be taken, a line each.
    static FabuXmlImport read(const QString& path, int jahr, const FabuDB& db);

    QStringList fehler;
    QVector<Fahrzeug> fahrzeuge;
    QVector<Fahrer> fahrer;
    QVector<Fahrt> fahrten;
    QVector<Beleg> belege;

    int konflikte() const;

    // Writes into the logbook in one transaction: the new vehicles and
    // drivers, the trips (one the logbook has already is replaced, or left
    // as it is and the file's skipped), the receipts as costs (mitBelegen).
    // False (the logbook as it was) when it could not be written. meldung:
    // what was taken.
    bool schreiben(FabuDB& db, bool ersetzen, bool mitBelegen, QString* meldung) const;
};
