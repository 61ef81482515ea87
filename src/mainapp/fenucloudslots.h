#pragma once

#include "core/cloud/cloudfile.h"

#include <QRect>
#include <QString>

#include <functional>

class QNetworkReply;
class QTimer;
class vnFhoMainWindow;

// The window's slots of the online storage's cases: moving the open case
// into the storage and back, closing a cloud case (upload, unlock, backup
// copy), the two log-out steps, a new upload in the recent lists, the
// refresh after a log-in change, the ribbon's fly-out, the server dialog and
// the question when a request takes too long.
class CloudCaseSlots
{
public:
    explicit CloudCaseSlots(vnFhoMainWindow& window) : m_window(window) {}

    void logoutStep1();
    void logoutStep2();
    void moveOpenFileToCloud(const QString& path);
    void moveOpenFileToLocalRechner(const QString& path);
    void onCreateUploadDone(const QString& localFilePath, const QString& cloudSaveName, const cloudFile& file);
    void onLoginStateChanged();
    void closeCloudFile();
    void showRibbonFlyout(const QRect& rect);
    void showServerConfig();
    void timeout(QNetworkReply* reply, QTimer* timer);

private:
    bool moveToCloud(const QString& path);
    bool moveToLocal(const QString& path);
    // Uploads the open cloud case and moves its copy into the backup folder;
    // false when nothing was uploaded.
    bool uploadAndClose(const QString& fileName);
    void refreshStartCentre();
    // Runs a move under the main progress bar; a failed one tells the user.
    bool runMove(const std::function<bool()>& move);

    vnFhoMainWindow& m_window;
};

// The recent lists learn that the local file became a stored case: the entry
// of the path in the recent-project list and in the registry of known case
// files now names the local copy in the cloud folder with the storage's
// fields. saveName must be a bare file name. False when the path was in
// neither list (or the name was refused).
bool recordUploadInRecentLists(const QString& localPath, const QString& saveName, const cloudFile& file);

// The registry of known case files lists the local copy of a stored case as
// a cloud case (its id, account and stored name), so that the start centre
// and the open dialog open it from the storage.
void recordCloudCopy(const QString& copyPath, const cloudFile& file);
