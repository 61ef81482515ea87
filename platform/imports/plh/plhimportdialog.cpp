#include "imports/plh/plhimportdialog.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum Column { CaptionColumn, OtherColumn, CaseColumn, ColumnCount };

} // namespace

PlhImportDiffModel::PlhImportDiffModel(const DiffDataMap& rows, const QString& otherHeading, bool choosing,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_keys(rows.keys()), m_rows(rows.values()), m_otherHeading(otherHeading),
      m_choosing(choosing)
{
    for (const DIFFDATA& row : qAsConst(m_rows))
        m_ticked.append(row.invalidReason.isEmpty());
}

int PlhImportDiffModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int PlhImportDiffModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlhImportDiffModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const DIFFDATA& row = m_rows.at(index.row());
    if (role == Qt::CheckStateRole && m_choosing && index.column() == CaptionColumn)
        return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    const bool invalid = !row.invalidReason.isEmpty();
    if (invalid && role == Qt::ForegroundRole && index.column() == OtherColumn)
        return QColor(0xB0, 0x00, 0x20);
    if (invalid && role == Qt::ToolTipRole)
        return invalidDiffTip(row.invalidReason);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case CaptionColumn:
        return row.caption;
    case OtherColumn:
        return invalid ? invalidDiffValue(row.portalValue) : row.portalValue;
    case CaseColumn:
        return row.caseValue;
    default:
        return QVariant();
    }
}

bool PlhImportDiffModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_choosing || role != Qt::CheckStateRole || index.column() != CaptionColumn || !index.isValid()
        || index.row() >= m_rows.size() || !m_rows.at(index.row()).invalidReason.isEmpty())
        return false;
    m_ticked[index.row()] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags PlhImportDiffModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_choosing && index.column() == CaptionColumn && index.row() < m_rows.size()
        && m_rows.at(index.row()).invalidReason.isEmpty())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant PlhImportDiffModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case CaptionColumn:
        return tr("Angabe");
    case OtherColumn:
        return m_otherHeading;
    case CaseColumn:
        return tr("Daten im Fall");
    default:
        return QVariant();
    }
}

void PlhImportDiffModel::apply(DiffDataMap* rows) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        auto it = rows->find(m_keys.at(i));
        if (it != rows->end())
            it->flag = m_choosing && m_ticked.at(i) ? DIFFDATA::kAccepted : 0;
    }
}

PlhImportDialog::PlhImportDialog(QWidget* parent, DiffDataMap* rows, const QString& otherHeading, bool choosing,
                                 bool choosingToo)
    : QDialog(parent), m_rows(rows),
      m_model(new PlhImportDiffModel(rows ? *rows : DiffDataMap(), otherHeading, choosing && choosingToo, this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* hint = new QLabel(choosing && choosingToo
                                ? tr("Wählen Sie die Angaben, die in den Fall übernommen werden sollen.")
                                : tr("Diese Angaben unterscheiden sich. Mit OK werden sie übertragen."),
                            this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);

    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("differences"));
    view->setModel(m_model);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setWordWrap(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    resize(700, 450);
}

void PlhImportDialog::done(int result)
{
    if (result >= QDialog::Accepted && m_rows)
        m_model->apply(m_rows);
    QDialog::done(result);
}
