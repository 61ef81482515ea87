#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The resource tables of the accounts (resources/accounts/*.tsv): UTF-8, one
// entry a line, fields separated by tabs; blank lines and lines beginning
// with "#" are skipped. Hands each other line to the reader with its number
// (from 1); a reader's fault goes into errors as "<line>: <text>".
void readTsvLines(const QByteArray& text, QStringList* errors,
                  const std::function<QString(int line, const QStringList& fields)>& reader);
// The resource's bytes; empty (and logged) when the program lacks it.
QByteArray readAccountsResource(const QString& name);
// An unsigned decimal without sign; false for anything else.
bool readUnsigned(const QString& text, unsigned* number);
