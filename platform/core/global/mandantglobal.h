#pragma once

#include <QString>

class QSqlDatabase;

// The state of the current client in the client-management editions: who
// the client is (number, folders), what texts about the client need (family
// status, gender) and the connection to the client database. The link to the
// client-management program fills it; until a client is chosen every value is
// empty or 0.
class MandantGlobal
{
public:
    MandantGlobal() = default;
    MandantGlobal(const MandantGlobal&) = delete;
    MandantGlobal& operator=(const MandantGlobal&) = delete;

    int GetMandantNr() const { return m_number; }
    void setMandantNr(int number) { m_number = number; }
    // Family status code of the client (as aa1_Familienstand).
    int GetVerheiratet() const { return m_familyStatus; }
    void setVerheiratet(int status) { m_familyStatus = status; }
    // 1 male, 2 female, 0 not given.
    int getGeschlecht() const { return m_gender; }
    void setGeschlecht(int gender) { m_gender = gender; }
    QString GetMandantenDir() const { return m_clientsFolder; }
    void setMandantenDir(const QString& folder) { m_clientsFolder = folder; }
    QString GetMandantDir() const { return m_clientFolder; }
    void setMandantDir(const QString& folder) { m_clientFolder = folder; }

    // The client database's connection; null while none is open. The state
    // does not own it.
    QSqlDatabase* GetDBConnectMandant_Ptr() const { return m_connection; }
    void SetDBConnectMandant_Ptr(QSqlDatabase* connection) { m_connection = connection; }

private:
    int m_number = 0;
    int m_familyStatus = 0;
    int m_gender = 0;
    QString m_clientsFolder;
    QString m_clientFolder;
    QSqlDatabase* m_connection = nullptr;
};

// 1: the client state, made on first use; -1 releases it (the next use
// starts afresh) and answers null.
MandantGlobal* GetMandantGlobal(int which);
