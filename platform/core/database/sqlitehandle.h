#pragma once

struct sqlite3;
class QSqlDatabase;

// The SQLite connection under a connection of Qt's SQLite driver, for what
// Qt does not offer (copies of the pages, the backup); null for a
// connection of another driver or one not open.
sqlite3* sqliteHandleOf(const QSqlDatabase& connection);
