#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

// One row of a record table of the case file ("filing_records", "notices",
// "bookings", "documents", "protocol", "form_marks", "appointments"; layout in
// casefileformat.h).
struct CaseRecordRow
{
    qint64 id = 0;      // unique in its table
    int owner = 0;      // BesitzerType
    int kind = 0;       // what the row is, by its table (casefileformat.h)
    QString created;    // ISO 8601 date and time
    QByteArray content;

    bool operator==(const CaseRecordRow& o) const
    {
        return id == o.id && owner == o.owner && kind == o.kind && created == o.created && content == o.content;
    }
};
Q_DECLARE_TYPEINFO(CaseRecordRow, Q_MOVABLE_TYPE);
// Side by side: a table of 100,000 rows is not 100,000 allocations more.
using CaseRecordRows = QVector<CaseRecordRow>;

// The rows of the record tables, by table, in the order of their ids.
class CaseRecordTables
{
public:
    static const QString kFilingRecords;
    static const QString kNotices;
    static const QString kBookings;
    static const QString kDocuments;
    static const QString kProtocol;
    static const QString kFormMarks;
    static const QString kAppointments; // the case's calendar (interview/calendar/termine.h)
    // The seven tables, in the order of the file.
    static const QList<QString>& names();

    CaseRecordRows rows(const QString& table) const { return m_rows.value(table); }
    void setRows(const QString& table, const CaseRecordRows& rows) { m_rows.insert(table, rows); }
    void append(const QString& table, const CaseRecordRow& row) { m_rows[table].append(row); }
    // Takes the rows the function picks out of the table and hands them over.
    CaseRecordRows take(const QString& table, const std::function<bool(const CaseRecordRow&)>& pick);
    // The highest id of the table; 0 when it is empty.
    qint64 maxId(const QString& table) const;
    bool isEmpty() const;

private:
    QMap<QString, CaseRecordRows> m_rows;
};

// What a library keeps in the record tables of a case while the case is in
// memory (the filing history, the assessment notices): it takes its rows
// out of the case's tables when it is made and writes them back whenever the
// case is saved or copied. The case owns it.
class CaseRecordKeeper
{
public:
    virtual ~CaseRecordKeeper();
    // Adds the rows of what it keeps (ids from Steuer::newRecordId, or the
    // ones read); false when it cannot, which fails the save.
    virtual bool writeRecords(CaseRecordTables* tables) const = 0;
};
