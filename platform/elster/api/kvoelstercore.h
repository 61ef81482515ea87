#pragma once

#include <QString>

namespace ElsterAPI {

// A question about one ELSTER field code; version and flags are not read
// (the table answers every version alike).
class DataRecordRequest
{
public:
    DataRecordRequest(const QString& code, int version, int flags)
        : m_code(code), m_version(version), m_flags(flags)
    {
    }
    QString getCode() const { return m_code; }
    int getVersion() const { return m_version; }
    int getFlags() const { return m_flags; }

private:
    QString m_code;
    int m_version;
    int m_flags;
};

// The limits of a field code; empty when the table does not know the code.
class DataRecordInfo
{
public:
    DataRecordInfo() = default;
    DataRecordInfo(unsigned maxValueLength, unsigned maxMZI) : m_maxValueLength(maxValueLength), m_maxMZI(maxMZI) {}

    bool isEmpty() const { return m_maxValueLength == 0; }
    unsigned getMaxValueLength() const { return m_maxValueLength; }
    // How often the field may be given in one return.
    unsigned getMaxMZI() const { return m_maxMZI; }

private:
    unsigned m_maxValueLength = 0;
    unsigned m_maxMZI = 0;
};

} // namespace ElsterAPI

// The field-code catalogue of the ELSTER client: the program's table
// ":/elster/feldkennungen.tsv" (resources/elster/, its format is written at
// its top), read on first use; a line that does not read is logged and left
// out.
class kvoElsterCore
{
public:
    // The limits of the code (compared without leading zeros).
    ElsterAPI::DataRecordInfo getRecordInfo(const ElsterAPI::DataRecordRequest& request) const;
};
