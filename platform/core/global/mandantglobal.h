#pragma once

#include <QString>

class QSqlDatabase;

// The client-management state of the process: the current client and the
// connection to its client database. Reached through GetMandantGlobal.
class MandantGlobal
{
public:
    MandantGlobal() = default;
    MandantGlobal(const MandantGlobal&) = delete;
    MandantGlobal& operator=(const MandantGlobal&) = delete;

    unsigned GetMandantNr() const { return m_mandantNr; }
    void SetMandantNr(unsigned number) { m_mandantNr = number; }

    // The client database's connection; null while none is open. The state
    // does not own it.
    QSqlDatabase* GetDBConnectMandant_Ptr() const { return m_connection; }
    void SetDBConnectMandant_Ptr(QSqlDatabase* connection) { m_connection = connection; }

private:
    unsigned m_mandantNr = 0;
    QSqlDatabase* m_connection = nullptr;
};

// 1: the state (made on first use); -1: releases it (the next use starts
// afresh) and answers null.
MandantGlobal* GetMandantGlobal(int use);
