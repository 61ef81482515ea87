#pragma once

#include <QString>

// The kinds of booking import. The number is the one the main window hands
// to the wizard and to the conversion into turnovers (convertHbsQif2STB);
// it travels with every booking as its account type.
//
//   type  route (command id)               file                     account
//   ----  -------------------------------  -----------------------  -----------
//    12   CSV bank turnovers (25)          CSV                      bank
//     1   CSV credit-card turnovers (1356) CSV                      credit card
//     2   CSV cash book (1355)             CSV                      cash
//     7   exchange file (1368)             CAMT.053, MT940 or QIF   bank
//     5   MT940 statement (1360)           MT940                    bank
//    10   CAMT.053 statement (1361)        CAMT.053                 bank
//     3   home finance, current (1347)     QIF of the folder        bank
//     4   home finance, classic (1350)     QIF of a chosen folder   bank
//
// Type 0 (no file) marks bookings the program made itself, such as those of
// the receipt collector.
namespace ImportTypes {

enum class AccountKind { Bank, CreditCard, Cash };
enum class FileFormat { None, Csv, Exchange, Mt940, Camt053, Qif };

struct Info
{
    int type;
    const char* title;      // as the wizard names the import
    const char* filter;     // the file dialog's filter
    FileFormat format;
    AccountKind account;
};

// The row of the type; null for a type that is none of the above.
const Info* find(int type);
// The file dialog's filter of the type ("Alle Dateien (*)" for none).
QString fileFilter(int type);
// The account kind as QIF names it ("Bank", "CCard", "Cash").
QString qifAccountName(AccountKind kind);

} // namespace ImportTypes
