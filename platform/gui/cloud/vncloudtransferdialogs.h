#pragma once

#include "core/cloud/cloudfile.h"
#include "gui/cloud/vnclouddialog.h"

class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

// The kinds of file the transfer dialogs move.
enum class vnCloudFileKind { ElsterCertificate = 0, Case = 1 };

// Puts a case into the online storage. With a fixed file (the open case)
// "Hochladen" hands the path on as uploadOpenFile(path), and the window
// moves the open case. Otherwise the user picks a case file, which becomes
// a new stored case: uploadSucceeded(path, the stored case's local file
// name, record) and localFileUploaded(). The certificate kind only says
// that certificates come with e-filing.
class vnCloudUploadDialog : public vnCloudDialog
{
    Q_OBJECT

public:
    vnCloudUploadDialog(int kind, QWidget* parent);

    void setFixedFile(const QString& path);
    QString file() const { return m_path; }
    // The error of the last attempt, as shown; empty when none.
    QString message() const;

public slots:
    void chooseFile();
    void hochladen();

signals:
    void uploadOpenFile(QString path);
    void uploadSucceeded(QString localFilePath, QString cloudSaveName, cloudFile file);
    void localFileUploaded();

private:
    void showFile();
    void showMessage(const QString& text);
    bool uploadAsNewCase();

    QString m_path;
    bool m_fixed = false;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_upload = nullptr;
};

// Takes a case out of the online storage onto this computer. The list holds
// the stored cases (or only the fixed one, the open case); the user picks a
// local target. The open case goes on as downloadOpenFile(target) and the
// window moves it; another is downloaded to the target and removed from
// the storage (downloadedRecentFile()). The certificate kind only says that
// certificates come with e-filing.
class vnCloudDownloadDialog : public vnCloudDialog
{
    Q_OBJECT

public:
    vnCloudDownloadDialog(int kind, QWidget* parent);

    void setFixedCloudFile(const cloudFile& file);
    // The stored cases offered; selects the row.
    int fileCount() const;
    void selectFile(int row);
    void setTarget(const QString& path);
    QString target() const { return m_target; }
    QString message() const;

public slots:
    void chooseTarget();
    void herunterladen();

signals:
    void downloadOpenFile(QString target);
    void downloadedRecentFile();

private:
    void fill(const QList<cloudFile>& files);
    cloudFile selectedFile() const;
    bool moveToTarget(const cloudFile& file);
    void showMessage(const QString& text);

    QList<cloudFile> m_files;
    cloudFile m_fixed;
    QString m_target;
    QStandardItemModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_targetLabel = nullptr;
    QLabel* m_message = nullptr;
};

// Questions about stored files.
class vnCloudFileDialog
{
public:
    // A file that is open on another computer of the same account: may it
    // be taken over here (the other computer's unsaved changes are lost)?
    static bool shouldCloseFile(int fileId, int flags);
};
