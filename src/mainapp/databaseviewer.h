#pragma once

#include <QMap>
#include <QString>

class QWidget;

// "Datenbank-Ansicht": the user picks one of the program's databases and
// sees its tables read-only (vnDatabaseViewDlg): the product database
// always, the open case's accounts database in cash accounting and its
// logbook database in the logbook mode.
class DatabaseViewer
{
public:
    // Key to the number of its database slot, by the modes active now.
    static QMap<QString, int> offeredDatabases();
    // Asks for the database and opens its viewer (not modal); cancelling,
    // or a database without a connection, opens nothing. The viewer, or
    // null.
    static QWidget* open();
};
