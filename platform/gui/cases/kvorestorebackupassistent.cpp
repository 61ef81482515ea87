/*
 * Finds the backup copies on this computer, shows them in a table and writes the chosen one to a
 * new file. start() drives it: BackupCopy::find() gathers the candidates, BackupCopyModel feeds
 * them to the dialog, and the row selected there leads to a save dialog, some checks and the file
 * copy. The caller's path is both input and output: it names the open case, which must not be
 * overwritten, and it changes only after the copy has succeeded. Every earlier exit returns 0 and
 * leaves it alone.
 */
#include "gui/cases/kvorestorebackupassistent.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/hortelprojectinfo.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/autosave.h"
#include "gui/message/vnmessagebox.h"
#include "gui/widgets/vntableview.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Sicherung wiederherstellen");

// Appends the files of one folder that read as cases; subfolders are not searched. skipped is an
// absolute path to leave out. An empty one leaves nothing out, since no listed file has an empty
// path.
void addCopies(QList<BackupCopy>& copies, const QString& folder, BackupCopy::Kind kind, const QString& skipped)
{
    // QDir takes an empty path as the current working directory, so without this check unrelated
    // files there would be examined.
    if (folder.isEmpty())
        return;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        if (file.absoluteFilePath() == skipped || file.suffix() == QLatin1String("acc"))
            continue;
        // The header decides, not the file name: a file whose read status is not 0 is left out of
        // the list.
        const HortelProjectInfo info(file.absoluteFilePath());
        if (info.readStatus() != 0)
            continue;
        const HortelProjectInfoProgramData* program = info.getProgramInfoPtr();
        // Both names go in through one arg() call, so a "%2" inside the first name is not
        // replaced. trimmed() removes the blank left by a missing name: "" and "Muster" give
        // "Muster", and two empty names give an empty caseName, for which the table and the
        // proposed file name have substitutes.
        copies.append({file.absoluteFilePath(), kind,
                       QStringLiteral("%1 %2").arg(program->getVorname(), program->getNachname()).trimmed(),
                       file.lastModified()});
    }
}

// Compares absolute forms, so a relative and an absolute spelling of one file match. An empty path
// matches nothing, not even another empty one; with no open case the check in start() therefore
// stops nothing.
bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

QList<BackupCopy> BackupCopy::find()
{
    QList<BackupCopy> copies;
    // Made absolute because addCopies() compares it with absoluteFilePath(). The same value also
    // supplies the folder to search.
    const QString ownAutoSave = QFileInfo(AutoSave::getAutoSaveName()).absoluteFilePath();
    addCopies(copies, QFileInfo(ownAutoSave).absolutePath(), AutoSave, ownAutoSave);
    addCopies(copies, vnTolmCloudUtils::cloudBackupFileDirectory(false), CloudBackup, QString());
    // The sort is stable, so of two copies with the same time the auto-save stays ahead of the
    // cloud backup, as they were appended.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const BackupCopy& a, const BackupCopy& b) { return a.modified > b.modified; });
    return copies;
}

int BackupCopyModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows: a valid parent is a cell and gets 0, here and in columnCount().
    return parent.isValid() ? 0 : int(m_copies.size());
}

int BackupCopyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BackupCopyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_copies.size() || role != Qt::DisplayRole)
        return QVariant();
    const BackupCopy& copy = m_copies.at(index.row());
    switch (index.column()) {
    case KindColumn:
        return copy.kind == BackupCopy::AutoSave ? QStringLiteral("Automatische Sicherung")
                                                 : QStringLiteral("Sicherung aus dem Online-Speicher");
    case CaseColumn: return copy.caseName.isEmpty() ? QStringLiteral("(ohne Namen)") : copy.caseName;
    case ModifiedColumn: return copy.modified.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    return QVariant();
}

QVariant BackupCopyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case KindColumn: return QStringLiteral("Art");
    case CaseColumn: return QStringLiteral("Fall");
    case ModifiedColumn: return QStringLiteral("Stand");
    }
    return QVariant();
}

