#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class QTableView;

// A copy of a case the program left behind: an auto-save file of an earlier
// run (a run that ended without closing its case) or the last copy of a
// cloud case closed on this computer.
struct BackupCopy
{
    enum Kind { AutoSave, CloudBackup };

    QString path;
    Kind kind = AutoSave;
    QString caseName;  // the taxpayer's names as the file's header has them
    QDateTime modified;

    // The copies in the auto-save folder (but this run's own auto-save file)
    // and in the storage's backup folder that read as case files, newest
    // first.
    static QList<BackupCopy> find();
};

class BackupCopyModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { KindColumn, CaseColumn, ModifiedColumn, ColumnCount };

    explicit BackupCopyModel(const QList<BackupCopy>& copies, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_copies(copies)
    {
    }

    const QList<BackupCopy>& copies() const { return m_copies; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<BackupCopy> m_copies;
};

// The restore of a backup copy: lists the copies, and writes the one chosen
// under a new name the user gives, never over the open case or the copy
// itself. The copy stays where it is.
class kvoRestoreBackupAssistent : public QDialog
{
    Q_OBJECT

public:
    kvoRestoreBackupAssistent(QWidget* parent, const QList<BackupCopy>& copies);

    // 1 restored (path the new file), 0 cancelled or nothing to restore.
    // id is not read; path is read as the open case's file.
    static int start(QWidget* parent, int id, QString& path);

    QTableView* view() const { return m_view; }
    // The copy of the selected row; null when none is selected.
    const BackupCopy* selected() const;

private:
    BackupCopyModel* m_model;
    QTableView* m_view;
};
