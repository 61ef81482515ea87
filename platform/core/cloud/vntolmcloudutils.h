#pragma once

#include <QString>

// The folders of the online case storage on this computer and the tests that
// tell its files apart from the user's own case files.
//
//   <dataDir>/cloudcases     local copies of cloud cases being edited, each
//                            with its ".acc" companion
//   <dataDir>/cloudtakeover  cloud cases fetched as the source of a data takeover
//   <dataDir>/cloudbackup    the last copy of each cloud case closed on this computer
class vnTolmCloudUtils
{
public:
    // Each gives the folder's path; with create true the folder is made when
    // missing (an empty text when that fails).
    static QString cloudFileDirectory(bool create);
    static QString cloudDueFileDirectory(bool create);
    static QString cloudBackupFileDirectory(bool create);
    // The online services (storage, banking) are offered: the storage is on.
    static bool isCloudAvailable();

    // The file has a cloud-case companion beside it (the path followed by ".acc").
    static bool isTolmCloudFall(const QString& path);
    // The file lies in one of the storage's folders on this computer (a cloud
    // case or a takeover source fetched from the storage).
    static bool isTolmCloudDueFall(const QString& path);

    // Whether the program offers the online case storage: the option
    // "TolmCloudAktiv" of the default section of options.ini
    // ("TolmCloudAktiv=B:0" switches it off); on while it is not set. The
    // folder-backed storage is part of every installation.
    static bool isCloudActive();
    static QString activeOptionKey() { return QStringLiteral("TolmCloudAktiv"); }
};
