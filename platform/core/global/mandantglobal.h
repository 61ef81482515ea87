#pragma once

#include <QString>

#include <cstddef>
#include <memory>

class QSqlDatabase;
class vnDataSource;

// The state of the current client in the client-management editions: who
// the client is (number, case, folders), what texts about the client need
// (family status, gender) and the connection to the client database. The
// link to the client-management program fills it; until a client is chosen
// every value is empty or 0.
//
// The client database is the file named by database slot 12
// (GlobalInst::GetDB_Name) in the clients' folder. The state opens it on
// first use and owns the one connection until it is dropped or the state is
// released (GetMandantGlobal(-1)).
class MandantGlobal
{
public:
    MandantGlobal();
    ~MandantGlobal();
    MandantGlobal(const MandantGlobal&) = delete;
    MandantGlobal& operator=(const MandantGlobal&) = delete;

    int GetMandantNr() const { return m_number; }
    void setMandantNr(int number) { m_number = number; }
    // The case's number within the client, and its tax year.
    int GetFallNr() const { return m_caseNumber; }
    void setFallNr(int number) { m_caseNumber = number; }
    int GetFallJahr() const { return m_caseYear; }
    void setFallJahr(int year) { m_caseYear = year; }
    // The file name of the case in the client's folder.
    QString GetFallName() const { return m_caseName; }
    void setFallName(const QString& name) { m_caseName = name; }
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

    // The client database's connection, opened when none is open; null
    // (logged) when the file is missing or no SQLite database.
    QSqlDatabase* GetDBConnectMandant_Ptr();
    // Whether the connection is open (without opening it).
    bool isConnected() const { return m_connection != nullptr; }
    // Drops the connection; the next use opens it again.
    void SetDBConnectMandant_Ptr(std::nullptr_t);

    // Queries on the open connection (null without one), each the caller's:
    // 0 the client list (table Mandanten, not positioned), 1 the current
    // client's row of Mandanten, on its row (null when it has none).
    std::unique_ptr<vnDataSource> GetDataSource(int which) const;
    // 1: the current client's row of PersData, on its row (null when it has
    // none or no connection is open).
    std::unique_ptr<vnDataSource> GetPersDataSource(int which) const;
    // The client number as the office writes it (Mandanten.Nummer); empty
    // when the client has no row.
    QString GetMandantNummer() const;

private:
    std::unique_ptr<vnDataSource> clientRow(const QString& table) const;

    int m_number = 0;
    int m_caseNumber = 0;
    int m_caseYear = 0;
    QString m_caseName;
    int m_familyStatus = 0;
    int m_gender = 0;
    QString m_clientsFolder;
    QString m_clientFolder;
    QString m_connectionName;
    std::unique_ptr<QSqlDatabase> m_connection;
};

// 1: the client state, made on first use; -1 releases it with its
// connection (the next use starts afresh) and answers null.
MandantGlobal* GetMandantGlobal(int which);
