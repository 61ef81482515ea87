#pragma once

#include <QString>

class vnCommonMainWindow;

// The update check of this program: it never downloads or runs anything.
// The system's package manager installs the program together with its
// update information files (updateinformationfile.h); the check reads the
// files of the window's entries (fillUpdateInfo, kinds 1 and 2), tells the
// user whether a newer build than the running one is installed (then the
// program must restart) and that the package manager brings updates, and
// hands every entry to afterUpdateCheck. The ini key "UpdateModus" chooses
// where updates come from: "Datei" (the default) reads the files;
// "Internet" is logged and read as "Datei".
class vnUpdateProcess
{
public:
    explicit vnUpdateProcess(vnCommonMainWindow& window) : m_window(window) {}

    // 1 when a newer build is installed, else 0.
    int run(int flags);
    // At start: when another build runs than the one run before (the ini
    // key "LetzterBuild"), afterUpdate(1), and the key keeps this build.
    void afterStart();
    // What the check says to the user (HTML).
    QString report() const { return m_report; }

private:
    vnCommonMainWindow& m_window;
    QString m_report;
};
