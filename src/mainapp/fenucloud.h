#pragma once

#include "core/cloud/cloudaccesserror.h"
#include "core/cloud/cloudfile.h"
#include "core/project/programmode.h"
#include "mainapp/cloudcommandrules.h"

#include <QObject>
#include <QString>

#include <functional>

class ShowBackStageGuard;
class vnFhoMainWindow;

// The window's watch of one blocking request to the online storage: while
// it lives, the storage client's time-out reaches the window's
// cloudTimeout, which asks the user whether to wait on.
class CloudTimeoutWatch
{
public:
    explicit CloudTimeoutWatch(vnFhoMainWindow& window);
    ~CloudTimeoutWatch();
    CloudTimeoutWatch(const CloudTimeoutWatch&) = delete;
    CloudTimeoutWatch& operator=(const CloudTimeoutWatch&) = delete;

private:
    QMetaObject::Connection m_connection;
};

// The progress bar of a cloud command: shown only while the start centre
// is shown and no other bar runs (the condition is read at each start).
class CloudCommandProgress
{
public:
    ~CloudCommandProgress() { close(); }

    void start(const QString& text);
    void step(int amount);
    void setValue(int value);
    void close();
    bool isShown() const { return m_shown; }

private:
    bool m_shown = false;
};

// The interpreter of the online storage's text commands (tolmcloudAction):
// open a stored case (openfile), reopen a recent one (openlastproject),
// fetch a takeover source (due), log in and out, the transfer dialogs, the
// service's pages, the help page and the debug window. Keeps no state
// between calls.
class CloudCommands
{
public:
    explicit CloudCommands(vnFhoMainWindow& window) : m_window(window) {}

    void run(const QString& text);

private:
    void openFile(PROGRAM_MODE mode, ShowBackStageGuard& guard);
    void openLastProject(const CloudCommandRules::Command& command, ShowBackStageGuard& guard);
    void openLastProjectOffline(const QStringList& arguments, PROGRAM_MODE mode);
    void due(PROGRAM_MODE mode, ShowBackStageGuard& guard);
    void runThreePart(const QString& name);

    // Downloads and opens a listed case without a local copy; the lock is
    // taken unless this computer holds it. False on any failure, after
    // which the copy this call made is gone again.
    enum class Fetch { Opened, Failed, LockRefused };
    Fetch fetchAndOpen(cloudFile& entry, PROGRAM_MODE mode, const QString& path, CloudCommandProgress& progress);
    // The copies that closes without the storage left here go up first
    // (uploadOpenFilesAfterLogin); the bar steps by 10 per copy or stays at 10.
    enum class Progress { StepEach, StayAtTen };
    void storeLeftOverCopies(CloudCommandProgress& progress, Progress kind);
    // Opens the copy; logs a refusal.
    bool openCopy(PROGRAM_MODE mode, const QString& path);
    // Closes the open cloud case, asking first about unsaved changes; false
    // when the user cancelled.
    bool closeOpenCloudCase();
    bool loginIfNeeded();
    // The record the open dialog or the start centre left for the command.
    cloudFile takeFileFromOpenDialog();
    void showLockRefused(const vnCloudAccessError& error);
    void showOtherAccount(const QString& displayName, const QString& accountName, QWidget* parent);
    void openWebPage(const QString& address, const QString& missingText);
    void showDebugWindow();
    QString openFileName() const;

    vnFhoMainWindow& m_window;
};
