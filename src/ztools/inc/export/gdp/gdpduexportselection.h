#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One table the data-access export can write: its bit, its name as the
// wizard shows it, whether it is to be written (1) and a value that is
// always 0 (the wizard's third column).
struct GdpduTableEntry
{
    int bit = 0;
    QString name;
    int selected = 0;
    int reserved = 0;
};

// One year the writers may run for; only selected decides.
struct GdpduYearEntry
{
    int year = 0;
    int available = 0;
    int selected = 0;
};

// The user's choices for one run of the data-access export (GDPdU), from
// the wizard through the run to the table writers. The file set goes to the
// folder "GDP_Export" in targetDir.
struct GdpduExportSelection
{
    enum Kind { Nothing = 0, Buchhaltung = 1, Fahrtenbuch = 2 };

    int kind = Nothing;
    QList<GdpduTableEntry> tables;
    QList<GdpduYearEntry> years;
    QString targetDir;
    // Where the writers put the files while the run lasts (a staging folder
    // beside "GDP_Export"); empty: "GDP_Export" itself.
    QString stagingDir;
    // Names of files in "GDP_Export" the user allowed to delete (the
    // wizard's re-export check): deleted when the run commits, absent for
    // the question before a file is replaced.
    QStringList deleteOnCommit;

    // Two year entries and the table list of the kind (all unselected);
    // false for kind 0 or any other than 1 and 2, or when both years are 0.
    // Called once per selection: it only appends.
    bool initLists(int firstYear, int secondYear);

    // "<targetDir>/GDP_Export".
    QString exportFolder() const;
    // The folder the writers write into: the staging folder, else the export
    // folder.
    QString writeFolder() const;

    // The file-name stems of the tables of a kind, in list order.
    static QStringList stems(int kind);
};

extern const char* const kGdpduExportFolder;
