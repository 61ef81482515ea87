#pragma once

#include <QString>

class QSqlDatabase;
class vnOptionsDict;

// The client database of the client-management program, reached through the
// client state (MandantGlobal): the connection, the folders of the client
// and the case, and the processing data of the case (table FallAngaben).

// Sets up the client state from the link (client, case, year, the folders)
// and opens the connection; the connection, or null when none was opened
// now: the client database is in use already (a second call for the same
// client changes nothing), or it cannot be opened. Another client number
// than the state's drops the connection first.
QSqlDatabase* vn_mvConnectMandantDb();

// The case file inside the client management's folders: clients' folder,
// client's folder and case name joined with "/"; empty for case number 0.
QString vn_mvGetFallPath();

// Exchanges the processing data of the current case (dates, initials of the
// persons in charge, the note) between FallAngaben and the case properties
// (null: the program's "FileProperties"). Reading also takes the client's
// number as the office writes it ("SteuerpflichtigerMandantennummer"); rows
// that are missing leave the properties as they are. 0 without properties
// or connection, else 1.
int vn_mvTransferFallAngaben(vnOptionsDict* properties, bool toDatabase);
