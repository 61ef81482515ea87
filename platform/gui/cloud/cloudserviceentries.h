#pragma once

#include <QString>
#include <QVector>

// The online-service menu: what the user can do with the online case storage
// now. Logged in: the account (a line that only informs), the upload of a
// case, fetching a case out of the storage and the log-out; logged out: the
// log-in; always, apart: what the storage is. Each entry is a text command
// for the main window's "backstageAction".
struct CloudServiceEntry
{
    QString title;  // plain text
    QString command;  // empty for the line that only informs
    bool separated = false;  // apart from the entries before
};

QVector<CloudServiceEntry> vn_cloudServiceEntries();
