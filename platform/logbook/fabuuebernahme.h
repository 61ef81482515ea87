#pragma once

#include "core/case/projektindex.h"

#include <QString>

class FabuDB;

// The takeover of last year's logbook into a new case: what goes over, and
// going over. Records keep their numbers, so that what names another record
// (a vehicle its driver, a route its places) still does; what names a
// record left behind names none (0), and a route or recurring cost without
// its places or vehicle stays behind too. Trips, costs and refuellings stay
// with their year.
class FabuUebernahme
{
public:
    struct Teile
    {
        bool fahrzeuge = true;  // with their last odometer as start
        bool fahrer = true;
        bool geschaeftspartner = true;
        bool orte = true;
        bool routen = true;
        bool zwecke = true;
        bool kostenarten = true;
        bool regelmaessig = true;  // those not over
    };
    // How many records of each part the source holds (or went over).
    struct Anzahl
    {
        int fahrzeuge = 0, fahrer = 0, geschaeftspartner = 0, orte = 0, routen = 0, zwecke = 0, kostenarten = 0,
            regelmaessig = 0;
        // "2 Fahrzeuge, 1 Fahrer, …" of the parts taken.
        QString text(const Teile& teile) const;
    };

    // The case file of last year's logbook, read into the slot (a slot
    // without a case, vn_getNextFreeSteuerPtrIndex; freed by the
    // destructor). jahr: the year the new case
    // is for. fehler: empty when it could be read; else why not, naming the
    // file.
    FabuUebernahme(const QString& path, int jahr, ProjektIndex slot);
    ~FabuUebernahme();
    FabuUebernahme(const FabuUebernahme&) = delete;
    FabuUebernahme& operator=(const FabuUebernahme&) = delete;
    const QString& fehler() const { return m_fehler; }
    ProjektIndex slot() const { return m_slot; }

    Anzahl vorhanden() const;
    // Empties the target and writes the parts into it, in one transaction;
    // false (the target as it was) when it could not be written. anzahl:
    // what went over.
    bool uebernehmen(FabuDB& ziel, const Teile& teile, Anzahl* anzahl) const;

private:
    FabuDB* quelle() const;

    ProjektIndex m_slot;
    bool m_geladen = false;
    QString m_fehler;
};
