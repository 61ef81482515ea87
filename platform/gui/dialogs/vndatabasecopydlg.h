#pragma once

#include <QDialog>

class QListView;
class QStringListModel;

// A developer's copy of a SQLite database the program has open (the case's
// store, the accounts' ...): the user picks one and names a new file; the
// copy is a consistent snapshot of the open connection (VACUUM INTO). It
// never writes over its source or over an existing file.
class vnDatabaseCopyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit vnDatabaseCopyDlg(QWidget* parent);

    // The connections offered: open, SQLite, with a file.
    static QStringList openDatabaseFiles();
    // Copies the database of the open file into target; false with a German
    // reason when it is not open, target is it or exists, or SQLite fails.
    static bool copyDatabase(const QString& source, const QString& target, QString* reason);

    QStringListModel* model() const { return m_model; }

private:
    void copySelected();

    QStringListModel* m_model;
    QListView* m_view;
};
