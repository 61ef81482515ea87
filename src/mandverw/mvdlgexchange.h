#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DatenTyp;

class DatenBase;
class QTableWidget;
class Varlist;

// The master-data exchange between the client's row of PersData in the
// client database and the open case. The table MandantenFelder maps each
// PersData column to a case variable per data page and product year, with
// a caption and how the case value reads as text.
//
// what  direction        table     effect
// 1     either           required  compare; fill the table with the
//                                  differences, ticked but for the client
//                                  values the case cannot hold (shown with
//                                  why) and, towards the database, empty
//                                  case values; when nothing differs, run
//                                  the follow-up at once
// 2     case -> database required  write the ticked rows into PersData, then
//                                  the follow-up
// 3     database -> case required  write the ticked rows into the case, then
//                                  the follow-up
// 4     database -> case none      make missing pages, write every differing
//                                  row into the case, follow-up, clean up the
//                                  spouse's data
// 5     case -> database none      write every differing row into PersData
//                                  (product year 2018); the client number is
//                                  always written
//
// A tick belongs to its mapping row (page, variable, column), which the
// table's rows carry: the write runs read the tick of the row with the same
// mapping, whatever other rows the two runs meet.

// One row of the difference list and the mapping row it comes from.
struct vnMVDifferenz
{
    QString caption;
    QString clientValue;
    QString caseValue;
    int importFlag = 1;
    QString page;   // "Aa0001_"
    QString field;  // the variable as the mapping names it
    QString column; // the PersData column
    // Why the case cannot take the client value (a date that does not
    // exist); empty when it can. Such a row is never ticked nor written.
    QString invalidReason;

    // The text that names the mapping row in the dialog's table.
    QString identity() const;
};

// One data page of the case that the exchange reads and writes.
struct vnMVDialogLocator
{
    QString group;   // "Kont", "Pl" or "Aa"
    QString page;    // "Stamm001"
    int variant = 0; // the page's variant in the mapping table
    int productYear = 2018;
    // The record of the page in the case; null when the case has none.
    DatenBase* pageVariables = nullptr;
};

// The pages of the exchange in their order, each resolved to the record of
// our forms that holds it (made first when create is set and the forms know
// it): mv2fho takes the active case, else the case the user worked in last.
QList<vnMVDialogLocator> vn_mvBuildDialogLocators(bool mv2fho, int productYear, bool create = false);

// Stores the value in the variable of the list (null: the active case's
// root), which create may make; false when there is no such variable. A
// whole-number variable takes the value cut to a whole number.
bool vn_mvSetVariable(const DatenTyp& value, const QString& name, Varlist* list, bool allowCreate);

// The rows of a compared table whose client value the case cannot hold,
// "<caption>: <why>", in the table's order.
QStringList vn_mvInvalidRows(const QTableWidget& table);

// Runs the exchange (what, above) for the program mode; mv2fho: from the
// client database into the case. productYear points at the product year.
// The number of rows that differed and were handled. A client value the
// case cannot hold is never written into it: refused (when given) receives
// one line per such value, "<caption>: "<value>" – <why>".
//
// The follow-up into the case reads the processing data from FallAngaben,
// except for a case made by a data takeover (the window's mark right after
// the takeover, or its protocol later), which keeps its own unless the
// user takes the client's master data (what 4).
int vn_mvTransferStammdaten(int what, bool mv2fho, int programMode, QTableWidget* table, int* productYear,
                            QStringList* refused = nullptr);
