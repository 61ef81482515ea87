#pragma once

#include <QDialog>

class QComboBox;
class QSqlQueryModel;
class QTableView;

// Shows the tables of a database connection, one at a time, read-only:
// the accounts database carries a lock date that only the bookkeeping's
// windows may check, so nothing is edited here. Rows are fetched as the
// view scrolls.
class vnDatabaseViewDlg : public QDialog
{
    Q_OBJECT

public:
    vnDatabaseViewDlg(const QString& connectionName, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The table shown (empty: none) and choosing one by name.
    QString currentTable() const;
    void showTable(const QString& table);
    QSqlQueryModel* model() const { return m_model; }

private:
    QString m_connectionName;
    QComboBox* m_tables;
    QTableView* m_view;
    QSqlQueryModel* m_model;
};
