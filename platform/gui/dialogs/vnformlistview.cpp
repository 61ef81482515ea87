#include "gui/dialogs/vnformlistview.h"

#include "gui/dialogs/zwindialog.h"
#include "interview/formeditor.h"
#include "interview/formlistmodel.h"
#include "kvoservices/message/message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

vnFormListView::vnFormListView(FormEditor* editor, const FormItem& list, const QString& label, QWidget* parent)
    : QWidget(parent), m_model(new FormListModel(editor, list, this)), m_table(new QTableView(this)),
      m_open(new QPushButton(QStringLiteral("Öffnen"), this)), m_remove(new QPushButton(QStringLiteral("Entfernen"), this)),
      m_label(label)
{
    setObjectName(QStringLiteral("vnFormListView"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumHeight(fontMetrics().height() * 8);
    auto* add = new QPushButton(QStringLiteral("Hinzufügen"), this);
    add->setObjectName(QStringLiteral("listAdd"));
    m_open->setObjectName(QStringLiteral("listOpen"));
    m_remove->setObjectName(QStringLiteral("listRemove"));

    auto* heading = new QLabel(label, this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(add);
    buttons->addWidget(m_open);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(m_table);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &vnFormListView::addEntry);
    connect(m_open, &QPushButton::clicked, this, [this]() { openEntry(m_table->currentIndex().row()); });
    connect(m_remove, &QPushButton::clicked, this, [this]() { removeEntry(m_table->currentIndex().row()); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, &vnFormListView::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &vnFormListView::updateButtons);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &vnFormListView::updateButtons);
    updateButtons();
}

void vnFormListView::updateButtons()
{
    const bool selected = m_table->currentIndex().isValid();
    m_open->setEnabled(selected);
    m_remove->setEnabled(selected);
}

void vnFormListView::addEntry()
{
    const int number = m_model->addEntry();
    if (number > 0)
        openEntry(number - 1);
}

void vnFormListView::openEntry(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        vn_openCatalogForm(m_model->entryDialogPath(row));
}

bool vnFormListView::removeEntry(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const int answer = KvoServices::Message::yesNoQuestion(
        this, QStringLiteral("Eintrag entfernen"),
        QStringLiteral("Soll der %1. Eintrag der Liste „%2“ mit allen seinen Angaben entfernt werden?").arg(row + 1).arg(m_label.toHtmlEscaped()),
        KVO::DialogButton::No);
    if (answer != KVO::DialogButton::Yes)
        return false;
    return m_model->removeEntry(row);
}
