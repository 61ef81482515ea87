/*
 * Moves cases between this computer and the online storage through vnCloudAccessManager and asks
 * before a file open elsewhere is taken over. Each transfer dialog builds its full form only for
 * the case kind; for other kinds the widget pointers stay null, which later methods test. The
 * action button leads to a check of the input, then either to a signal that hands on the open case
 * or to a transfer done here. The dialog is accepted only when that succeeds; otherwise it stays
 * open with the reason in its message label.
 */
#include "gui/cloud/vncloudtransferdialogs.h"

#include "core/case/hortelprojectinfo.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "gui/dialogs/vnfiledialog.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/message/message.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Held as UTF-8 bytes; the macro in it is replaced when the hint is built, not at program start.
const char* const kCertificateText =
    "ELSTER-Zertifikate werden mit der elektronischen Abgabe in $TR(TOLM_WEB) abgelegt. Bis dahin bleibt Ihr "
    "Zertifikat auf diesem Computer.";
const QString kCaseFilter = QStringLiteral("Steuerfälle (*.tolm2017 *.umsatz2017 *.gewerbe2017);;Alle Dateien (*)");

// Starts hidden, so that it takes no room in the layout until showIn gives it a text.
QLabel* messageLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("cloudMessage"));
    // Reasons from the storage are shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The certificate kind's whole content: the hint and "Schließen".
