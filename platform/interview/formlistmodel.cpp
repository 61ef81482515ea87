#include "interview/formlistmodel.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "interview/fieldcheck.h"
#include "interview/formeditor.h"
#include "interview/recorddef.h"

FormListModel::FormListModel(const FormEditor* editor, const FormItem& list, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor), m_list(list),
      m_entryDef(FormCatalog::instance().record(editor->binding().recordPath + QChar('\\') + list.name + QStringLiteral("{n}")))
{
}

int FormListModel::rowCount(const QModelIndex& parent) const
{
    const DatenBase* record = m_editor->record(false);
    return parent.isValid() || !record ? 0 : record->listEntryCount(m_list.name);
}

int FormListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.columns.size();
}

QVariant FormListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_entryDef)
        return QVariant();
    const DatenBase* entry = m_editor->record(false) ? m_editor->record(false)->listEntry(m_list.name, index.row() + 1) : nullptr;
    const FieldDef* field = m_entryDef->field(m_list.columns.value(index.column()));
    if (!entry || !field)
        return QVariant();
    return FieldCheck::shownText(*field, entry->getValue(field->name));
}

QVariant FormListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const FieldDef* field = m_entryDef ? m_entryDef->field(m_list.columns.value(section)) : nullptr;
    return field ? field->caption : QVariant();
}

int FormListModel::addEntry()
{
    DatenBase* record = m_editor->record(true);
    if (!record)
        return 0;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    record->appendListEntry(m_list.name);
    endInsertRows();
    record->UpdateAll();
    return row + 1;
}

bool FormListModel::removeEntry(int row)
{
    DatenBase* record = m_editor->record(false);
    if (!record || row < 0 || row >= rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    record->removeListEntry(m_list.name, row + 1);
    endRemoveRows();
    record->UpdateAll();
    return true;
}

QString FormListModel::entryDialogPath(int row) const
{
    const FormDef* form = FormCatalog::instance().form(m_list.target);
    return form ? FormCatalog::dialogPathFor(*form, m_editor->binding().owner, row + 1) : QString();
}

void FormListModel::refresh()
{
    beginResetModel();
    endResetModel();
}
