#pragma once

#include "core/case/caseworkingcopy.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>

// Records of a working copy's table with one integer key, as the table
// windows edit them; each change in a transaction of its own.
namespace WorkingCopyRecords {

// Updates the row of the id, or (id 0) inserts one with the next key and
// puts it into id.
bool store(CaseWorkingCopy& db, const QString& table, const QString& key, qint64& id, const QStringList& columns,
           const QVariantList& values);
bool remove(CaseWorkingCopy& db, const QString& table, const QString& key, qint64 id);
// The columns of the first row the query (one parameter: the id) gives, as
// texts by the names given (in the query's order); empty when none.
QMap<QString, QString> read(const CaseWorkingCopy& db, const QString& sql, qint64 id, const QStringList& names);

} // namespace WorkingCopyRecords
