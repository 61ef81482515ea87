#pragma once

#include <functional>

class QSqlDatabase;

// The database slots that give a database of the open case instead of a
// file of the installation (GlobalInst::GetDBConnect_Ptr): 5 the accounts
// database, 25 the logbook database. Their libraries install the sources.
using CaseDatabaseSource = std::function<QSqlDatabase*()>;
// An empty function removes the slot's source; a slot outside 0 to 29 is
// logged and ignored.
void setCaseDatabaseSource(int slot, CaseDatabaseSource source);
// The slot's source; an empty function when it has none.
const CaseDatabaseSource& caseDatabaseSource(int slot);
