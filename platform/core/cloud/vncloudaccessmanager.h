#pragma once

#include "core/cloud/bankingservicebackend.h"
#include "core/cloud/cloudaccesserror.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/cloudstoragebackend.h"
#include "core/cloud/finanzenstatus.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// The program's client of the online case storage: login state, the list of
// the account's cases, locks, upload, download and removal; and of the
// banking service reached with the same account: its status, the bookings
// and their documents.
//
// Every operation blocks like a network call: it sends one request to the
// backend and waits in a local event loop (user input held back) until the
// reply finishes. A request that takes longer than the time-out (30 s unless
// set) emits timeout(reply, timer); a receiver may restart the timer to wait
// on. When the timer is left stopped, the request is aborted and fails with
// Error::Timeout; progress of a request starts the time-out anew. abort()
// ends the running request with Error::Aborted. GUI thread only.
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
    // Makes the banking service that a new manager and setBankingBackend(null)
    // take; the program's start installs its folder-backed one. Without it
    // the banking requests fail with ServerUnavailable and the status stays
    // Unknown.
    using BankingServiceMaker = std::function<std::unique_ptr<BankingServiceBackend>()>;
    static void setDefaultBankingService(BankingServiceMaker maker);
    // Replaces the banking service (null: the default one).
    void setBankingBackend(std::unique_ptr<BankingServiceBackend> backend);
    void setRequestTimeout(int milliseconds);

    // The password goes to the storage only; it is neither kept nor logged.
    // A login also asks the banking service for the account's status.
    Error login(const QString& userName, const QString& password);
    // Adds an account to the storage and logs it in (same rules for the password).
    Error createAccount(const QString& userName, const QString& password);
    // Confirms that the current session is still accepted and renews the
    // banking status. Without a session it fails: a new session needs the password.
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
    // The record of the file id that getFileId just made for the path: named
    // after the path's base name, of the program's year, this account's.
    cloudFile newFileRecord(int id, const QString& path, const QString& taxKind) const;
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
    // The logged-in account's record of that name (see CloudStorageBackend):
    // read gives empty bytes while there is none.
    Error readAccountRecord(const QString& name, QByteArray& json);
    Error writeAccountRecord(const QString& name, const QByteArray& json);
    bool isCloudFileOwner(const cloudFile& file) const;
    void getDebugInformation(QString& text) const;

    // The banking status as the last login or renewLogin found it (Unknown
    // without a session).
    FinanzenStatus lastFinanzenStatus() const { return m_finanzenStatus; }
    // The banking service's answer for the tax year (layout in
    // banking/bookingjson.h); NotRegistered (10) when the account has
    // not set up the service. loadProgress reports each bank account read.
    Error getBookings(int taxYear, QByteArray& bytes);
    // Copies a booking's document into the folder of target under the plain
    // file name fileName; path receives the file written.
    Error downloadDocument(const QString& documentId, const QString& fileName, const QString& target, QString* path);
    // Ends the running request with Error::Aborted; nothing when none runs.
    void abort();

signals:
    void userLoggedIn();
    void userLoggedOut();
    void timeout(QNetworkReply* reply, QTimer* timer);
    // Progress of the running request: done of total steps.
    void loadProgress(qint64 done, qint64 total);

private:
    vnCloudAccessManager();
    ~vnCloudAccessManager() override;

    using Request = std::function<CloudReply*(CloudStorageBackend&)>;
    // Sends a request that needs a session; fails at once without one.
    CloudResult send(const Request& request);
    CloudResult await(CloudReply* reply);
    Error refreshFileList();
    // Takes the account a login or an account creation returned.
    void startSession(const CloudAccount& account);
    Error storeLeftOverCopy(const QString& copyPath, const cloudFile& listed);
    cloudFile* lastListed(int id);
    void renewFinanzenStatus();

    std::unique_ptr<CloudStorageBackend> m_backend;
    std::unique_ptr<BankingServiceBackend> m_banking;
    FinanzenStatus m_finanzenStatus;
    QPointer<CloudReply> m_running;
    CloudAccount m_account;
    QList<cloudFile> m_lastFiles;
    int m_requestTimeoutMs = 30000;
    QString m_lastErrorText;
};
