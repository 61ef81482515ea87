#include "core/case/caserecords.h"

#include <algorithm>

const QString CaseRecordTables::kFilingRecords = QStringLiteral("filing_records");
const QString CaseRecordTables::kNotices = QStringLiteral("notices");
const QString CaseRecordTables::kBookings = QStringLiteral("bookings");
const QString CaseRecordTables::kDocuments = QStringLiteral("documents");
const QString CaseRecordTables::kProtocol = QStringLiteral("protocol");
const QString CaseRecordTables::kFormMarks = QStringLiteral("form_marks");
const QString CaseRecordTables::kAppointments = QStringLiteral("appointments");

const QList<QString>& CaseRecordTables::names()
{
    static const QList<QString> tables = {kFilingRecords, kNotices,   kBookings,    kDocuments,
                                          kProtocol,      kFormMarks, kAppointments};
    return tables;
}

CaseRecordRows CaseRecordTables::take(const QString& table, const std::function<bool(const CaseRecordRow&)>& pick)
{
    CaseRecordRows taken;
    auto found = m_rows.find(table);
    if (found == m_rows.end())
        return taken;
    CaseRecordRows kept;
    for (const CaseRecordRow& row : qAsConst(*found))
        (pick(row) ? taken : kept).append(row);
    *found = kept;
    return taken;
}

qint64 CaseRecordTables::maxId(const QString& table) const
{
    qint64 highest = 0;
    for (const CaseRecordRow& row : m_rows.value(table))
        highest = std::max(highest, row.id);
    return highest;
}

bool CaseRecordTables::isEmpty() const
{
    return std::all_of(m_rows.cbegin(), m_rows.cend(), [](const CaseRecordRows& rows) { return rows.isEmpty(); });
}

CaseRecordKeeper::~CaseRecordKeeper() = default;
