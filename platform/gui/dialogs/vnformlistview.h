#pragma once

#include <QWidget>

class FormEditor;
class FormListModel;
class QPushButton;
class QTableView;
struct FormItem;

// A list of a form (the children, the rented properties): the entries in a
// table with buttons to add, open and remove one. Adding opens the new
// entry's form; removing asks first.
class vnFormListView : public QWidget
{
    Q_OBJECT

public:
    vnFormListView(FormEditor* editor, const FormItem& list, const QString& label, QWidget* parent = nullptr);

    FormListModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }

    // The actions of the buttons; the row is the table's current row.
    void addEntry();
    void openEntry(int row);
    bool removeEntry(int row);

private:
    void updateButtons();

    FormListModel* m_model;
    QTableView* m_table;
    QPushButton* m_open;
    QPushButton* m_remove;
    QString m_label;
};
