#pragma once

#include "core/case/caserecords.h"
#include "core/case/projektindex.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class FabuDB;
class Steuer;

// The vehicle logbook of a case of the logbook mode: its database
// (fabudb.h), kept with the case file, and what the program asks of it.
// Every case of that mode has one (GetFabuGlobalExternal); tests may
// install their own.
class FabuGlobal : public CaseRecordKeeper
{
public:
    explicit FabuGlobal(Steuer* steuer = nullptr);
    ~FabuGlobal() override;

    // The recurring costs that are due (faburegelmaessig.h): kind 0 after a
    // load and 2 on request enter them into the costs and answer the number
    // entered; 1 names the due reminders in a box (flags not 0) and answers
    // their number. Kind 2 with flags not 0 says so when none is due.
    virtual int regelmaessigBuchen(int kind, int flags);
    // Answers a query of the scripts and report texts: "ANZAHL" the number
    // of trips (not deleted), "FAHRER" the number of drivers, both as
    // numbers (type 1); anything else the empty text (type 0). The flag
    // says that a report text asks.
    virtual void fabuParser(const QString& query, bool flag, QString& result, int& type);

    // The logbook database, made (empty) on first use.
    FabuDB* database();
    // Its connection, for queries.
    QSqlDatabase GetDBConnectFabu_Ptr();
    // Forgets every entry (a takeover starts from an empty logbook).
    void Clear();
    // The database taken out (the logbook is empty then) and put back: a
    // takeover that is cancelled leaves the logbook as it was.
    std::unique_ptr<FabuDB> takeDatabase();
    void restoreDatabase(std::unique_ptr<FabuDB> database);
    // The case's tax year (0 without a case).
    int jahr() const;
    // The evaluation the next printout shows; -1 resets it.
    void SetFormular(int variant) { m_formular = variant; }
    int formular() const { return m_formular; }

    // The logbook database is written by the case store's table hook.
    bool writeRecords(CaseRecordTables*) const override { return true; }

    // The module's entry point: the logbook database travels with the case
    // file (a table hook of the case store). Once per run; later calls do
    // nothing.
    static void registerModule();

    // Makes the module of the case in the slot (the case keeps it); null
    // without a case.
    static FabuGlobal* install(ProjektIndex slot, std::unique_ptr<FabuGlobal> module);

private:
    friend class FabuGlobalLoad;

    Steuer* m_steuer;
    std::unique_ptr<FabuDB> m_db;
    int m_formular = -1;
};

// The logbook of the case in the slot, made on first use for a case of the
// logbook mode; null for a slot without a case or a case of another mode
// (unless a module was installed).
FabuGlobal* GetFabuGlobalExternal(int slot);
