#pragma once

#include "core/containers/declslist.h"
#include "elster/notices/elsterbds.h"

class Losst_;

// The assessment notices of one person of a case, in the order they came;
// the current notice is the one of the latest notice date (of equal dates
// the last added), so an older notice that comes later is kept beside it.
class ElsterBDSListe_
{
public:
    ElsterBDSListe_(const ElsterBDSListe_&) = delete;
    ElsterBDSListe_& operator=(const ElsterBDSListe_&) = delete;

    // The notices; add to them with append, so that the case knows.
    const declSlist<ElsterBDS>* GetListe() const { return &m_list; }
    int count() const { return m_list.count(); }
    // Null when there is no such notice.
    ElsterBDS* getBescheid(int number) const { return m_list.at(number); }
    ElsterBDS* GetAktuellerBescheid() const { return m_list.at(GetAktuellerBescheidNr()); }
    // -1 while the list is empty.
    int GetAktuellerBescheidNr() const;

    // Takes the notice over and marks the case as changed; the case property
    // "AbgabeBescheidabholungAmDatum" says that a notice came today. A notice
    // larger than the case file holds in one value is refused (and deleted):
    // false.
    bool append(ElsterBDS* bescheid);

    // 1 the taxpayer's list, 2 the spouse's.
    int getBesitzer() const { return m_owner; }
    void setBesitzer(int owner) { m_owner = owner; }

private:
    friend class Losst_;
    friend class ElsterBDS;
    ElsterBDSListe_(Losst_* group, int index);
    // A notice read with the case: no change.
    void restore(ElsterBDS* bescheid);
    void changed();

    Losst_* m_group;
    int m_owner;
    declSlist<ElsterBDS> m_list;
};
