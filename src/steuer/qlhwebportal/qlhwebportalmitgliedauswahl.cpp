#include "steuer/qlhwebportal/qlhwebportalmitgliedauswahl.h"

#include "core/ini/fenuini.h"
#include "gui/util/centerwidget.h"
#include "widgets/label/kvolabel.h"

#include <QCollator>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using M = KVO_QlhWebPortalMitglied;

namespace {

const QList<QString>& columnKeys()
{
    // Birth date and place tell members of the same name apart.
    static const QList<QString> keys{M::MGNr, M::NName, M::VName, M::Geb, M::Ort};
    return keys;
}

} // namespace

KVO_QlhWebPortalMitgliedTableModel::KVO_QlhWebPortalMitgliedTableModel(const QList<KVO_QlhWebPortalMitglied>& members,
                                                                       QObject* parent)
    : QAbstractTableModel(parent), m_all(members), m_shown(members)
{
}

int KVO_QlhWebPortalMitgliedTableModel::rowCount(const QModelIndex&) const { return m_shown.size(); }

int KVO_QlhWebPortalMitgliedTableModel::columnCount(const QModelIndex&) const { return columnKeys().size(); }

QVariant KVO_QlhWebPortalMitgliedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return QVariant();
    const M& member = m_shown.at(index.row());
    if (role == Qt::DisplayRole)
        return member.value(columnKeys().value(index.column()));
    if (role == Qt::ToolTipRole)
        return member.toDisplayText(false);
    return QVariant();
}

QVariant KVO_QlhWebPortalMitgliedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < columnKeys().size())
        return vn_qlhFieldCaptions().value(columnKeys().at(section));
    return QString::number(section + 1);
}

void KVO_QlhWebPortalMitgliedTableModel::setFilter(const QString& text)
{
    beginResetModel();
    m_filter = text;
    m_shown.clear();
    if (text.isEmpty()) {
        m_shown = m_all;
    } else {
        const QRegExp pattern(QStringLiteral("*%1*").arg(text), Qt::CaseInsensitive, QRegExp::Wildcard);
        for (const M& member : m_all) {
            if (pattern.exactMatch(member.toDisplayText(true)))
                m_shown.append(member);
        }
    }
    endResetModel();
}

KVO_QlhWebPortalMitglied KVO_QlhWebPortalMitgliedTableModel::mitglied(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return M();
    return m_shown.at(index.row());
}

bool KVO_QlhWebPortalMitgliedSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QString leftText = left.data(Qt::DisplayRole).toString();
    const QString rightText = right.data(Qt::DisplayRole).toString();
    // Birth dates by the calendar, not by their day.
    const QDate leftDate = QDate::fromString(leftText, QStringLiteral("dd.MM.yyyy"));
    const QDate rightDate = QDate::fromString(rightText, QStringLiteral("dd.MM.yyyy"));
    if (leftDate.isValid() && rightDate.isValid())
        return leftDate < rightDate;
    return QCollator().compare(leftText, rightText) < 0;
}

KVO_QlhWebPortalMitgliedAuswahl::KVO_QlhWebPortalMitgliedAuswahl(const QList<KVO_QlhWebPortalMitglied>& members,
                                                                 bool allowNew, QWidget* parent)
    : QDialog(parent), m_view(new QTableView(this)), m_model(new KVO_QlhWebPortalMitgliedTableModel(members, this)),
      m_sortModel(new KVO_QlhWebPortalMitgliedSortModel(this))
{
    setWindowTitle(allowNew ? tr("Mitglied auswählen oder neu anlegen") : tr("Mitglied auswählen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(this, &QDialog::finished, this, &KVO_QlhWebPortalMitgliedAuswahl::slotFinished);

    auto* filterRow = new QHBoxLayout;
    auto* filter = new QLineEdit(this);
    filter->setObjectName(QStringLiteral("filter"));
    filterRow->addWidget(new KVO::Label(tr("Filter:"), this));
    filterRow->addWidget(filter, 1);
    connect(filter, &QLineEdit::textChanged, this, &KVO_QlhWebPortalMitgliedAuswahl::changeFilter);

    m_sortModel->setSourceModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->setModel(m_sortModel);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    auto* choose = new QPushButton(tr("Auswählen"), this);
    choose->setDefault(true);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    buttonRow->addWidget(choose);
    if (allowNew) {
        auto* create = new QPushButton(tr("Neu anlegen"), this);
        connect(create, &QPushButton::clicked, this, &KVO_QlhWebPortalMitgliedAuswahl::neuanlegen);
        buttonRow->addWidget(create);
    }
    auto* cancel = new QPushButton(tr("Abbrechen"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttonRow);

    QHeaderView* header = m_view->horizontalHeader();
    const QString state = FenuIni().getString(headerStateKey());
    if (!state.isEmpty())
        header->restoreState(QByteArray::fromHex(state.toLatin1()));
    // Each column at least as wide as its heading (with the sort mark) and
    // its members' texts, also after widths kept from before; the last one
    // takes the rest, and the window is as wide as the columns need.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    const QAbstractItemView* rows = m_view;
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, std::max({header->sectionSize(column), header->sectionSizeHint(column),
                                                rows->sizeHintForColumn(column)}));
    const int columns = m_view->verticalHeader()->sizeHint().width() + header->length() + 2 * m_view->frameWidth()
                        + m_view->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout->contentsMargins();
    resize(qMax(600, columns + margins.left() + margins.right()), 600);
    vn_fitOnScreen(this);
}

QString KVO_QlhWebPortalMitgliedAuswahl::headerStateKey() { return QStringLiteral("QLH_MitgliedAuswahl_HeaderState"); }

KVO_QlhWebPortalMitglied KVO_QlhWebPortalMitgliedAuswahl::selectedMitglied() const
{
    return m_model->mitglied(m_sortModel->mapToSource(m_view->currentIndex()));
}

void KVO_QlhWebPortalMitgliedAuswahl::neuanlegen()
{
    m_neuanlegen = true;
    accept();
}

void KVO_QlhWebPortalMitgliedAuswahl::changeFilter(const QString& text) { m_model->setFilter(text); }

void KVO_QlhWebPortalMitgliedAuswahl::slotFinished()
{
    FenuIni().writeString(headerStateKey(), QString::fromLatin1(m_view->horizontalHeader()->saveState().toHex()));
}
