#pragma once

#include "interview/formcatalog.h"

#include <QAbstractTableModel>

class DatenBase;
class FormEditor;

// The entries of one list of a form (the children, the rented properties):
// one row per entry in the order of their numbers, one column per field the
// catalogue names for the list. Adding and removing entries changes the
// case at once.
class FormListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    FormListModel(const FormEditor* editor, const FormItem& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new entry at the end; its number (0 when the form has no case).
    int addEntry();
    // Removes the entry of the row; the later entries move up.
    bool removeEntry(int row);
    // The dialog path of the form that edits the entry of the row.
    QString entryDialogPath(int row) const;
    // Reads the entries anew (after a form of an entry stored).
    void refresh();

private:
    const FormEditor* m_editor;
    FormItem m_list;
    const RecordDef* m_entryDef;
};
