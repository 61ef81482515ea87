#pragma once

#include "core/cloud/abrufstatus.h"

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

    // The retrieval status of the logged-in storage account (abrufstatus.h).
    // Without a session, without a record or with an unreadable one: false,
    // status 0 and the other outputs empty.
    static bool loadAbrufStatus(QString& key, QString& account, int& status, QList<vnAbrufStatusEntry>& entries);
    // Only the status of loadAbrufStatus.
    static int getAbrufstatus();
    // Replaces the logged-in account's retrieval status; false when there is
    // no session or the storage refused (logged).
    static bool saveAbrufStatus(const QString& key, const QString& account, int status,
                                const QList<vnAbrufStatusEntry>& entries);
};
