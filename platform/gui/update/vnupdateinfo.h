#pragma once

#include <QDate>
#include <QString>

// One entry of the update check: what runs, and what the program's package
// says is installed. The package puts one information file per entry into
// "<home>Updates/" (updateinformationfile.h).
struct vnUpdateInfo
{
    enum Kind { Program = 1, ElsterModule = 2 };

    int kind = Program;
    // The information file's name in "<home>Updates/".
    QString infoFile;
    // The build (program) or the version number (ELSTER module) running.
    int running = 0;

    // What the check found.
    bool checked = false;        // the information file was read
    bool newerInstalled = false; // it names a newer build than the running one
    bool quiet = false;          // the program checked without being asked
    QString installedVersion;
    int installedBuild = 0;
    QDate installedDate;

    // The entry belongs to a kind mask: bit kind-1 is set.
    static bool inMask(int kind, int mask) { return kind > 0 && kind <= 31 && (mask & (1 << (kind - 1))) != 0; }
};
