#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A resource table: a named table of a database file the program ships,
// read whole into text rows (the assessment check's reason texts and form
// jumps in the product database, for example).
struct zResId
{
    QString table;
    QString file;
};

class vnResourceTable
{
public:
    // Reads the table; a missing file or table gives no rows (logged).
    explicit vnResourceTable(const zResId& id);

    bool isEmpty() const { return m_rows.isEmpty(); }
    int rowCount() const { return m_rows.size(); }
    // The row's field by column name; empty for a column the table lacks.
    QString field(int row, const QString& column) const;

private:
    QList<QHash<QString, QString>> m_rows;
};
