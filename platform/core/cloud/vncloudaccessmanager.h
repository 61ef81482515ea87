#pragma once

#include "core/cloud/cloudaccesserror.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/cloudstoragebackend.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// The program's client of the online case storage: login state, the list of
// the account's cases, locks, upload, download and removal.
//
// Every operation blocks like a network call: it sends one request to the
// backend and waits in a local event loop (user input held back) until the
// reply finishes. A request that takes longer than the time-out (30 s unless
// set) emits timeout(reply, timer); a receiver may restart the timer to wait
// on. When the timer is left stopped, the request is aborted and fails with
// Error::Timeout. GUI thread only.
class vnCloudAccessManager : public QObject
{
    Q_OBJECT

public:
    using Error = vnCloudAccessError;

    // Which files a list holds, by tax year.
    enum Filter {
        OpenableFiles = 0,      // files of the program's tax year
        PreviousYearFiles = 1,  // files of the year before
        TakeoverSources = 2,    // files of both years
    };
    // Which files a list holds, by tax kind.
    enum FilterType {
        IncomeTaxFiles = 0,  // "EST" or no kind
        VatFiles = 1,        // "UST"
        TradeTaxFiles = 2,   // "GST"
        AllFiles = 3,
    };

    // The one manager, made on first use with the folder-backed storage.
    static vnCloudAccessManager* getInstance();
    static bool hasInstance();
    // Ends the session without signals and deletes the manager.
    static void releaseInstance();

    // Replaces the storage backend (null: the folder-backed one); an open
    // session ends first.
    void setBackend(std::unique_ptr<CloudStorageBackend> backend);
    void setRequestTimeout(int milliseconds);

    // The password goes to the storage only; it is neither kept nor logged.
    Error login(const QString& userName, const QString& password);
    // Confirms that the current session is still accepted. Without a session
    // it fails: a new session needs the password.
    bool renewLogin();
    Error logout();
    bool isLoggedIn() const { return m_account.isValid(); }
    QString accountName() const { return m_account.name; }
    QString accountId() const { return m_account.id; }
    bool isServerAvailable();

    // Fetches the account's files and gives those that pass the filters.
    Error loadFileList(QList<cloudFile>& files, Filter filter, FilterType filterType);
    // The files of the last fetched list that pass the filters, without a request.
    QList<cloudFile> getLastFileList(Filter filter, FilterType filterType) const;
    // A new empty file named after the path's base name (createNew), or the
    // account's existing file of that name and kind; id is -1 on failure.
    Error getFileId(int& id, const QString& path, const QString& taxKind, bool createNew);
    Error lockFile(const cloudFile& file);
    Error unlockFile(const cloudFile& file);
    Error upload(int id, const QString& path);
    Error download(const cloudFile& file, const QString& targetPath);
    Error deleteFile(int id);
    // Stores the cloud cases that stayed on this computer because closing
    // them could not reach the storage: each local copy of this account that
    // is still locked by this computer, except the open case, is uploaded,
    // unlocked and moved into the backup folder. Copies whose lock is gone
    // stay where they are. progress runs once per copy looked at.
    Error uploadOpenFilesAfterLogin(const QString& openFileName, const std::function<void()>& progress);
    bool isCloudFileOwner(const cloudFile& file) const;
    void getDebugInformation(QString& text) const;

signals:
    void userLoggedIn();
    void userLoggedOut();
    void timeout(QNetworkReply* reply, QTimer* timer);

private:
    vnCloudAccessManager();
    ~vnCloudAccessManager() override;

    using Request = std::function<CloudReply*(CloudStorageBackend&)>;
    // Sends a request that needs a session; fails at once without one.
    CloudResult send(const Request& request);
    CloudResult await(CloudReply* reply);
    Error refreshFileList();
    Error storeLeftOverCopy(const QString& copyPath, const cloudFile& listed);
    cloudFile* lastListed(int id);

    std::unique_ptr<CloudStorageBackend> m_backend;
    CloudAccount m_account;
    QList<cloudFile> m_lastFiles;
    int m_requestTimeoutMs = 30000;
    QString m_lastErrorText;
};