// The model belongs to the dialog, and the view comes under it through the layout. Selecting row 0
// after the model is set preselects the newest copy of a list sorted by find(), so Ok works at
// once. A double click accepts like Ok.
kvoRestoreBackupAssistent::kvoRestoreBackupAssistent(QWidget* parent, const QList<BackupCopy>& copies)
    : QDialog(parent), m_model(new BackupCopyModel(copies, this)), m_view(new QTableView)
{
    setObjectName(QStringLiteral("kvoRestoreBackupAssistent"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Wählen Sie die Sicherung, die Sie wiederherstellen möchten. Sie wird "
                                            "unter einem neuen Namen gespeichert; die Sicherung selbst bleibt, "
                                            "wie sie ist."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_view->setObjectName(QStringLiteral("copies"));
    vn_setUpRowList(m_view, m_model);
    m_view->selectRow(0);
    layout->addWidget(m_view, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Wiederherstellen …"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_view, &QTableView::doubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(720, 360);
}

// The pointer leads into the model's own list and is valid only as long as the dialog lives.
const BackupCopy* kvoRestoreBackupAssistent::selected() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : &m_model->copies().at(rows.first().row());
}

int kvoRestoreBackupAssistent::start(QWidget* parent, int, QString& path)
{
    const QList<BackupCopy> copies = BackupCopy::find();
    if (copies.isEmpty()) {
        kvoMessageHinweis(parent, QStringLiteral("Es liegen keine Sicherungen vor, die wiederhergestellt werden können."),
                          false, kTitle);
        return 0;
    }
    kvoRestoreBackupAssistent dialog(parent, copies);
    // Accepting without a selected row counts as cancelling, which also keeps the dereference
    // below valid.
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted || !dialog.selected())
        return 0;
    const BackupCopy copy = *dialog.selected();
    const QString extension = QStringLiteral(".") + QFileInfo(copy.path).suffix();
    // The copy's suffix is kept. With the name "Erika Muster" and the suffix "abc" the proposal is
    // "Erika Muster (wiederhergestellt).abc" in the default folder; without a name it starts with
    // "Fall".
    const QString proposed = QDir(GetGlobal()->getDefaultFileDir())
                                 .filePath((copy.caseName.isEmpty() ? QStringLiteral("Fall") : copy.caseName)
                                           + QStringLiteral(" (wiederhergestellt)") + extension);
    // value(0) turns an empty answer into an empty string, which the next check takes as
    // cancelled.
    QString target = KvoServices::askFiles(KvoServices::AskKind::SaveFile, parent, QStringLiteral("Sicherung speichern unter"),
                                           proposed, QStringLiteral("Falldateien (*%1)").arg(extension))
                         .value(0);
    if (target.isEmpty())
        return 0;
    // Has to come before the checks below, so that they see the name that is really written.
    if (!target.endsWith(extension))
        target += extension;
    if (KvoServices::refuseOpenCaseFile(parent, target))
        return 0;
    if (samePath(target, path) || samePath(target, copy.path)) {
        kvoMessageError(parent,
                        QStringLiteral("Die Sicherung wird nie über den geöffneten Fall oder über sich selbst "
                                       "geschrieben. Bitte wählen Sie einen anderen Namen."),
                        false, kTitle);
        return 0;
    }
    KvoPlatformApi::WriteError error;
    if (!KvoPlatformApi::UserFile::copy(copy.path, target, &error)) {
        kvoMessageError(parent,
                        KvoServices::MessageText(QStringLiteral("Die Sicherung konnte nicht gespeichert werden. %1"))
                            .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                            .withFileName(target),
                        false, kTitle);
        return 0;
    }
    vn_logInfo(QStringLiteral("Sicherung %1 wiederhergestellt als %2").arg(copy.path, target));
    kvoMessageHinweis(parent,
                      KvoServices::MessageText(QStringLiteral("Die Sicherung ist gespeichert. Sie können sie jetzt "
                                                              "öffnen.")).withFileName(target),
                      false, kTitle);
    // Set last, since until here path still stood for the open case in the samePath() check.
    path = target;
    return 1;
}
