#pragma once

#include "core/case/caserecords.h"
#include "interview/calendar/vntermin.h"

class Steuer;

// The appointments of a case, kept in the case file's table
// "appointments" (layout in core/case/casefileformat.h).
class Termine_ : public CaseRecordKeeper
{
public:
    explicit Termine_(Steuer* steuer);
    // The case's keeper, made on first use from its record tables.
    static Termine_* of(Steuer* steuer);

    const vnTerminList& list() const { return m_list; }
    // Sorted by date and time; false when nothing changed.
    bool setList(vnTerminList list);

    bool writeRecords(CaseRecordTables* tables) const override;

private:
    Steuer* m_steuer;
    vnTerminList m_list;
};

// The case's appointments (both persons'), sorted by date and time; setting
// them does not mark the case changed: the caller decides that.
vnTerminList getTerminList(Steuer* steuer);
void setTerminList(Steuer* steuer, const vnTerminList& list);
