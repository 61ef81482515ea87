#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class DatenTyp;
class vnFields;

// One field of the current row of a data source.
class vnField
{
public:
    vnField() = default;
    vnField(const QSqlQuery* query, int index) : m_query(query), m_index(index) {}

    // Whether the row has the field and its value is not NULL.
    bool isNull() const;
    // The value as text. Format "dd.mm.yyyy": a date stored as "yyyy-MM-dd"
    // becomes day, month and year separated by dots; an empty format gives
    // the value as stored. NULL gives the empty text.
    QString text(const QString& format = QString()) const;
    qint64 toInteger() const;
    int toInt() const { return int(toInteger()); }
    // A date stored as "yyyy-MM-dd"; invalid for anything else.
    QDate toDate() const;
    QVariant value() const;

private:
    const QSqlQuery* m_query = nullptr;
    int m_index = -1;
};

// The fields of the current row by name. A name is looked up once; the
// field it gives follows the row.
class vnFields
{
public:
    explicit vnFields(const QSqlQuery* query) : m_query(query) {}
    vnField operator[](const QString& name) const;
    // The position of the column; -1 when the query has none of that name.
    int indexOf(const QString& name) const;
    vnField at(int index) const { return vnField(m_query, index); }

private:
    const QSqlQuery* m_query;
    mutable QHash<QString, int> m_indexes;
};

// A query run forward only on a connection: fetch() moves to the next row
// (the first call to the first one) and answers false when there is none.
// The statement is a text built from literals (toSqlStr for values), or
// with "?" for each of the values, which go in bound; a failing statement is
// logged and gives no row.
class vnDataSource
{
public:
    vnDataSource(const QSqlDatabase& connection, const QString& sql);
    vnDataSource(const QSqlDatabase& connection, const QString& sql, const QVariantList& values);
    vnDataSource(const vnDataSource&) = delete;
    vnDataSource& operator=(const vnDataSource&) = delete;

    bool isValid() const { return m_valid; }
    QString lastError() const;
    bool fetch();
    const vnFields& fields() const { return m_fields; }
    // The current row: its columns with their values.
    QSqlRecord record() const { return m_query.record(); }

    // The text-concatenation operator of the SQL dialect.
    static QString concatSymbol() { return QStringLiteral("||"); }
    // A value as an SQL literal: a date as 'yyyy-MM-dd', a number as it is,
    // a text in single quotes with inner quotes doubled.
    static QString toSqlStr(const DatenTyp& value);

private:
    QSqlQuery m_query;
    vnFields m_fields;
    bool m_valid = false;
};

// Runs one statement with "?" for each of the values, which go in bound;
// false (logged) when it fails.
bool ExecSQL(const QSqlDatabase& connection, const QString& sql, const QVariantList& values = QVariantList());
