#pragma once

#include <QString>

class parseStruct;

// Runs a script statement (syntax: core/script/README.md) in the context (may
// be null) and returns its value as int: numbers truncated, dates and texts 1
// when valid or not empty, "0" and empty values 0. A statement that does not
// parse or fails gives 0; the error goes to the context's errors and the log.
int vn_execute(const QString& statement, parseStruct* ps = nullptr);
// As above; ergType receives the result's type code (CheckErgType) and, when
// replaceByResult is set, statement receives the result text.
int vn_execute(QString& statement, parseStruct* ps, int& ergType, bool replaceByResult);
// The result as text (numbers in the plain form, dates as dd.MM.yyyy); the
// empty text after an error.
QString vn_executeStr(const QString& statement, parseStruct* ps = nullptr);
