#pragma once

#include "logbook/fabudb.h"

#include <QSqlQuery>
#include <QStringList>

// The first column of the query's rows, joined by "|".
inline QString zeilen(const FabuDB& db, const QString& sql)
{
    QStringList texts;
    QSqlQuery query = db.query();
    if (db.exec(query, sql)) {
        while (query.next())
            texts.append(query.value(0).toString());
    }
    return texts.join(QLatin1Char('|'));
}
