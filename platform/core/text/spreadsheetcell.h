#pragma once

#include <QString>

// A text as a quoted cell of a CSV file that a spreadsheet program may open:
// between double quotes, inner ones doubled. A spreadsheet takes a cell that
// begins with "=", "+", "-", "@", a tab or a carriage return as a formula
// (a journal text may come from a bank's payee text), so such a text gets a
// leading apostrophe, as the spreadsheet makers' guidance advises, and stays
// text. Only for text cells: numbers are written bare and keep their sign.
QString csvTextCell(const QString& text);
