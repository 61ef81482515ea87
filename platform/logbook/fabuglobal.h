#pragma once

#include "core/case/caserecords.h"
#include "core/case/projektindex.h"

#include <QString>

#include <memory>

// The vehicle logbook's module of a case (its cost statement). The logbook
// is not built yet: a case has no module until one is installed (the
// tests' fakes), and whoever asks for it skips its step then.
class FabuGlobal : public CaseRecordKeeper
{
public:
    // Posts the recurring cost bookings that are due; the number made.
    virtual int regelmaessigBuchen(int kind, int flags) = 0;
    // Answers a query of the scripts and report texts ("ANZAHL", "FAHRER",
    // ...): the result text and its type (CheckErgType). The flag says that
    // a report text asks.
    virtual void fabuParser(const QString& query, bool flag, QString& result, int& type) = 0;

    bool writeRecords(CaseRecordTables*) const override { return true; }

    // Makes the module of the case in the slot (the case keeps it); null
    // without a case.
    static FabuGlobal* install(ProjektIndex slot, std::unique_ptr<FabuGlobal> module);
};

// The logbook module of the case in the slot; null when it has none.
FabuGlobal* GetFabuGlobalExternal(int slot);
