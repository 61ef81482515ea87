#include "core/case/workingcopyrecords.h"

#include <QSqlQuery>

namespace WorkingCopyRecords {

bool store(CaseWorkingCopy& db, const QString& table, const QString& key, qint64& id, const QStringList& columns,
           const QVariantList& values)
{
    QSqlQuery query = db.query();
    CaseWorkingCopy::Transaction transaction(db);
    if (id == 0) {
        const qint64 next = db.maxKey(table, key) + 1;
        QStringList marks;
        for (int i = 0; i <= columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        QVariantList all{next};
        all += values;
        if (!db.exec(query, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)").arg(table, key, columns.join(QLatin1Char(',')),
                                                                                       marks.join(QLatin1Char(','))),
                     all))
            return false;
        if (!transaction.commit())
            return false;
        id = next;
        return true;
    }
    QStringList sets;
    for (const QString& column : columns)
        sets.append(column + QStringLiteral(" = ?"));
    QVariantList all = values;
    all.append(id);
    if (!db.exec(query, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1Char(',')), key), all))
        return false;
    return transaction.commit();
}

bool remove(CaseWorkingCopy& db, const QString& table, const QString& key, qint64 id)
{
    CaseWorkingCopy::Transaction transaction(db);
    QSqlQuery query = db.query();
    return db.exec(query, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {id}) && transaction.commit();
}

QMap<QString, QString> read(const CaseWorkingCopy& db, const QString& sql, qint64 id, const QStringList& names)
{
    QMap<QString, QString> values;
    QSqlQuery query = db.query();
    if (db.exec(query, sql, {id}) && query.next()) {
        for (int i = 0; i < names.size(); ++i)
            values.insert(names.at(i), query.value(i).toString());
    }
    return values;
}

} // namespace WorkingCopyRecords