void buildCertificateHint(QDialog& dialog)
{
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = plainLabel(vn_replaceMacroText(QString::fromUtf8(kCertificateText)), &dialog);
    hint->setObjectName(QStringLiteral("certificateHint"));
    layout->addWidget(hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

// Creates the action button and returns it through the out parameter action. Only "Abbrechen" is
// wired here: the caller connects accepted to its own slot, so pressing the action button does not
// close the dialog by itself and a failed attempt can be repeated.
QDialogButtonBox* actionButtons(QDialog& dialog, const QString& actionText, QPushButton** action)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    *action = buttons->addButton(actionText, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// An empty text hides the label, which message() then reports as no error.
void showIn(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

// Upload.

vnCloudUploadDialog::vnCloudUploadDialog(int kind, QWidget* parent) : vnCloudDialog(parent)
{
    setObjectName(QStringLiteral("vnCloudUploadDialog"));
    // Returning here leaves m_fileLabel, m_message, m_choose and m_upload null. Each method that
    // can be called on the certificate form must therefore test its pointer first.
    if (kind != int(vnCloudFileKind::Case)) {
        buildCertificateHint(*this);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(vn_replaceMacroText(QStringLiteral("Welchen Fall möchten Sie in $TR(TOLM_WEB) "
                                                                    "ablegen?")),
                                 this));
    m_fileLabel = plainLabel(QString(), this);
    m_fileLabel->setObjectName(QStringLiteral("uploadFile"));
    m_choose = new QPushButton(QStringLiteral("Datei wählen …"), this);
    m_choose->setObjectName(QStringLiteral("chooseFile"));
    m_message = messageLabel(this);
    layout->addWidget(m_fileLabel);
    layout->addWidget(m_choose, 0, Qt::AlignLeft);
    layout->addWidget(m_message);
    QDialogButtonBox* buttons = actionButtons(*this, QStringLiteral("Hochladen"), &m_upload);
    m_upload->setObjectName(QStringLiteral("upload"));
    layout->addWidget(buttons);
    connect(m_choose, &QPushButton::clicked, this, &vnCloudUploadDialog::chooseFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &vnCloudUploadDialog::hochladen);
    // Needs the label and both buttons, so it comes after they are made; with no path yet it
    // disables "Hochladen".
    showFile();
}

void vnCloudUploadDialog::setFixedFile(const QString& path)
{
    // Works on the certificate form too: path and flag are stored, and showFile returns without
    // touching a widget.
    m_path = path;
    m_fixed = true;
    showFile();
}

QString vnCloudUploadDialog::message() const
{
    // Tests isHidden and not isVisible, because a child of a dialog that is not on screen is never
    // visible, though its message may already be set.
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

void vnCloudUploadDialog::chooseFile()
{
    const QString path = vnFileDialog::getOpenFileName(this, QStringLiteral("Fall wählen"), GetGlobal()->getSaveDir(),
                                                       kCaseFilter);
    // A cancelled file dialog gives an empty path; the earlier choice then stays.
    if (path.isEmpty())
        return;
    m_path = path;
    showFile();
}

void vnCloudUploadDialog::hochladen()
{
    // Null only on the certificate form. This test also protects showMessage below, which uses
    // m_message without a test of its own.
    if (!m_upload)
        return;
    if (m_path.isEmpty())
        return showMessage(QStringLiteral("Bitte wählen Sie zuerst einen Fall."));
    // The open case is not uploaded here: the receiver of the signal does that. The dialog closes
    // without learning the outcome, so a failure there cannot appear in this message label.
    if (m_fixed) {
        emit uploadOpenFile(m_path);
        accept();
        return;
    }
    if (uploadAsNewCase())
        accept();
}

void vnCloudUploadDialog::showFile()
{
    // Stands for all three widgets used below, since they are made together in the constructor.
    if (!m_fileLabel)
        return;
    m_fileLabel->setText(m_path.isEmpty() ? QStringLiteral("Kein Fall gewählt.")
                                          : QStringLiteral("Fall: ") + QDir::toNativeSeparators(m_path));
    m_choose->setVisible(!m_fixed);
    m_upload->setEnabled(!m_path.isEmpty());
}

void vnCloudUploadDialog::showMessage(const QString& text)
{
    showIn(m_message, text);
}

bool vnCloudUploadDialog::uploadAsNewCase()
{
    // The file is judged before the storage is asked for anything, so a refused file leaves no
    // entry there. Both tests count: the file must load without an error, and its mode must map to
    // a tax kind.
    const HortelProjectInfo info(m_path);
    const QString taxKind = cloudFile::modiToTaxType(info.getModiToLoadWith());
    if (info.getErrorValue(0) != 0 || taxKind.isEmpty()) {
        showMessage(vn_replaceMacroText(QStringLiteral("Dieser Fall kann nicht in $TR(TOLM_WEB) abgelegt werden.")));
        return false;
    }
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    KvoServices::WaitCursor wait;
    int id = -1;
    // Two steps: getFileId supplies the id in the storage, then upload sends the content under
    // that id. If the first fails, the second is skipped and there is nothing to delete.
    vnCloudAccessError error = cloud->getFileId(id, m_path, taxKind, true);
    if (error.isOk()) {
        error = cloud->upload(id, m_path);
        // A stored case without content is not left behind.
        if (!error.isOk())
            cloud->deleteFile(id);
    }
    // Still holds the reason from getFileId or upload; the result of the clean-up deleteFile is
    // not kept and so cannot replace it.
    if (!error.isOk()) {
        showMessage(QStringLiteral("Der Fall wurde nicht hochgeladen: ") + error.text());
        return false;
    }
    // Built only after the upload succeeded, so receivers of uploadSucceeded get a record whose
    // content is stored.
    const cloudFile record = cloud->newFileRecord(id, m_path, taxKind);
    emit uploadSucceeded(m_path, record.fileName(), record);
    emit localFileUploaded();
    return true;
}

// Download.

vnCloudDownloadDialog::vnCloudDownloadDialog(int kind, QWidget* parent) : vnCloudDialog(parent)
{
    setObjectName(QStringLiteral("vnCloudDownloadDialog"));
    if (kind != int(vnCloudFileKind::Case)) {
        buildCertificateHint(*this);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(vn_replaceMacroText(QStringLiteral("Welchen Fall möchten Sie aus $TR(TOLM_WEB) "
                                                                    "auf diesen Computer holen?")),
                                 this));
    m_model = new QStandardItemModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("cloudFiles"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_targetLabel = plainLabel(QString(), this);
    m_targetLabel->setObjectName(QStringLiteral("downloadTarget"));
    auto* chooseTarget = new QPushButton(QStringLiteral("Speicherort wählen …"), this);
    m_message = messageLabel(this);
    layout->addWidget(m_list);
    layout->addWidget(m_targetLabel);
    layout->addWidget(chooseTarget, 0, Qt::AlignLeft);
    layout->addWidget(m_message);
    QPushButton* download = nullptr;
    QDialogButtonBox* buttons = actionButtons(*this, QStringLiteral("Herunterladen"), &download);
    layout->addWidget(buttons);
    connect(chooseTarget, &QPushButton::clicked, this, &vnCloudDownloadDialog::chooseTarget);
    connect(buttons, &QDialogButtonBox::accepted, this, &vnCloudDownloadDialog::herunterladen);

    // The list is loaded while the dialog is being built, after list, model and message label
    // exist, because showMessage and fill use them. On an error the reason is shown and the dialog
    // still opens, with whatever files holds.
    QList<cloudFile> files;
    const vnCloudAccessError error = vnCloudAccessManager::getInstance()->loadFileList(
        files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    if (!error.isOk())
        showMessage(error.text());
    fill(files);
    setTarget(QString());
}

void vnCloudDownloadDialog::setFixedCloudFile(const cloudFile& file)
{
    // Replaces the list loaded by the constructor with this one row, which fill also selects. The
    // id kept in m_fixed later tells herunterladen that this is the open case.
    m_fixed = file;
    if (m_model)
        fill({file});
}

int vnCloudDownloadDialog::fileCount() const
{
    return m_files.size();
}

void vnCloudDownloadDialog::selectFile(int row)
{
    if (m_list)
        m_list->setCurrentIndex(m_model->index(row, 0));
}

// Only remembers and shows the path. Whether a file already exists there is tested in
// moveToTarget, when the download starts.
void vnCloudDownloadDialog::setTarget(const QString& path)
{
    m_target = path;
    if (m_targetLabel)
        m_targetLabel->setText(path.isEmpty() ? QStringLiteral("Kein Speicherort gewählt.")
                                              : QStringLiteral("Speicherort: ") + QDir::toNativeSeparators(path));
}

QString vnCloudDownloadDialog::message() const
{
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

void vnCloudDownloadDialog::chooseTarget()
{
    // With no row selected the file is invalid, and the proposal is the save folder without a file
    // name.
    const cloudFile file = selectedFile();
    const QString proposal = QDir(GetGlobal()->getSaveDir()).filePath(file.isValid() ? file.humanReadableFileName()
                                                                                     : QString());
    const QString path = vnFileDialog::getSaveFileName(this, QStringLiteral("Speichern unter"), proposal, kCaseFilter);
    if (!path.isEmpty())
        setTarget(path);
}

void vnCloudDownloadDialog::herunterladen()
{
    if (!m_model)
        return;
    // Selection first, then target: each missing input ends the attempt with its own message, and
    // nothing has been moved yet.
    const cloudFile file = selectedFile();
    if (!file.isValid())
        return showMessage(QStringLiteral("Bitte wählen Sie einen Fall."));
    if (m_target.isEmpty())
        return showMessage(QStringLiteral("Bitte wählen Sie einen Speicherort."));
    // m_fixed must be valid first, as a default record's id says nothing about an open case. The
    // open case is left to the receiver of the signal, so the tests of the target below do not run
    // for it.
    if (m_fixed.isValid() && file.id == m_fixed.id) {
        emit downloadOpenFile(m_target);
        accept();
        return;
    }
    // Runs before the download, so a refused target is never written to. No message is set here.
    if (KvoServices::refuseOpenCaseFile(this, m_target))
        return;
    if (moveToTarget(file)) {
        emit downloadedRecentFile();
        accept();
    }
}

void vnCloudDownloadDialog::fill(const QList<cloudFile>& files)
{
    // m_files and the model's rows are filled in the same order, because selectedFile uses the row
    // number as index into m_files. Change both together.
    m_files = files;
    m_model->clear();
    for (const cloudFile& file : files) {
        auto* item = new QStandardItem(file.humanReadableFileName());
        m_model->appendRow(item);
    }
    if (!files.isEmpty())
        selectFile(0);
}

cloudFile vnCloudDownloadDialog::selectedFile() const
{
    if (!m_list)
        return cloudFile();
    // Without a current index the row is -1, and value() then returns a default cloudFile instead
    // of reading outside the list. Callers test isValid.
    return m_files.value(m_list->currentIndex().row());
}

bool vnCloudDownloadDialog::moveToTarget(const cloudFile& file)
{
    // Must come before the download: the failure path below removes whatever lies at the target,
    // which would otherwise include a file the user already had.
    if (QFileInfo::exists(m_target)) {
        showMessage(QStringLiteral("Am Speicherort liegt schon eine Datei dieses Namens."));
        return false;
    }
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    KvoServices::WaitCursor wait;
    vnCloudAccessError error = cloud->download(file, m_target);
    if (error.isOk()) {
        // The stored case goes only once its copy is here; a refused removal
        // leaves both, nothing is lost.
        error = cloud->deleteFile(file.id);
        if (!error.isOk()) {
            showMessage(QStringLiteral("Der Fall liegt jetzt auch auf diesem Computer, konnte aber nicht aus der "
                                       "Ablage entfernt werden: ")
                        + error.text());
            return false;
        }
        return true;
    }
    // Removes what a broken download may have left, so that the next attempt at the same target is
    // not refused as an existing file. The stored case has not been touched at this point.
    QFile::remove(m_target);
    showMessage(QStringLiteral("Der Fall wurde nicht geholt: ") + error.text());
    return false;
}

void vnCloudDownloadDialog::showMessage(const QString& text)
{
    if (m_message)
        showIn(m_message, text);
}

// Questions.

bool vnCloudFileDialog::shouldCloseFile(int fileId, int)
{
    // Stays empty when the id is not in the list; the question is then still asked, without a
    // name.
    QString name;
    const QList<cloudFile> listed = vnCloudAccessManager::getInstance()->getLastFileList(
        vnCloudAccessManager::TakeoverSources, vnCloudAccessManager::AllFiles);
    for (const cloudFile& file : listed) {
        if (file.id == fileId)
            name = file.humanReadableFileName();
    }
    const KvoServices::MessageText text
        = KvoServices::MessageText(QStringLiteral("<p>Die Datei <i>%1</i> ist auf einem anderen Computer geöffnet.</p>"
                                                  "<p>Wenn Sie sie hier öffnen, gehen dort nicht gespeicherte "
                                                  "Änderungen verloren. Möchten Sie die Datei hier öffnen?</p>"))
              .arg(name);
    // Any answer other than Yes returns false, so the file is not taken over.
    return KvoServices::Message::yesNoQuestion(nullptr, QStringLiteral("$TR(TOLM_WEB)"), text, KVO::DialogButton::No)
           == KVO::DialogButton::Yes;
}
