#pragma once

#include "core/data/tabliste.h"
#include "core/text/csvreader.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The receipts of the stand-in receipt collector and how they reach the
// program.
//
// The receipts file is a CSV file (";", "," or tab; UTF-8 or Windows-1252)
// whose header names the columns in this order:
//
//   Kategorie;Datum;Text;Betrag
//   Haushalt:Handwerker;14.03.2017;Malerarbeiten Flur;-480,00
//   Spenden;1.12.2017;Kinderhilfe e.V.;-50
//
// Kategorie: the receipt's category, "Kategorie:Unterkategorie" or empty;
// Datum: dd.mm.yyyy; Text: the booking text; Betrag: the amount in euro
// ("1.234,56", "-50", "12.5"; an expense negative). A file with one bad line
// hands over nothing.
//
// The hand-over is the option "PrivatImportDump" of the section "Private" in
// the program's option file: a table of rows (category, date, text, amount)
// with the property "IMPORT_DUMP_COUNT", the number of rows written. Receipts
// that the program has not taken yet stay; new ones are appended. The option
// file is only written while the program does not run: the running program
// keeps its options in memory and would write over it.
namespace ReceiptDump {

struct Receipts
{
    QVector<Zeile> rows;
    QVector<TextLineError> errors;
};

// The receipts of a file's content; errors name the line and the reason.
Receipts parse(const QByteArray& content);
// The receipts of a file (CsvReader's size limit applies).
Receipts read(const QString& path);

// The program runs for this user: it holds its instance lock in the peer
// link's folder, or its peer socket answers.
bool programRunning();
// The same for another peer folder (tests).
bool programRunningIn(const QString& folder);

// Appends the rows to the hand-over and stores it; the number of rows the
// hand-over holds now.
int append(const QVector<Zeile>& rows);

} // namespace ReceiptDump
