#pragma once

#include <QString>

// What the banking service says about a storage account.
class FinanzenStatus
{
public:
    enum KontolupeStatus {
        Usable = 0,         // registered: bookings can be fetched
        NotRegistered = 1,  // the account has not set up the banking service
        Unknown = 2,        // not asked yet, or the service could not be reached
    };
    // Sources of bank bookings; their names are the bookings' "source".
    enum Source {
        KontolupeSource = 0,  // "KONTOLUPE": the banking service
        FileImportSource = 1, // "DATEIIMPORT": statements the user imported from files
    };

    FinanzenStatus() = default;
    explicit FinanzenStatus(KontolupeStatus status) : m_status(status) {}

    int kontolupeStatus() const { return m_status; }
    bool isUsable() const { return m_status == Usable; }

    // The source's name; empty for a number that is no source.
    static QString sourceToString(int source);

    bool operator==(const FinanzenStatus& other) const { return m_status == other.m_status; }

private:
    KontolupeStatus m_status = Unknown;
};
